// Control mode: the thread "control-input" reads standard input line by line and hands each line
// to the main thread over an unbounded channel; the run driver turns a line into a step.
//
//   ControlSender / ControlReceiver   the channel: lines, then the end mark
//   read_control_lines                the reader over a stream or a FILE*
//   start_control_input               the thread over standard input
//   parse_control_line                one line into a step, on the main thread
#pragma once

#include <cstdio>
#include <deque>
#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "action/action_json.h"
#include "velk/result.h"

namespace telmor {

// Lines longer than this are not kept: the step reports them as too long.
inline constexpr std::size_t kControlLineLimit = std::size_t{1} << 20;

struct ControlLine {
  std::string text;       // without its line end; empty for a line that was too long
  bool too_long = false;  // the line had more than kControlLineLimit bytes
  friend bool operator==(const ControlLine&, const ControlLine&) = default;
};
// Standard input has ended or can no longer be read.
struct ControlEnd {
  friend bool operator==(const ControlEnd&, const ControlEnd&) = default;
};
using ControlMessage = std::variant<ControlLine, ControlEnd>;

namespace detail {
struct ControlState {
  std::mutex mutex;
  std::deque<ControlMessage> queue;
  bool receiver_alive = true;
  bool sender_alive = true;
};
// Marks the sending side gone when the last copy of the sender lets it go.
struct ControlSenderToken {
  ControlSenderToken() = default;
  ControlSenderToken(const ControlSenderToken&) = delete;
  ControlSenderToken& operator=(const ControlSenderToken&) = delete;
  std::shared_ptr<ControlState> state;
  ~ControlSenderToken();
};
}  // namespace detail

// The sending end; copies share it. Never blocks.
class ControlSender {
 public:
  explicit ControlSender(std::shared_ptr<detail::ControlState> state);
  // False when the receiving end is gone (the message is dropped).
  bool send(ControlMessage message) const;

 private:
  std::shared_ptr<detail::ControlSenderToken> token_;
};

// The one receiving end. Never blocks.
class ControlReceiver {
 public:
  explicit ControlReceiver(std::shared_ptr<detail::ControlState> state) : state_(std::move(state)) {}
  ControlReceiver(ControlReceiver&&) = default;
  ControlReceiver& operator=(ControlReceiver&&) = default;
  ~ControlReceiver();

  // The oldest waiting message; none when nothing waits. Once every sender is gone and the
  // queue is empty it gives the end mark, so a lost reader ends the run like the end of input.
  std::optional<ControlMessage> try_receive();

 private:
  std::shared_ptr<detail::ControlState> state_;
};

struct ControlChannel {
  ControlSender sender;
  ControlReceiver receiver;
};
ControlChannel make_control_channel();

// Sends every line of the input, then the end mark, asking for a redraw after each message.
// A line ends at "\n", with a "\r" just before it removed; a last line without "\n" counts.
// A line past kControlLineLimit is read to its end without being kept and sent as too long.
// A line that is not valid UTF-8, or a read error, ends the input. Returns early, without the
// end mark, once the receiving end is gone. A null FILE* is an empty input.
void read_control_lines(std::istream& input, const ControlSender& sender, const std::function<void()>& repaint);
void read_control_lines(std::FILE* input, const ControlSender& sender, const std::function<void()>& repaint);

// Starts the detached thread "control-input" over standard input, which it keeps locked.
// False when the thread cannot be started.
bool start_control_input(ControlSender sender, std::function<void()> repaint);

// One control line: none for a blank line (no step at all). A line starting with "{" or a
// double quote is one JSON value; any other is one text action, with no hold and waiting.
std::optional<velk::Result<Step>> parse_control_line(std::string_view line);

}  // namespace telmor
