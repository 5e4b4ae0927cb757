// The figure font sets: the SVG renderer's fonts, each set a private font database built only
// from font files compiled into the program, so that no font installed on the machine can
// change a figure.
//
//   figure_mono_fonts   the window's figures: DejaVu Sans, Sans Bold and Sans Mono; serif and
//                       sans-serif are DejaVu Sans, monospace DejaVu Sans Mono
//   figure_fonts        media cards and their text measuring: Liberation Sans Regular and Bold,
//                       then DejaVu Sans and Sans Bold; sans-serif is Liberation Sans
#pragma once

#include <filesystem>
#include <string>
#include <vector>

typedef struct _FcConfig FcConfig;

namespace telmor {

struct FigureFontSet {
  FcConfig* config = nullptr;  // the private database; lives until the process ends
  std::string default_family;  // for text that names no family the set holds
  std::vector<std::filesystem::path> files;  // the font files, in loading order
};

// Built on the first call from any thread. The first build of either set also makes the
// window's set the process's current font configuration, before any text is shaped.
const FigureFontSet& figure_mono_fonts();
const FigureFontSet& figure_fonts();

// Text shaped on this thread from now on uses the set (the shaper keeps one font map per
// thread). Cheap when the set is already in use.
void use_fonts_on_this_thread(const FigureFontSet& fonts);

}  // namespace telmor
