// Probe call of the question reader:
//   {"call":"ask","question":Q,"pack":DOCUMENT?} -> the reply object.
#include "velk/ask.h"
#include "probe.h"
#include "probe_pack.h"

namespace velk::probe {
namespace {

Result<Json> ask_call(const Json& request) {
  VELK_TRY(pack, probe_pack(request));
  const Json& question = request["question"];
  if (!question.is_string()) return fail("\"question\" must be a text");
  return ask(*pack, question.as_string());
}

const ProbeCall ask_probe("ask", ask_call);

}  // namespace
}  // namespace velk::probe
