// Figure images: the SVG rewrite before drawing, the drawing itself and the private font sets.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <array>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "corvel/lib.h"
#include "front/figure_image.h"
#include "front/fonts.h"
#include "velk/json.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

TEST(FrontFigureText, FormatNumber) {
  const std::pair<double, const char*> rows[] = {
      {1.0, "1"}, {2.5, "2.5"}, {0.001, "0"}, {-0.001, "-0"}, {4520.0, "4520"}, {-100000.0, "-100000"},
      {0.125, "0.12"}, {12.345678, "12.35"}, {10.0, "10"}, {0.0, "0"},
  };
  for (const auto& [x, text] : rows) EXPECT_EQ(format_number(x), text) << x;
}

// The rewrite works on the text and does not parse the XML, which is why unclosed tags appear
// among the rows. Listed coordinates are held within -100000 to 100000: -2e5 becomes -100000, and
// a polygon's points are limited one number at a time. A number too large for a double, 1e999,
// becomes 0, while "inf" is left as written. Stroke width and font size are not limited.
TEST(FrontFigureText, GeometricAttributesAreClamped) {
  // svg text, as drawn
  const std::pair<const char*, const char*> rows[] = {
      {R"(<rect width="150000" height="20"/>)", R"(<rect width="100000" height="20"/>)"},
      {R"(<circle cx="-2e5" r="inf"/>)", R"(<circle cx="-100000" r="inf"/>)"},
      {R"(<text x="1e999" y="100000">)", R"(<text x="0" y="100000">)"},
      {R"(<polygon points="0,0 200000,1e6 5,5"/>)", R"(<polygon points="0,0 100000,100000 5,5"/>)"},
      {R"(<line stroke-width="150000" font-size="900000"/>)", R"(<line stroke-width="150000" font-size="900000"/>)"},
      {"<rect\nwidth=\"150000\"/>", "<rect\nwidth=\"150000\"/>"},          // only after a blank
      {R"(<rect a="1"width="150000"/>)", R"(<rect a="1"width="150000"/>)"},  // or after a quote
      {R"(<rect data-x="150000" x="2e5"/>)", R"(<rect data-x="150000" x="100000"/>)"},
      {R"(<rect width="150000)", R"(<rect width="150000)"},  // no closing quote: the rest as it is
  };
  // The second argument is the dark theme flag. With false no grey is replaced, so a difference
  // can come from the limiting alone.
  for (const auto& [svg, drawn] : rows) EXPECT_EQ(prepare_figure_svg(svg, false), drawn) << svg;
}

// Straight absolute paths are cut geometrically, so the slope of a line is kept. In the last row
// the line from (-10000,-5) to (0,0) enters at x = -4000, four tenths of the full length from the
// origin, hence y = -5 * 0.4 = -2. A part wholly outside is dropped, and where the line comes back
// in a new M starts: after leaving at 4520,0 the fourth row resumes with M4520,10.
TEST(FrontFigureText, StraightPathsAreClipped) {
  const std::pair<const char*, const char*> rows[] = {
      {"M10,20 L5000,20", "M10,20 L4520,20"},
      {"M10,20 L2000,20", "M10,20 L2000,20"},
      {"M5000,5000 L5000,0 L0,0", "M4520,0 L0,0"},
      {"M0,0 L9000,0 L9000,10 L0,10", "M0,0 L4520,0 M4520,10 L0,10"},
      {"M0,0 5000,0", "M0,0 L4520,0"},  // later pairs of an M draw lines
      {"M6000,6000 L7000,7000", ""},
      {"M10,20 Q200000,1 2,2", "M10,20 Q100000,1 2,2"},  // curves: number by number
      {"m10,20 l5000,20", "m10,20 l5000,20"},            // relative commands too
      {"M10,20 L5000", "M10,20 L5000"},                  // odd count
      {"5000 M10,20", "5000 M10,20"},                    // a number before the first command
      {"M-1e4-5L0,0", "M-4000,-2 L0,0"},
  };
  for (const auto& [d, drawn] : rows) {
    EXPECT_EQ(clip_path(d), drawn) << d;
    // The same rows again through the whole rewrite, which shows that a d attribute is handed to
    // the clipping. A path with nothing left keeps its attribute, as d="".
    EXPECT_EQ(prepare_figure_svg(std::string(R"(<path d=")") + d + R"("/>)", false),
              std::string(R"(<path d=")") + drawn + R"("/>)");
  }
}

// The replacement compares text exactly, including case: #85828f turns into #b4b1bf, but #85828F
// stays. Stylesheets that are to follow the theme must therefore write these greys in lower case.
TEST(FrontFigureText, DarkThemeLightensTheStyleGreys) {
  const std::string svg = ".a{fill:#85828f} .b{stroke:#7f7c8a} .c{fill:#8a8794} .d{fill:#85828F}";
  EXPECT_EQ(prepare_figure_svg(svg, true), ".a{fill:#b4b1bf} .b{stroke:#b9b6c4} .c{fill:#a19eac} .d{fill:#85828F}");
  EXPECT_EQ(prepare_figure_svg(svg, false), svg);
}

// ---------------------------------------------------------------------------------------------

std::string plot_svg(const std::string& body) {
  // Width and height equal the viewBox, so at scale 1 one SVG unit is one pixel and the tests can
  // sample at the coordinates they drew.
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="520" height="340" viewBox="0 0 520 340">)" + body +
         "</svg>";
}

// Pixels lie row by row, four bytes each, with no padding between rows. In an image 520 wide,
// (250, 50) starts at byte (50 * 520 + 250) * 4 = 105000. Nothing checks the range, so x and y
// must lie inside the image.
std::array<int, 4> pixel(const FigureImage& image, std::uint32_t x, std::uint32_t y) {
  const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
  return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

// Each side is limited by itself to 1 up to 4096 pixels. At scale 1000 both sides reach the limit
// and the image is square, so the proportions of 520 by 340 are lost. Zero and negative scales
// still give one pixel.
TEST(FrontFigureImage, SizeFollowsTheScaleUpToTheLimit) {
  const std::string svg = plot_svg(R"(<rect x="0" y="0" width="10" height="10" fill="#000"/>)");
  const std::tuple<float, std::uint32_t, std::uint32_t> rows[] = {
      {2.0f, 1040, 680}, {1.0f, 520, 340}, {0.5f, 260, 170}, {1000.0f, 4096, 4096}, {0.0f, 1, 1}, {-1.0f, 1, 1},
  };
  for (const auto& [scale, width, height] : rows) {
    const std::optional<FigureImage> image = render_figure_image(svg, false, scale);
    ASSERT_TRUE(image) << scale;
    EXPECT_EQ(image->width, width) << scale;
    EXPECT_EQ(image->height, height) << scale;
    // The document's own size does not change with the scale; just the pixel size does.
    EXPECT_EQ(image->svg_size[0], 520.0f);
    EXPECT_EQ(image->svg_size[1], 340.0f);
    EXPECT_EQ(image->pixels.size(), std::size_t{width} * height * 4);
  }
  // Without width and height the viewBox supplies the size.
  const std::optional<FigureImage> boxed =
      render_figure_image(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 100"/>)", false, 1.0f);
  ASSERT_TRUE(boxed);
  EXPECT_EQ(boxed->width, 300u);
}

// The heat map's legend in either theme: its words name the low and the high end with the unit,
// and the end named low is the faint one on the card behind the figure, as the cells are.
TEST(FrontFigureImage, HeatMapLegendIsTrueInEachTheme) {
  // K is 0.5 * 1200 * 25 * 25 = 375000 J here. The legend's ends expected below are 1/8 and 27/8
  // of that, 46875 and 1265625, which is K with both inputs at half and at one and a half times
  // their values. Changing the inputs changes both texts.
  const velk::Result<velk::Json> figures = velk::parse_json(engine_figures(
      corvel::model(), R"({"key":"kinetic_energy","inputs":{"m":"1200 kg","v":"25 m/s"},"target":"K"})"));
  ASSERT_TRUE(figures.ok());
  std::string svg;
  for (const velk::Json& figure : figures->as_array()) {
    if (figure["kind"].string_or() == "field") svg = figure["svg"].string_or();
  }
  ASSERT_FALSE(svg.empty()) << "no heat map";
  EXPECT_NE(svg.find(">low 4.688e+04</text>"), std::string::npos);
  EXPECT_NE(svg.find(">high 1.266e+06 J</text>"), std::string::npos);
  // One SVG serves both themes, so a legend that spoke of light cells would be wrong in one of
  // them.
  EXPECT_EQ(svg.find("light "), std::string::npos);
  // The first and the last of the legend's swatches (y 28, 10 high).
  std::vector<double> swatches;
  for (std::size_t at = svg.find("y=\"28\" width=\"9.0\""); at != std::string::npos;
       at = svg.find("y=\"28\" width=\"9.0\"", at + 1)) {
    // The search goes backwards from y to the nearest x, so it relies on x being written before y
    // in the same element. The four characters skipped are the blank, the x, the equals sign and
    // the quote; stod then stops at the closing quote.
    const std::size_t x = svg.rfind(" x=\"", at);
    swatches.push_back(std::stod(svg.substr(x + 4)));
  }
  // The swatches are collected in document order, and the comparison below takes the first as the
  // low end and the last as the high end.
  ASSERT_EQ(swatches.size(), 5u);
  struct Theme {
    bool dark;
    std::array<int, 3> card;  // the card's colour behind the figure
  };
  for (const Theme& theme : {Theme{false, {0xff, 0xff, 0xff}}, Theme{true, {0x15, 0x15, 0x1d}}}) {
    const std::optional<FigureImage> image = render_figure_image(svg, theme.dark, 1.0f);
    ASSERT_TRUE(image);
    // How far the pixel, laid over the card, is from the card's colour.
    auto contrast = [&](double x, double y) {
      const std::size_t at = (static_cast<std::size_t>(y) * image->width + static_cast<std::size_t>(x)) * 4;
      // With straight alpha the blended colour is alpha * c + (1 - alpha) * card, so its distance
      // from the card is alpha * (c - card). Black at alpha 128 over white gives 128 per channel,
      // 384 in all. A clear pixel gives 0 whatever its colour bytes hold.
      const double alpha = image->pixels[at + 3] / 255.0;
      double sum = 0;
      for (int c = 0; c < 3; ++c) sum += std::abs(alpha * (image->pixels[at + c] - theme.card[c]));
      return sum;
    };
    // A swatch is 9 wide and 10 high from y 28, so x + 4 and y 33 fall near its middle, away from
    // blended edges.
    const double low = contrast(swatches.front() + 4, 33);
    const double high = contrast(swatches.back() + 4, 33);
    // The factor of three asks for a plain difference; a low end just slightly fainter than the
    // high one fails.
    EXPECT_LT(low * 3, high) << (theme.dark ? "dark" : "light") << ": the low end stands out less than the high end";
  }
}

TEST(FrontFigureImage, PixelsAreStraightRgba) {
  // The raw string needs its own delimiter because the colour rgb(51,102,204) is followed by a
  // quote, and that pair would end a plain raw string.
  const std::optional<FigureImage> image = render_figure_image(
      plot_svg(R"svg(<rect x="0" y="0" width="100" height="100" fill="rgb(51,102,204)" fill-opacity="0.5"/>
                    <rect x="200" y="0" width="100" height="100" fill="#85828f"/>)svg"),
      false, 1.0f);
  ASSERT_TRUE(image);
  const std::array<int, 4> half = pixel(*image, 50, 50);
  // Premultiplied colours would give about 26, 51 and 102 at half opacity. Values near 51, 102 and
  // 204 show that the colour bytes are not scaled by alpha. The tolerance allows for rounding to
  // whole bytes.
  EXPECT_NEAR(half[0], 51, 2);
  EXPECT_NEAR(half[1], 102, 2);
  EXPECT_NEAR(half[2], 204, 2);
  EXPECT_NEAR(half[3], 128, 1);
  EXPECT_EQ(pixel(*image, 250, 50), (std::array<int, 4>{0x85, 0x82, 0x8f, 255}));
  EXPECT_EQ(pixel(*image, 500, 300), (std::array<int, 4>{0, 0, 0, 0}));  // the background stays clear

  // The same grey in the dark theme comes out as its lighter partner, so the text rewrite does
  // reach the drawn pixels.
  const std::optional<FigureImage> dark = render_figure_image(
      plot_svg(R"(<rect x="200" y="0" width="100" height="100" fill="#85828f"/>)"), true, 1.0f);
  ASSERT_TRUE(dark);
  EXPECT_EQ(pixel(*dark, 250, 50), (std::array<int, 4>{0xb4, 0xb1, 0xbf, 255}));
}

// Empty text, text that is not XML, a different root element and a tag cut short each give an
// empty optional, which callers must test before using the image.
TEST(FrontFigureImage, UndrawableSvgGivesNoImage) {
  for (const char* svg : {"", "not xml at all", "<html></html>", "<svg xmlns=\"http://www.w3.org/2000/svg\""}) {
    EXPECT_FALSE(render_figure_image(svg, false, 1.0f)) << svg;
  }
}

TEST(FrontFigureImage, FigureListKeepsTextsAndPictures) {
  const std::string good = plot_svg("");
  std::string list = R"([{"slug": "a", "kind": "plot", "title": "T", "caption": "C", "svg": ")";
  // The SVG goes into a JSON string, so its quotes need a backslash. Nothing else in this SVG
  // needs escaping.
  for (char c : good) list += c == '"' ? std::string("\\\"") : std::string(1, c);
  list += R"("}, 7, {"slug": "b", "svg": "<broken"}])";
  const std::vector<ResultFigure> figures = figures_from_list_text(list, false, 1.0f);
  // An entry that is not an object, the 7, still yields a figure with empty fields, so results
  // keep the positions of the list. An SVG that cannot be drawn costs the figure its image but not
  // its texts.
  ASSERT_EQ(figures.size(), 3u);
  EXPECT_EQ(figures[0].slug, "a");
  EXPECT_EQ(figures[0].title, "T");
  EXPECT_EQ(figures[0].caption, "C");
  EXPECT_EQ(figures[0].svg, good);
  ASSERT_TRUE(figures[0].image);
  EXPECT_EQ(figures[0].image->width, 520u);
  EXPECT_EQ(figures[1].slug, "");
  EXPECT_FALSE(figures[1].image);
  EXPECT_EQ(figures[2].slug, "b");
  EXPECT_FALSE(figures[2].image);
  // Text that parses but is not a list gives no figures.
  EXPECT_TRUE(figures_from_list_text("{}", false, 1.0f).empty());
}

// ---------------------------------------------------------------------------------------------

std::vector<std::uint8_t> text_pixels(const std::string& family, const FigureFontSet* fonts = nullptr) {
  const std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="60"><text x="5" y="45" font-size="36" font-family=")" +
      family + R"(">Hamburgefonts 123</text></svg>)";
  // Without a font set the drawing takes the window's route, theme rewrite included. With one,
  // draw_svg is called directly and the SVG is drawn as written.
  const std::optional<FigureImage> image =
      fonts == nullptr ? render_figure_image(svg, false, 1.0f) : draw_svg(svg, 1.0f, *fonts);
  EXPECT_TRUE(image) << family;
  return image ? image->pixels : std::vector<std::uint8_t>{};
}

// Two blank drawings, or two failed ones, would compare equal. The font tests therefore check a
// reference for ink before they compare others with it. Every fourth byte from index 3 is an alpha
// value, and one that is not zero is enough.
bool has_ink(const std::vector<std::uint8_t>& pixels) {
  for (std::size_t at = 3; at < pixels.size(); at += 4) {
    if (pixels[at] != 0) return true;
  }
  return false;
}

TEST(FrontFonts, DatabasesHoldOnlyTheProgramsFonts) {
  const FigureFontSet& mono = figure_mono_fonts();
  const FigureFontSet& media = figure_fonts();
  EXPECT_EQ(mono.default_family, "DejaVu Sans");
  EXPECT_EQ(media.default_family, "Liberation Sans");
  ASSERT_EQ(mono.files.size(), 3u);
  ASSERT_EQ(media.files.size(), 4u);
  EXPECT_EQ(mono.files[0], media.files[2]);  // one written copy of each file
  for (const FigureFontSet* set : {&mono, &media}) {
    // Fonts found on the machine would make figures differ between machines. The system set may be
    // missing or empty, and the application set must hold as many fonts as the set has files.
    const FcFontSet* system = FcConfigGetFonts(set->config, FcSetSystem);
    EXPECT_TRUE(system == nullptr || system->nfont == 0);
    const FcFontSet* application = FcConfigGetFonts(set->config, FcSetApplication);
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(static_cast<std::size_t>(application->nfont), set->files.size());
  }
  // Both sets exist by now, yet fontconfig's current configuration is the mono one; building the
  // media set must not replace it.
  EXPECT_EQ(FcConfigGetCurrent(), mono.config);
}

// Equal pixels stand for equal fonts: a family that resolved to another face would draw the sample
// text differently. Unknown and generic families end at DejaVu Sans, while a list ending in
// monospace reaches DejaVu Sans Mono.
TEST(FrontFonts, WindowFiguresResolveEveryFamilyToTheirOwnFonts) {
  const std::vector<std::uint8_t> sans = text_pixels("DejaVu Sans");
  ASSERT_TRUE(has_ink(sans));
  EXPECT_EQ(text_pixels("serif"), sans);
  EXPECT_EQ(text_pixels("system-ui, sans-serif"), sans);
  EXPECT_EQ(text_pixels("DejaVu Serif"), sans);     // installed on the machine, yet not used
  EXPECT_EQ(text_pixels("Liberation Sans"), sans);  // only the media set has it
  const std::vector<std::uint8_t> mono = text_pixels("DejaVu Sans Mono");
  EXPECT_NE(mono, sans);
  EXPECT_EQ(text_pixels("ui-monospace,Menlo,Consolas,monospace"), mono);
}

TEST(FrontFonts, MediaSetFallsBackToLiberationSans) {
  const FigureFontSet& media = figure_fonts();
  const std::vector<std::uint8_t> liberation = text_pixels("Liberation Sans", &media);
  ASSERT_TRUE(has_ink(liberation));
  EXPECT_EQ(text_pixels("serif", &media), liberation);
  EXPECT_EQ(text_pixels("sans-serif", &media), liberation);
  EXPECT_EQ(text_pixels("DejaVu Serif", &media), liberation);
  // DejaVu Sans is in the media set too, so asking for it by name must not fall back.
  EXPECT_NE(text_pixels("DejaVu Sans", &media), liberation);
  // The same thread goes back to the window's set for figures.
  EXPECT_EQ(text_pixels("serif"), text_pixels("DejaVu Sans"));
  EXPECT_NE(text_pixels("serif"), liberation);
}

TEST(FrontFonts, ThreadsDrawAlike) {
  const std::vector<std::uint8_t> reference = text_pixels("serif");
  // All four slots exist before a thread starts, so the references stay valid, and each thread
  // writes its own slot without a lock. The slots are read after the joins.
  std::vector<std::vector<std::uint8_t>> drawn(4);
  std::vector<std::thread> threads;
  for (auto& slot : drawn) threads.emplace_back([&slot] { slot = text_pixels("serif"); });
  for (std::thread& thread : threads) thread.join();
  for (const auto& pixels : drawn) EXPECT_EQ(pixels, reference);
}

}}  // namespace
}  // namespace telmor

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// The size a figure is laid out at before it is drawn is the size drawing gives it.
TEST(FrontFigure, DocumentSizeBeforeDrawing) {
  struct Case {
    std::string svg;
    std::array<float, 2> size;
  };
  // Sizes are width first, even where height is written first, as in the last row. An inch counts
  // as 96 units, so 1in by 0.5in gives 96 by 48.
  const Case cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="520" height="340"/>)", {520, 340}},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="520px" height="287.5px"></svg>)", {520, 287.5f}},
      // Not plain numbers: the parsed document settles them.
      {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 200"/>)", {300, 200}},
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="1in" height="0.5in"/>)", {96, 48}},
      {R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" height="100" width="50"/>)", {50, 100}},
  };
  for (const Case& c : cases) {
    // The comparison is exact, so a size used here must be one a float can hold exactly, as 287.5
    // is.
    EXPECT_EQ(figure_document_size(c.svg), c.size) << c.svg;
    const std::optional<FigureImage> drawn = render_figure_image(c.svg, false, 1.0f);
    ASSERT_TRUE(drawn) << c.svg;
    EXPECT_EQ(drawn->svg_size, c.size) << c.svg;
  }
}

}}  // namespace
}  // namespace telmor
