// The graphics back ends, the order in which the window start tries them, the renderer record
// ("renderer.txt": the renderers that once crashed the process, tried last) and the slot that
// names the renderer being tried, for the crash reports.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace telmor {

enum class Renderer : std::uint8_t { Dx12, Vulkan, Gl, Glow };

inline constexpr Renderer kDefaultRenderers[] = {Renderer::Dx12, Renderer::Vulkan, Renderer::Glow};

// "dx12", "vulkan", "gl" or "glow": the renderer's name in the log, the record and reports.
std::string_view log_name(Renderer renderer);
// The name a person reads: "Direct3D 12", "Vulkan", "OpenGL ES", "OpenGL"; "none" before any.
std::string_view display_name(std::optional<Renderer> renderer);

// The text trimmed of white space and lower-cased (ASCII letters), then one of the words
// dx12 d3d12 directx | vk vulkan | gl gles wgpu-gl | glow opengl. No allocation.
std::optional<Renderer> parse_renderer_name(std::string_view text);

// The avoided renderers of a record's text, in file order with duplicates: every line that
// begins exactly with "avoid=" gives its comma-separated words; unknown words are skipped.
std::vector<Renderer> parse_renderer_record(std::string_view text);
// "avoid=" and the log names joined with ",", and a line end.
std::string renderer_record_text(std::span<const Renderer> avoided);

std::vector<Renderer> read_renderer_record();
void write_renderer_record(std::span<const Renderer> avoided);

struct RendererOrder {
  std::vector<Renderer> order;
  bool reset_record = false;  // every default renderer was avoided: the record starts over
};

// The request first; then the defaults not avoided; then the remaining defaults. gl comes only
// when it is requested.
RendererOrder renderer_order(std::optional<Renderer> request, std::span<const Renderer> avoided);

// The renderer being tried or in use; none before the first attempt. Lock-free, so that a
// crash handler can read it on any thread, even one that faulted while storing it.
std::optional<Renderer> current_renderer();
void set_current_renderer(Renderer renderer);

// For the native crash handler: resolves the record's path ahead of time...
void prepare_renderer_record();
// ...and then adds a renderer to the record without allocating (async-signal-safe).
void add_to_renderer_record_signal_safe(Renderer renderer);

}  // namespace telmor
