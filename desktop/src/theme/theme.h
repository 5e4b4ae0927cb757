// The two themes as plain records, and their installation into the toolkit.
//
//   records              WidgetVisuals per widget state, Visuals, TextStyles, Spacing, Animation,
//                        WindowStyle and the ThemeState that holds a light and a dark style
//   apply_theme          writes one theme's colours, then the text styles and spacing of both
//   disable_animations   no animation, instant scrolling, no cursor blink (scripted runs)
//   install_theme        writes the preferred style into the current toolkit context
//
// The records are the authority: the toolkit has one style and no per-state strokes, so our own
// widgets draw from the records and the toolkit's widgets get the nearest settings it has.
// Sizes are in points.
#pragma once

#include <optional>

#include "fonts/fonts.h"
#include "theme/palette.h"

struct ImGuiStyle;

namespace telmor {

struct Vec2 {
  float x = 0;
  float y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Stroke {
  float width = 0;
  Rgba colour;
  friend bool operator==(const Stroke&, const Stroke&) = default;
};

// How a widget looks in one state. The fill serves as the normal and the weak fill alike.
struct WidgetVisuals {
  Rgba fill;
  Stroke border;
  Stroke text;
  float corner_radius = 0;  // all four corners
  float expansion = 0;      // how far the drawn frame grows beyond the widget's rectangle
  friend bool operator==(const WidgetVisuals&, const WidgetVisuals&) = default;
};

struct Shadow {
  Vec2 offset;
  float blur = 0;
  float spread = 0;
  Rgba colour;
  friend bool operator==(const Shadow&, const Shadow&) = default;
};

struct TextCursor {
  Stroke stroke;
  bool blink = true;
  float on_seconds = 0.5f;
  float off_seconds = 0.5f;
  bool preview = false;
  friend bool operator==(const TextCursor&, const TextCursor&) = default;
};

// The colour settings of one theme.
struct Visuals {
  bool dark_mode = false;
  std::optional<Rgba> text_override;
  WidgetVisuals non_interactive;  // labels, frames, separators
  WidgetVisuals inactive;         // a button at rest
  WidgetVisuals hovered;
  WidgetVisuals active;           // pressed
  WidgetVisuals open;             // a menu or combo box that is open
  Rgba selection_fill;
  Stroke selection_stroke;
  Rgba hyperlink;
  Rgba faint_background;
  Rgba text_edit_background;
  Rgba code_background;
  Rgba warning_text;
  Rgba error_text;
  float window_corner_radius = 0;
  Shadow window_shadow;
  Rgba window_fill;  // windows, tooltips and menus
  Stroke window_stroke;
  float menu_corner_radius = 0;  // tooltips and menus
  Rgba panel_fill;
  Shadow popup_shadow;
  float resize_corner_size = 0;
  float clip_margin = 0;
  TextCursor text_cursor;
  friend bool operator==(const Visuals&, const Visuals&) = default;
};

// One of the window's text styles: a family at a size in points.
struct FontSetting {
  FontFamily family = FontFamily::Proportional;
  float size = 0;
  friend bool operator==(const FontSetting&, const FontSetting&) = default;
};

struct TextStyles {
  FontSetting heading;
  FontSetting body;
  FontSetting button;
  FontSetting small;
  FontSetting monospace;
  friend bool operator==(const TextStyles&, const TextStyles&) = default;
};

// Opacities are for the bar's background and handle while the pointer is away (dormant), near
// the bar (active), and on it or dragging it (interact).
struct ScrollBars {
  bool floating = false;
  float bar_width = 0;
  float handle_min_length = 0;
  float bar_inner_margin = 0;
  float bar_outer_margin = 0;
  float floating_width = 0;            // a floating bar while the pointer is away
  float floating_allocated_width = 0;  // the space a floating bar takes from the content
  float dormant_background_opacity = 1;
  float active_background_opacity = 1;
  float interact_background_opacity = 1;
  float dormant_handle_opacity = 1;
  float active_handle_opacity = 1;
  float interact_handle_opacity = 1;
  bool foreground_colour = true;  // false: drawn in the background and widget fill colours
  friend bool operator==(const ScrollBars&, const ScrollBars&) = default;
};

// Before add_bold_text_style: the toolkit's own spacing.
struct Spacing {
  Vec2 item_spacing{8, 4};
  Vec2 button_padding{4, 3};
  float interact_width = 40;
  float interact_height = 0;  // the least height of a button or field
  float combo_height = 0;     // the greatest height of a combo box's list
  ScrollBars scroll;
  friend bool operator==(const Spacing&, const Spacing&) = default;
};

struct Animation {
  float animation_seconds = 1.0f / 12;  // showing and hiding panels
  float scroll_points_per_second = 1000;
  float scroll_min_seconds = 0.1f;
  float scroll_max_seconds = 0.3f;
  friend bool operator==(const Animation&, const Animation&) = default;
};

struct WindowStyle {
  Visuals visuals;
  TextStyles text_styles;
  Spacing spacing;
  Animation animation;
  bool selectable_labels = true;
  friend bool operator==(const WindowStyle&, const WindowStyle&) = default;
};

inline WindowStyle unthemed_style(bool dark) {
  WindowStyle style;
  style.visuals.dark_mode = dark;
  return style;
}

// The toolkit starts in its dark colours; apply_theme gives a style its settings.
struct ThemeState {
  bool dark_preference = true;
  WindowStyle light = unthemed_style(false);
  WindowStyle dark = unthemed_style(true);
  friend bool operator==(const ThemeState&, const ThemeState&) = default;
};

// Inner margins of the window's buttons.
inline constexpr Vec2 kButtonPadding{12, 6};

const WindowStyle& preferred_style(const ThemeState& state);

// Prefers `dark`, writes that theme's colour settings into its own style (the other style stays
// as it was), then add_bold_text_style on both styles. Turns the cursor blinking back on.
void apply_theme(ThemeState& state, bool dark);

// The window's text styles and spacing; changes nothing else.
void add_bold_text_style(WindowStyle& style);

// In both styles: no animation, scrolling jumps, the text cursor does not blink.
void disable_animations(ThemeState& state);

// The toolkit style nearest to `style`, its sizes in points as the toolkit's coordinates are.
// Settings the records leave open are the toolkit's defaults for a light or dark style.
void write_imgui_style(const WindowStyle& style, ImGuiStyle& out);

// The current context takes the preferred style and its cursor blinking. Call after apply_theme and disable_animations, outside a frame.
void install_theme(const ThemeState& state);

}  // namespace telmor
