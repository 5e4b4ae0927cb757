// Narration settings and pronunciation lists: the first line is a text to speak, the rest a
// script's "narration" member. Its pronunciation list is read on its own too, and applied.
#include <cstdlib>

#include "fuzz_target.h"
#include "narrate/settings.h"
#include "velk/json.h"

CORVEL_FUZZ_TARGET(narration) {
  corvel_fuzz::name_no_speech_program();
  const auto [text, rest] = corvel_fuzz::split_line(data);
  velk::Result<velk::Json> narration = velk::parse_json(rest);
  if (!narration) return;
  velk::Result<telmor::NarrationSettings> settings = telmor::parse_narration_settings(&*narration, "/nonexistent");
  if (settings) (void)telmor::apply_pronunciations(settings->pronunciations, text);
  for (const velk::Json* list : {narration->find("pronunciation"), &*narration}) {
    if (list == nullptr) continue;
    velk::Result<std::vector<telmor::Pronunciation>> pairs = telmor::parse_pronunciations(*list);
    if (pairs) (void)telmor::apply_pronunciations(*pairs, text);
  }
}
