#include "automation/control_input.h"

#include <cstdlib>
#include <utility>

#include "platform/crash.h"
#include "velk/json.h"
#include "velk/text.h"

namespace telmor {

namespace detail {
ControlSenderToken::~ControlSenderToken() {
  if (!state) return;
  std::lock_guard lock(state->mutex);
  state->sender_alive = false;
}
}  // namespace detail

// Made in place: a token copied from a temporary would mark the sender gone as it dies.
ControlSender::ControlSender(std::shared_ptr<detail::ControlState> state) : token_(std::make_shared<detail::ControlSenderToken>()) {
  token_->state = std::move(state);
}

bool ControlSender::send(ControlMessage message) const {
  detail::ControlState& state = *token_->state;
  std::lock_guard lock(state.mutex);
  if (!state.receiver_alive) return false;
  state.queue.push_back(std::move(message));
  return true;
}

ControlReceiver::~ControlReceiver() {
  if (!state_) return;  // moved from
  std::lock_guard lock(state_->mutex);
  state_->receiver_alive = false;
  state_->queue.clear();
}

std::optional<ControlMessage> ControlReceiver::try_receive() {
  std::lock_guard lock(state_->mutex);
  if (state_->queue.empty()) {
    if (!state_->sender_alive) return ControlEnd{};
    return std::nullopt;
  }
  ControlMessage message = std::move(state_->queue.front());
  state_->queue.pop_front();
  return message;
}

ControlChannel make_control_channel() {
  auto state = std::make_shared<detail::ControlState>();
  return ControlChannel{ControlSender(state), ControlReceiver(state)};
}

namespace {

// False when the receiver is gone and the reader must stop.
bool send_and_wake(const ControlSender& sender, ControlMessage message, const std::function<void()>& repaint) {
  if (!sender.send(std::move(message))) return false;
  if (repaint) repaint();
  return true;
}

// The line end is already gone; a "\r" left before it belongs to a Windows line end.
bool send_line(std::string line, bool too_long, const ControlSender& sender, const std::function<void()>& repaint,
               bool& ended) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!velk::is_valid_utf8(line)) return false;
  if (!send_and_wake(sender, ControlLine{std::move(line), too_long}, repaint)) {
    ended = true;
    return false;
  }
  return true;
}

// Lines from `next_char` (a byte, or a negative value at the end of input or a read error; both
// end control mode), each kept up to the limit and a "\r" before its line end.
template <class NextChar>
void read_bounded_lines(NextChar next_char, const ControlSender& sender, const std::function<void()>& repaint) {
  bool receiver_gone = false;
  std::string line;
  bool too_long = false;
  bool pending = false;
  const auto send = [&] {
    const bool windows_end = !line.empty() && line.back() == '\r';
    if (line.size() - (windows_end ? 1 : 0) > kControlLineLimit) too_long = true;
    if (too_long) std::string().swap(line);
    pending = false;
    return send_line(std::exchange(line, {}), std::exchange(too_long, false), sender, repaint, receiver_gone);
  };
  for (int c; (c = next_char()) >= 0;) {
    pending = true;
    if (c == '\n') {
      if (!send()) break;
    } else if (!too_long) {
      line += static_cast<char>(c);
      too_long = line.size() > kControlLineLimit + 1;
      if (too_long) std::string().swap(line);
    }
  }
  if (pending) send();
  if (!receiver_gone) send_and_wake(sender, ControlEnd{}, repaint);
}

}  // namespace

void read_control_lines(std::istream& input, const ControlSender& sender, const std::function<void()>& repaint) {
  std::streambuf* buffer = input.rdbuf();
  read_bounded_lines([&] { return buffer == nullptr ? -1 : buffer->sbumpc(); }, sender, repaint);
}

void read_control_lines(std::FILE* input, const ControlSender& sender, const std::function<void()>& repaint) {
  read_bounded_lines([&] { return input == nullptr ? -1 : getc_unlocked(input); }, sender, repaint);
}

bool start_control_input(ControlSender sender, std::function<void()> repaint) {
  return start_thread(ThreadSettings{"control-input", 0}, [sender = std::move(sender), repaint = std::move(repaint)] {
    // Held for the thread's whole life: nothing else in the process reads standard input.
    flockfile(stdin);
    read_control_lines(stdin, sender, repaint);
    funlockfile(stdin);
  });
}

std::optional<velk::Result<Step>> parse_control_line(std::string_view line) {
  const std::string_view text = velk::trim_unicode(line);
  if (text.empty()) return std::nullopt;
  if (text.front() == '{' || text.front() == '"') {
    velk::Result<velk::Json> value = velk::parse_json(text);
    if (!value) return velk::Result<Step>(velk::fail("not valid JSON: " + value.error()));
    return parse_action_json(*value);
  }
  velk::Result<Action> action = parse_action_text(text);
  if (!action) return velk::Result<Step>(action.failure());
  return velk::Result<Step>(Step{std::move(*action), std::nullopt, true});
}

}  // namespace telmor
