/*
 * Steps a screenshot run once per frame. While the App is busy the idle mark is dropped;
 * kSettleFrames after the first idle frame one capture is asked for, and its callback writes the
 * PNG. The window closes whether or not the writing succeeded.
 */
#include "app/automation_run.h"

#include <cstdio>

#include "app/app.h"
#include "shell/log.h"
#include "shell/png_file.h"

namespace telmor {
namespace {

// The first frames build the font atlas and lay out twice; the picture waits for them.
constexpr std::uint64_t kSettleFrames = 5;

}  // namespace

bool app_is_busy(const App& app) {
  if (app.asking || app.last_edit || !app.actions.empty() || app.scroll_request) return true;
  const CapabilityPage* page = capability_page(app);
  if (page == nullptr) return false;
  if (page->computing) return true;
  for (const FigureView& view : page->figures) {
    if (view.inline_slot.pending || view.enlarged_slot.pending) return true;
  }
  return false;
}

void run_automation_frame(AutomationRun& run, App& app, WindowContext& context) {
  if (run.requested) return;
  if (app_is_busy(app)) {
    run.idle = false;
    // Asks for another frame, since the run advances only from frame to frame.
    context.request_repaint();
    return;
  }
  if (!run.idle) {
    run.idle = true;
    run.settled_since = context.frame_number();
  }
  // Idle since frame 10, the run captures in frame 15.
  if (context.frame_number() < run.settled_since + kSettleFrames) {
    context.request_repaint();
    return;
  }
  run.requested = true;
  context.capture_frame([&context, file = run.screenshot](velk::Result<FrameImage> frame) {
    velk::Result<std::monostate> written =
        frame ? write_png_file(file, *frame) : velk::Result<std::monostate>(velk::fail(frame.error()));
    if (written) {
      // A failed capture or write leaves the exit code as it was.
      exit_code.store(0);
    } else {
      log_line(written.error());
      std::fprintf(stderr, "%s\n", written.error().c_str());
    }
    context.close();
  });
}

}  // namespace telmor
