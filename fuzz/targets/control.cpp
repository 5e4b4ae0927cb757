// Control mode: the bytes as standard input, cut into lines by the reader, each line read as a
// step the way the run driver reads it.
#include <cstdio>

#include "automation/control_input.h"
#include "fuzz_target.h"

CORVEL_FUZZ_TARGET(control) {
  std::FILE* input = fmemopen(const_cast<char*>(data.data()), data.size(), "rb");
  if (input == nullptr) return;  // fmemopen refuses an empty buffer
  telmor::ControlChannel channel = telmor::make_control_channel();
  telmor::read_control_lines(input, channel.sender, {});
  std::fclose(input);
  while (std::optional<telmor::ControlMessage> message = channel.receiver.try_receive()) {
    const auto* line = std::get_if<telmor::ControlLine>(&*message);
    if (line == nullptr) break;
    (void)telmor::parse_control_line(line->text);
  }
}
