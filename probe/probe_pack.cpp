// Probe calls for the model pack and the explanation templates.
#include "probe_pack.h"

#include <fstream>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <utility>

#include "velk/explain.h"
#include "velk/fault.h"
#include "corvel/lib.h"
#include "probe.h"

namespace velk::probe {
namespace {

// A load that may raise a program fault, with the fault as its failure.
Result<Pack> load_guarded(std::string_view document) {
  try {
    return load_pack(document);
  } catch (const ProgramFault& fault) {
    return fail(fault.what());
  }
}

Result<Json> load_pack_call(const Json& request) {
  const Json& document = request["document"];
  if (!document.is_string()) return fail("\"document\" must be a text");
  VELK_TRY(pack, load_guarded(document.as_string()));
  Json out = Json::object();
  out.set("ok", true);
  out.set("kinds", Json(static_cast<unsigned long long>(pack.kinds.size())));
  out.set("relations", Json(static_cast<unsigned long long>(pack.relations.size())));
  out.set("procedures", Json(static_cast<unsigned long long>(pack.procedures.size())));
  out.set("forms", Json(static_cast<unsigned long long>(pack.forms.size())));
  out.set("labels", Json(static_cast<unsigned long long>(pack.labels.size())));
  return out;
}

Result<Json> explain_call(const Json& request) {
  const Json& template_text = request["template"];
  if (!template_text.is_string()) return fail("\"template\" must be a text");
  std::optional<std::string> text = render_explanation(template_text.as_string(), request["reply"]);
  return text ? Json(std::move(*text)) : Json();
}

const ProbeCall load_pack_probe("load_pack", load_pack_call);
const ProbeCall explain_probe("explain", explain_call);

// Loaded packs stay for the probe's lifetime, one per key. The probe answers one line at a time,
// so the caches need no lock.
using PackCache = std::map<std::string, std::unique_ptr<const Pack>, std::less<>>;

// The pack cached under the key, or the one that `document` gives, loaded and cached.
template <class Document>
Result<const Pack*> load_once(PackCache& cache, const std::string& key, Document document) {
  if (auto found = cache.find(key); found != cache.end()) return found->second.get();
  VELK_TRY(text, document());
  VELK_TRY(pack, load_guarded(text));
  auto [slot, inserted] = cache.emplace(key, std::make_unique<const Pack>(std::move(pack)));
  return slot->second.get();
}

Result<std::string> file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

Result<const Pack*> probe_pack(const Json& request) {
  if (const Json* file = request.find("pack_file"); file && !file->is_null()) {
    if (!file->is_string()) return fail("\"pack_file\" must be a path");
    static PackCache by_path;
    const std::string& path = file->as_string();
    return load_once(by_path, path, [&] { return file_text(path); });
  }
  const Json* document = request.find("pack");
  if (!document || document->is_null()) {
    try {
      return &corvel::model().pack;
    } catch (const ProgramFault& fault) {
      return fail(fault.what());
    }
  }
  if (!document->is_string()) return fail("\"pack\" must be a document text");
  static PackCache by_text;
  const std::string& text = document->as_string();
  return load_once(by_text, text, [&] { return Result<std::string>(text); });
}

}  // namespace velk::probe
