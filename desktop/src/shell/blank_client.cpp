/*
 * Holds a window with no content of its own: when the run asks for a screenshot, the client lets
 * the first frames pass, requests one capture and writes it as a PNG. The capture's callback then
 * sets the process's exit code and closes the window. Without a screenshot, update returns at
 * once.
 */
#include "shell/blank_client.h"

#include <fmt/format.h>

#include <cstdio>

#include "shell/crash.h"
#include "shell/log.h"
#include "shell/png_file.h"

namespace telmor {
namespace {

// The first frames build the font atlas; the picture is taken once the frame has settled.
constexpr std::uint64_t kScreenshotFrame = 2;

class BlankClient : public WindowClient {
 public:
  explicit BlankClient(std::optional<std::string> screenshot) : screenshot_(std::move(screenshot)) {}

  void update(WindowContext& window) override {
    if (!screenshot_ || capture_requested_) return;
    // With the limit at 2, frame number 1 only asks for another repaint, so that the next frame
    // comes without any input.
    if (window.frame_number() < kScreenshotFrame) {
      window.request_repaint();
      return;
    }
    capture_requested_ = true;
    window.capture_frame([&window, file = *screenshot_](velk::Result<FrameImage> frame) {
      velk::Result<std::monostate> written =
          frame ? write_png_file(file, *frame) : velk::Result<std::monostate>(velk::fail(frame.error()));
      if (written) {
        // Replaces the failure code 1 stored when the client was created; when the picture cannot
        // be written, that 1 stands.
        exit_code.store(0);
      } else {
        log_line(written.error());
        std::fprintf(stderr, "%s\n", written.error().c_str());
      }
      window.close();
    });
  }

 private:
  std::optional<std::string> screenshot_;
  bool capture_requested_ = false;
};

}  // namespace

std::unique_ptr<WindowClient> create_blank_client(WindowContext& window, const LaunchOptions& options) {
  log_line(fmt::format("window open (renderer {})", options.active_renderer ? log_name(*options.active_renderer) : "none"));
  offer_crash_tests();
  std::optional<std::string> screenshot;
  if (options.run) {
    if (const auto* run = std::get_if<ScreenshotRun>(&*options.run)) screenshot = run->file;
    // An automated run fails unless it completes.
    exit_code.store(1);
  }
  window.request_repaint();
  return std::make_unique<BlankClient>(std::move(screenshot));
}

}  // namespace telmor
