// What drives the App besides its window's user: a script or control run, which the App owns
// and hands itself to once a frame, before the panels are laid out.
#pragma once

namespace telmor {

struct App;
class WindowContext;

class AppDriver {
 public:
  virtual ~AppDriver() = default;
  // Runs on the main thread; the App holds no driver while the frame runs.
  virtual void frame(App& app, WindowContext& context) = 0;
};

}  // namespace telmor
