// The window start: the renderers tried in turn, each one window-loop attempt on the main thread,
// until one starts and later closes normally. Every step goes to the log. The window's content
// is a WindowClient that the attempt creates once its window exists.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/renderer_record.h"
#include "velk/result.h"

struct ImGuiIO;

namespace telmor {

class InputGate;
struct RawInput;
struct ScreenshotReply;

// One drawn frame: straight RGBA, 8 bits a channel, rows top-down, opaque.
struct FrameImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

using FrameCapture = std::function<void(velk::Result<FrameImage>)>;

// Pixels to upload as a texture: straight (not premultiplied) RGBA, 8 bits a channel, rows
// top-down, width * height * 4 bytes.
struct RgbaView {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::span<const std::uint8_t> rgba;
};

// A texture of the window. Its id is the toolkit's texture id for the renderer of the attempt
// (ImTextureID, see texture_id); 0 is no texture.
struct TextureHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  // For ImGui::Image and ImDrawList::AddImage.
  void* texture_id() const { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)); }
  friend bool operator==(TextureHandle, TextureHandle) = default;
};

// What a renderer does with textures: linear filtering, edges clamped, no mipmaps. A texture
// may be released in the frame that draws it; the renderer frees it once the GPU is done.
class TextureService {
 public:
  virtual ~TextureService() = default;
  virtual velk::Result<TextureHandle> upload(std::string_view name, const RgbaView& image) = 0;
  virtual void release(TextureHandle texture) = 0;
};

// A size in logical points.
struct SizeValue {
  float width = 0;
  float height = 0;
};

// What the window start is asked for: its size and scale, the renderer, and the names it shows.
struct WindowRequest {
  std::optional<std::string> renderer;  // the renderer request word
  std::optional<SizeValue> size;        // logical points
  std::optional<float> scale;           // 0.5 to 4
  std::string title;                    // "TELMOR Corvel"
  std::string version;                  // "1.5.0"
  std::string app_id;                   // "telmor-corvel"
};

bool scale_in_range(float scale);

// Pixels per point for a scale: the scale times the monitor's content scale, within the
// limits below. A NaN or missing scale counts as 1.
inline constexpr float kMinPixelsPerPoint = 0.25f;
inline constexpr float kMaxPixelsPerPoint = 16.0f;
float pixels_per_point_for(std::optional<float> scale, float content_scale);

// What the window offers its client. All but request_repaint belong to the main thread.
class WindowContext {
 public:
  using Clock = std::chrono::steady_clock;

  WindowContext();
  ~WindowContext();
  WindowContext(const WindowContext&) = delete;
  WindowContext& operator=(const WindowContext&) = delete;

  // From any thread: draw another frame soon, even without input.
  void request_repaint();
  // The same, as a function that worker threads may keep and call even after the window closed.
  std::function<void()> repaint_handle() const;
  // Draw a frame once the delay has passed (the earliest of several requests wins).
  void request_repaint_after(std::chrono::milliseconds delay);
  // Ends the window loop normally after this frame.
  void close() { close_requested_ = true; }
  // The frame being built is read back once drawn; the callback gets it on the main thread.
  void capture_frame(FrameCapture callback) { capture_ = std::move(callback); }
  // The frame being built arrives as a ScreenshotReply event in the raw input of a coming frame
  // (it takes the place of a capture_frame callback asked for in the same frame).
  void request_screenshot();
  // Asks for a new inner window size in points; the latest request wins. Whether the system
  // grants it shows only in a later frame's display size.
  void request_inner_size(float width, float height) { requested_size_ = std::array<float, 2>{width, height}; }
  // Frames drawn so far in this attempt.
  std::uint64_t frame_number() const { return frame_number_; }
  // When the last of them was handed to the screen; none before the first.
  std::optional<Clock::time_point> last_presented() const { return presented_at_; }

  // Textures for the GUI toolkit; they live until released or until the attempt ends. The name
  // appears in failure texts. Fails when the renderer cannot make it (size, memory).
  velk::Result<TextureHandle> upload_texture(std::string_view name, const RgbaView& image);
  void release_texture(TextureHandle texture);

  // The frame's input: consumed shortcut keys, key presses, screenshot replies.
  InputGate& input() { return *input_; }
  const InputGate& input() const { return *input_; }

  // The GUI works in points; a point is this many pixels (the --scale option times the
  // monitor's content scale). The toolkit's display size is the frame buffer size divided by it.
  float pixels_per_point() const { return pixels_per_point_; }
  // From the next frame on (clamped to the limits above): the window keeps its pixel size and
  // the fonts are baked again.
  void set_pixels_per_point(float pixels_per_point);
  // From the next frame on: the fonts are baked again at the same scale (new characters).
  void request_font_rebuild() { font_rebuild_ = true; }

  // For the renderers.
  bool close_requested() const { return close_requested_; }
  FrameCapture take_capture() { return std::exchange(capture_, nullptr); }
  bool take_repaint() { return repaint_->exchange(false); }
  std::optional<Clock::time_point> repaint_deadline() const { return deadline_; }
  void clear_deadline() { deadline_.reset(); }
  void frame_drawn() {
    ++frame_number_;
    presented_at_ = Clock::now();
  }
  void set_texture_service(TextureService* service) { textures_ = service; }
  // The pixels per point asked for since the last call, if any; the renderer then applies it.
  std::optional<float> take_pixels_per_point_request() { return std::exchange(requested_ppp_, std::nullopt); }
  void apply_pixels_per_point(float pixels_per_point) { pixels_per_point_ = pixels_per_point; }
  bool take_font_rebuild_request() { return std::exchange(font_rebuild_, false); }
  // The inner size in points asked for since the last call, if any; the renderer sets it
  // (glfwSetWindowSize with the points turned into screen units).
  std::optional<std::array<float, 2>> take_inner_size_request() { return std::exchange(requested_size_, std::nullopt); }
  // Screenshot replies waiting for the next frame's raw input.
  std::vector<ScreenshotReply> take_screenshot_replies();

 private:
  std::shared_ptr<std::atomic<bool>> repaint_ = std::make_shared<std::atomic<bool>>(false);
  std::optional<Clock::time_point> deadline_;
  bool close_requested_ = false;
  FrameCapture capture_;
  std::uint64_t frame_number_ = 0;
  std::optional<Clock::time_point> presented_at_;
  TextureService* textures_ = nullptr;
  std::unique_ptr<InputGate> input_;
  float pixels_per_point_ = 1.0f;
  std::optional<float> requested_ppp_;
  bool font_rebuild_ = false;
  std::optional<std::array<float, 2>> requested_size_;
  std::vector<ScreenshotReply> screenshots_;
};

// The window's content: one frame of interface at a time.
class WindowClient {
 public:
  virtual ~WindowClient() = default;
  // Runs on the main thread between the GUI toolkit's new frame and its render.
  virtual void update(WindowContext& window) = 0;
  // Before each frame, before any of its input reaches the toolkit: may edit the raw input.
  virtual void raw_input_hook(WindowContext& window, RawInput& input);
  // Before the first frame and whenever the pixels per point change: fills the toolkit's font
  // atlas for that many pixels per point (the renderer uploads it afterwards). By default the
  // toolkit's own font at 13 points.
  virtual void build_fonts(ImGuiIO& io, float pixels_per_point);
};

// Called by each attempt once its window exists, with that attempt's renderer. A failed attempt
// drops its client; the next one creates a new one.
using ClientCreator = std::function<std::unique_ptr<WindowClient>(WindowContext&, Renderer)>;

// Success once some renderer started and its window later closed normally; otherwise the last
// renderer's error.
velk::Result<std::monostate> run_window(const WindowRequest& request, const ClientCreator& create_client);

// The renderer request: the request's renderer text when present (an unknown word is no
// request), else TELMOR_RENDERER.
std::optional<Renderer> renderer_request(const WindowRequest& request);

}  // namespace telmor
