/*
 * Turns renderer names into values and back, keeps the list of renderers to avoid in a small text
 * file, and works out the order in which to try them. One parser and one writer serve two paths:
 * ordinary code, which collects into vectors and strings, and the crash handler, which uses static
 * buffers and system calls alone. The handler's path works only after prepare_renderer_record()
 * has resolved the file's path. The renderer being tried is held apart from the file, in an atomic
 * slot.
 */
#include "platform/renderer_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>

#include "platform/data_folder.h"
#include "platform/fixed_text.h"
#include "platform/signal_safe_io.h"

namespace telmor {
namespace {

struct RendererWord {
  std::string_view word;
  Renderer renderer;
};

// "wgpu-gl" keeps the word that scripts written for the GPU-layer build use for its GL back end.
constexpr RendererWord kRendererWords[] = {
    {"dx12", Renderer::Dx12}, {"d3d12", Renderer::Dx12},    {"directx", Renderer::Dx12},
    {"vk", Renderer::Vulkan}, {"vulkan", Renderer::Vulkan}, {"gl", Renderer::Gl},
    {"gles", Renderer::Gl},   {"wgpu-gl", Renderer::Gl},    {"glow", Renderer::Glow},
    {"opengl", Renderer::Glow},
};

// Indexed by the enum's value, so the order must follow Renderer. Each name must also be in
// kRendererWords, or a written record could not be read back; one longer than "vulkan" would need
// a larger text buffer in the signal handler's writer.
constexpr std::string_view kLogNames[] = {"dx12", "vulkan", "gl", "glow"};

// Unicode White_Space, decoded by hand: ICU is not for signal handlers.
std::size_t space_length_at(std::string_view text, std::size_t i) {
  // Reads past the end give 0, which matches no pattern, so a sequence cut off at the end of the
  // text is not taken for a space.
  auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
  const unsigned b0 = byte(i);
  if ((b0 >= 0x09 && b0 <= 0x0D) || b0 == 0x20) return 1;
  if (b0 == 0xC2 && (byte(i + 1) == 0x85 || byte(i + 1) == 0xA0)) return 2;
  if (b0 == 0xE1 && byte(i + 1) == 0x9A && byte(i + 2) == 0x80) return 3;  // U+1680
  if (b0 == 0xE2 && byte(i + 1) == 0x80) {
    const unsigned b2 = byte(i + 2);
    // U+2000 to U+200A, U+2028, U+2029 and U+202F.
    if ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF) return 3;
  }
  if (b0 == 0xE2 && byte(i + 1) == 0x81 && byte(i + 2) == 0x9F) return 3;  // U+205F
  if (b0 == 0xE3 && byte(i + 1) == 0x80 && byte(i + 2) == 0x80) return 3;  // U+3000
  return 0;
}

bool ends_with_space(std::string_view text, std::size_t& length) {
  for (std::size_t n = 1; n <= 3 && n <= text.size(); ++n) {
    // The decoded length must equal the bytes tried. For a text ending in E3 80 80, lengths 1 and
    // 2 start on a continuation byte and give 0; length 3 matches.
    if (space_length_at(text, text.size() - n) == n) {
      length = n;
      return true;
    }
  }
  return false;
}

std::string_view trim_white_space(std::string_view text) {
  while (!text.empty()) {
    const std::size_t n = space_length_at(text, 0);
    if (n == 0) break;
    text.remove_prefix(n);
  }
  std::size_t n = 0;
  while (!text.empty() && ends_with_space(text, n)) text.remove_suffix(n);
  return text;
}

// Visits in place without allocating, which lets the crash handler use it. "avoid=vk,foo" visits
// Vulkan and skips foo; a bare "avoid=" visits nothing.
template <class Visit>
void for_each_avoided(std::string_view text, Visit visit) {
  constexpr std::string_view kPrefix = "avoid=";
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // The text moves on before the prefix test, so the continue below cannot loop on the same
    // line. The clamp covers a last line without a line end.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.substr(0, kPrefix.size()) != kPrefix) continue;
    line.remove_prefix(kPrefix.size());
    while (true) {
      const std::size_t comma = line.find(',');
      if (auto renderer = parse_renderer_name(line.substr(0, comma))) visit(*renderer);
      if (comma == std::string_view::npos) break;
      line.remove_prefix(comma + 1);
    }
  }
}

// Out needs append() for a string view and for a char. Vulkan and Glow give "avoid=vulkan,glow"
// and a line end; an empty list gives a bare "avoid=".
template <class Out>
void record_text_into(Out& out, std::span<const Renderer> avoided) {
  out.append("avoid=");
  for (std::size_t i = 0; i < avoided.size(); ++i) {
    if (i > 0) out.append(',');
    out.append(log_name(avoided[i]));
  }
  out.append('\n');
}

// The first call builds a string and may allocate, so the crash handler uses the copy in
// prepared_path instead.
const std::string& record_path() {
  static const std::string path = (data_folder() / "renderer.txt").string();
  return path;
}

std::atomic<int> current_slot{-1};

constinit PreparedPath prepared_path;

}  // namespace

std::string_view log_name(Renderer renderer) { return kLogNames[static_cast<std::size_t>(renderer)]; }

std::optional<Renderer> parse_renderer_name(std::string_view text) {
  text = trim_white_space(text);
  FixedText<16> lower;
  // Refused before the copy, so the fixed buffer cannot overflow; the longest known word has 7
  // letters.
  if (text.size() >= 16) return std::nullopt;
  for (char c : text) lower.append(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  for (const RendererWord& entry : kRendererWords) {
    if (entry.word == lower.view()) return entry.renderer;
  }
  return std::nullopt;
}

std::vector<Renderer> parse_renderer_record(std::string_view text) {
  std::vector<Renderer> avoided;
  for_each_avoided(text, [&](Renderer renderer) { avoided.push_back(renderer); });
  return avoided;
}

std::string renderer_record_text(std::span<const Renderer> avoided) {
  std::string text;
  StringOut out{text};
  record_text_into(out, avoided);
  return text;
}

std::vector<Renderer> read_renderer_record() {
  std::string text;
  int fd = open(record_path().c_str(), O_RDONLY | data_file_open_flags());
  if (fd < 0) return {};
  char chunk[4096];
  while (true) {
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    // A read error ends the loop like the end of the file, and what arrived before it is still
    // parsed.
    if (got <= 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  close(fd);
  return parse_renderer_record(text);
}

void write_renderer_record(std::span<const Renderer> avoided) {
  write_whole_file(record_path().c_str(), renderer_record_text(avoided));
}

RendererOrder renderer_order(std::optional<Renderer> request, std::span<const Renderer> avoided) {
  RendererOrder result;
  auto add = [&](Renderer renderer) {
    if (std::find(result.order.begin(), result.order.end(), renderer) == result.order.end()) {
      result.order.push_back(renderer);
    }
  };
  // The request leads even when the record avoids it. With Gl requested and Vulkan avoided the
  // order is Gl, Dx12, Glow, Vulkan.
  if (request) add(*request);
  std::vector<Renderer> preferred;
  for (Renderer renderer : kDefaultRenderers) {
    if (std::find(avoided.begin(), avoided.end(), renderer) == avoided.end()) preferred.push_back(renderer);
  }
  if (preferred.empty()) {
    // Every default once crashed: try them all again, in the default order.
    result.reset_record = true;
    preferred.assign(std::begin(kDefaultRenderers), std::end(kDefaultRenderers));
  }
  for (Renderer renderer : preferred) add(renderer);
  // Adds only the avoided defaults, as add() drops those already in the list.
  for (Renderer renderer : kDefaultRenderers) add(renderer);
  return result;
}

std::string_view display_name(std::optional<Renderer> renderer) {
  // By the renderer's position plus one; none comes first.
  constexpr std::array<std::string_view, 5> kNames = {"none", "Direct3D 12", "Vulkan", "OpenGL ES", "OpenGL"};
  return kNames[renderer ? static_cast<std::size_t>(*renderer) + 1 : 0];
}

std::optional<Renderer> current_renderer() {
  const int value = current_slot.load(std::memory_order_acquire);
  if (value < 0) return std::nullopt;
  return static_cast<Renderer>(value);
}

void set_current_renderer(Renderer renderer) {
  current_slot.store(static_cast<int>(renderer), std::memory_order_release);
}

void prepare_renderer_record() { prepared_path.prepare(record_path()); }

void add_to_renderer_record_signal_safe(Renderer renderer) {
  const char* path = prepared_path.get();
  if (path == nullptr) return;
  // Static buffers: the crash handler lets one thread at a time in. A record past 64 KiB is
  // read only up to there.
  static char file[65536];
  // The shortest word takes two bytes, so a full file cannot hold more entries than this.
  static Renderer avoided[sizeof file / 2 + 1];
  static char text[std::size(avoided) * 7 + 16];  // at most "vulkan," per entry
  const std::size_t size = read_file_prefix(path, file, sizeof file);
  std::size_t count = 0;
  bool present = false;
  for_each_avoided(std::string_view(file, size), [&](Renderer entry) {
    present = present || entry == renderer;
    // Keeps one slot free for the renderer added below.
    if (count + 1 < std::size(avoided)) avoided[count++] = entry;
  });
  if (present) return;
  avoided[count++] = renderer;
  TextSink out(text, sizeof text);
  record_text_into(out, std::span<const Renderer>(avoided, count));
  // Replaces the whole file: several "avoid=" lines become one, and other lines are dropped.
  write_whole_file(path, out.view());
}

}  // namespace telmor
