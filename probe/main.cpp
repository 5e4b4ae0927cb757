/*
 * Answers JSON requests from standard input, one reply line for each line that is not blank. The
 * "call" member picks a handler from a registry that ProbeCall constructors fill during static
 * initialisation, so the loop in main only looks handlers up. A bad line, an unknown call or a
 * handler's failure becomes an object with an "error" member, and the loop goes on.
 */
#include <cmath>
#include <iostream>
#include <map>
#include <string>

#include "probe.h"

namespace velk::probe {
namespace {

// Built on first use, so a ProbeCall in another source file can register whatever the order in
// which the files' statics are initialised.
std::map<std::string, Handler>& registry() {
  static std::map<std::string, Handler> calls;
  return calls;
}

Json error_json(std::string message) {
  Json reply = Json::object();
  reply.set("error", std::move(message));
  return reply;
}

Json answer(const std::string& line) {
  Result<Json> request = parse_json(line);
  if (!request) return error_json(request.error());
  const Json* call = request->find("call");
  if (!call || !call->is_string()) return error_json("missing \"call\"");
  auto found = registry().find(call->as_string());
  if (found == registry().end()) return error_json("unknown call " + call->as_string());
  Result<Json> result = found->second(*request);
  return result ? std::move(result).value() : error_json(result.error());
}

}  // namespace

// A second registration under the same name replaces the first.
ProbeCall::ProbeCall(const char* name, Handler handler) { registry()[name] = std::move(handler); }

Result<double> number_arg(const Json& request, const char* name) {
  const Json& value = request[name];
  if (value.is_number()) return value.as_double();
  if (value.is_string()) {
    const std::string& text = value.as_string();
    if (text == "nan") return std::nan("");
    if (text == "inf") return HUGE_VAL;
    if (text == "-inf") return -HUGE_VAL;
  }
  return fail(std::string("\"") + name + "\" must be a number");
}

Json number_json(double x) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  return Json(x);
}

}  // namespace velk::probe

int main() {
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // Flushed per reply, so a caller that waits for one answer before sending the next request
    // does not stall.
    std::cout << velk::write_json(velk::probe::answer(line)) << '\n' << std::flush;
  }
  return 0;
}
