// The figure font sets. The font files are compiled in; the font configuration library reads
// fonts only from files, so the first use writes them into a private folder that is removed
// when the process exits.
#include "front/fonts.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>

#include "front/embedded.h"

namespace telmor {
namespace {

struct EmbeddedFont {
  std::string_view file_name;
  std::span<const unsigned char> (*bytes)();
};

constexpr EmbeddedFont kDejaVuSans{"DejaVuSans.ttf", embedded::font_dejavu_sans};
constexpr EmbeddedFont kDejaVuSansBold{"DejaVuSans-Bold.ttf", embedded::font_dejavu_sans_bold};
constexpr EmbeddedFont kDejaVuSansMono{"DejaVuSansMono.ttf", embedded::font_dejavu_sans_mono};
constexpr EmbeddedFont kLiberationSans{"LiberationSans-Regular.ttf", embedded::font_liberation_sans};
constexpr EmbeddedFont kLiberationSansBold{"LiberationSans-Bold.ttf", embedded::font_liberation_sans_bold};

// Family rules: generic names bound to the set's faces, and the default family appended to
// every request so that a family the set lacks falls back to it rather than to any face.
// Without an italic face, a slanted request gets a synthetic oblique.
constexpr std::string_view kMonoRules = R"(
  <alias binding="same"><family>serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
  <match target="pattern"><edit name="family" mode="append_last"><string>DejaVu Sans</string></edit></match>
)";

constexpr std::string_view kMediaRules = R"(
  <alias binding="same"><family>sans-serif</family><prefer><family>Liberation Sans</family></prefer></alias>
  <match target="pattern"><edit name="family" mode="append_last"><string>Liberation Sans</string></edit></match>
)";

constexpr std::string_view kObliqueRule = R"(<match target="font">
    <test name="slant" compare="eq"><const>roman</const></test>
    <test target="pattern" name="slant" compare="not_eq"><const>roman</const></test>
    <edit name="matrix" mode="assign"><times><name>matrix</name><matrix><double>1</double><double>0.2</double><double>0</double><double>1</double></matrix></times></edit>
    <edit name="slant" mode="assign"><const>oblique</const></edit>
  </match>)";

std::filesystem::path remembered_folder;
pid_t folder_owner = 0;

// Only the process that made the folder removes it: a forked child that exits leaves it alone.
void remove_font_folder() {
  if (getpid() != folder_owner) return;
  std::error_code ignored;
  std::filesystem::remove_all(remembered_folder, ignored);
}

// A folder only this user can reach, made once; empty when none can be made.
const std::filesystem::path& font_folder() {
  static const std::filesystem::path folder = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = (base != nullptr && base[0] == '/' ? std::string(base) : std::string("/tmp"));
    pattern += "/telmor-fonts-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return std::filesystem::path();
    remembered_folder = pattern;
    folder_owner = getpid();
    std::atexit(remove_font_folder);
    return std::filesystem::path(pattern);
  }();
  return folder;
}

// Written at most once per process (the sets share the DejaVu files); none when it cannot be.
std::optional<std::filesystem::path> font_file(const EmbeddedFont& font) {
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  if (font_folder().empty()) return std::nullopt;
  const std::filesystem::path path = font_folder() / font.file_name;
  const std::span<const unsigned char> bytes = font.bytes();
  std::error_code error;
  if (std::filesystem::file_size(path, error) == bytes.size() && !error) return path;
  if (FILE* out = std::fopen(path.c_str(), "wbx")) {
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) == 0 && written) return path;
  }
  std::filesystem::remove(path, error);
  return std::nullopt;
}

FigureFontSet build_set(std::initializer_list<const EmbeddedFont*> fonts, std::string_view rules,
                        std::string default_family) {
  FigureFontSet set;
  set.default_family = std::move(default_family);
  set.config = FcConfigCreate();
  const std::string text = "<fontconfig>" + std::string(rules) + std::string(kObliqueRule) + "</fontconfig>";
  FcConfigParseAndLoadFromMemory(set.config, reinterpret_cast<const FcChar8*>(text.c_str()), FcTrue);
  // An empty system set: the configuration names no font folder, so nothing installed is read.
  FcConfigBuildFonts(set.config);
  for (const EmbeddedFont* font : fonts) {
    // A file that cannot be written leaves its faces out; text then falls back within the set.
    std::optional<std::filesystem::path> path = font_file(*font);
    if (!path) continue;
    FcConfigAppFontAddFile(set.config, reinterpret_cast<const FcChar8*>(path->c_str()));
    set.files.push_back(std::move(*path));
  }
  return set;
}

const FigureFontSet& mono_set() {
  static const FigureFontSet* const set = [] {
    auto* built = new FigureFontSet(
        build_set({&kDejaVuSans, &kDejaVuSansBold, &kDejaVuSansMono}, kMonoRules, "DejaVu Sans"));
    // Threads that never choose a set shape with the current configuration: make it this one.
    FcConfigSetCurrent(built->config);
    return built;
  }();
  return *set;
}

}  // namespace

const FigureFontSet& figure_mono_fonts() { return mono_set(); }

const FigureFontSet& figure_fonts() {
  static const FigureFontSet* const set = [] {
    (void)mono_set();
    return new FigureFontSet(build_set({&kLiberationSans, &kLiberationSansBold, &kDejaVuSans, &kDejaVuSansBold},
                                       kMediaRules, "Liberation Sans"));
  }();
  return *set;
}

void use_fonts_on_this_thread(const FigureFontSet& fonts) {
  thread_local const FigureFontSet* in_use = nullptr;
  if (in_use == &fonts) return;
  PangoFontMap* map = pango_cairo_font_map_get_default();
  if (PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), fonts.config);
  in_use = &fonts;
}

}  // namespace telmor
