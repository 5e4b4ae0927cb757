// Probe calls for the model pack and the explanation templates.
#include "probe_pack.h"

#include <fstream>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <utility>

#include "explain.h"
#include "fault.h"
#include "lib.h"
#include "probe.h"

namespace velk::probe {
namespace {

// A load that may raise a program fault, with the fault as its failure.
Result<Pack> load_guarded(std::string_view document) {
  try {
    // A document load_pack rejects comes back as a failed Result, while a ProgramFault is thrown.
    // Catching the fault here gives both the same shape, so the callers below only test the
    // Result.
    return load_pack(document);
  } catch (const ProgramFault& fault) {
    return fail(fault.what());
  }
}

// Loads the document afresh on each call and leaves the caches below alone. The pack dies when the
// call returns, so only its counts go into the reply.
Result<Json> load_pack_call(const Json& request) {
  const Json& document = request["document"];
  if (!document.is_string()) return fail("\"document\" must be a text");
  Result<Pack> pack = load_guarded(document.as_string());
  if (!pack) return pack.failure();
  Json out = Json::object();
  out.set("ok", true);
  out.set("kinds", Json(static_cast<unsigned long long>(pack->kinds.size())));
  out.set("relations", Json(static_cast<unsigned long long>(pack->relations.size())));
  out.set("procedures", Json(static_cast<unsigned long long>(pack->procedures.size())));
  out.set("forms", Json(static_cast<unsigned long long>(pack->forms.size())));
  out.set("labels", Json(static_cast<unsigned long long>(pack->labels.size())));
  return out;
}

Result<Json> explain_call(const Json& request) {
  const Json& template_text = request["template"];
  if (!template_text.is_string()) return fail("\"template\" must be a text");
  std::optional<std::string> text = render_explanation(template_text.as_string(), request["reply"]);
  // A template that renders to nothing gives a successful result holding a default Json, not a
  // failure. Only a template that is not a text fails.
  return text ? Json(std::move(*text)) : Json();
}

const ProbeCall load_pack_probe("load_pack", load_pack_call);
const ProbeCall explain_probe("explain", explain_call);

// Packs read from files stay loaded for the probe's lifetime, one per path.
Result<const Pack*> pack_from_file(const std::string& path) {
  // Callers get bare pointers into this cache, so entries are never erased or replaced. A file
  // changed on disk after its first successful load therefore keeps giving the pack already
  // loaded. The key is the path as spelled: "a.json" and "./a.json" are loaded separately.
  static std::map<std::string, std::unique_ptr<const Pack>, std::less<>> cache;
  if (auto found = cache.find(path); found != cache.end()) return found->second.get();
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  Result<Pack> pack = load_guarded(text.str());
  // Returning before the emplace keeps failures out of the cache, so a later request for the same
  // path reads the file again.
  if (!pack) return pack.failure();
  // Moving the Result selects its rvalue value(), so the pack is moved to the heap instead of
  // copied.
  auto [slot, inserted] = cache.emplace(path, std::make_unique<const Pack>(std::move(pack).value()));
  return slot->second.get();
}

}  // namespace

Result<const Pack*> probe_pack(const Json& request) {
  // "pack_file" wins over "pack" when both are given, and a null member counts as absent for
  // either.
  if (const Json* file = request.find("pack_file"); file && !file->is_null()) {
    if (!file->is_string()) return fail("\"pack_file\" must be a path");
    return pack_from_file(file->as_string());
  }
  const Json* document = request.find("pack");
  if (!document || document->is_null()) {
    try {
      // This pointer is to the pack inside the model, not to a cache entry. The try covers a fault
      // raised while the model is being obtained.
      return &corvel::model().pack;
    } catch (const ProgramFault& fault) {
      return fail(fault.what());
    }
  }
  if (!document->is_string()) return fail("\"pack\" must be a document text");
  // The probe answers one line at a time, so the cache needs no lock.
  static std::map<std::string, std::unique_ptr<const Pack>, std::less<>> cache;
  // The whole document text is the key, so two texts that differ by one space are loaded as two
  // packs.
  auto found = cache.find(document->as_string());
  if (found != cache.end()) return found->second.get();
  Result<Pack> pack = load_guarded(document->as_string());
  if (!pack) return pack.failure();
  auto [slot, inserted] = cache.emplace(document->as_string(), std::make_unique<const Pack>(std::move(pack).value()));
  return slot->second.get();
}

}  // namespace velk::probe
