// The files compiled into the program by desktop_embed (desktop/CMakeLists.txt): each one's
// bytes, without the NUL byte that follows them. A file missing at build time is empty.
#pragma once

#include <span>
#include <string_view>

namespace telmor::embedded {

// The model description and the family catalogue, JSON.
std::span<const unsigned char> model_description();
std::span<const unsigned char> model_index();

// TrueType files: the figures' five, and four more for the window.
std::span<const unsigned char> font_dejavu_sans();
std::span<const unsigned char> font_dejavu_sans_bold();
std::span<const unsigned char> font_dejavu_sans_mono();
std::span<const unsigned char> font_liberation_sans();
std::span<const unsigned char> font_liberation_sans_bold();
std::span<const unsigned char> font_noto_sans_mono();
std::span<const unsigned char> font_dejavu_serif();
std::span<const unsigned char> font_dejavu_serif_italic();
std::span<const unsigned char> font_dejavu_serif_bold();

inline std::string_view as_text(std::span<const unsigned char> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace telmor::embedded
