// The themes.
//
//   settings   the colour settings of each theme, built from its Palette
//   styles     apply_theme, add_bold_text_style, disable_animations
//   toolkit    write_imgui_style and install_theme
#include "theme/theme.h"

#include <imgui.h>

#include <algorithm>
#include <limits>

namespace telmor {
namespace {

// ---------------------------------------------------------------------------------------------
// Settings

constexpr float kWidgetCornerRadius = 8;

// Fixes the corner radius and a zero expansion for every state, so moving between states changes
// only colours and stroke widths and the frame keeps its rectangle.
WidgetVisuals widget_state(Rgba fill, Stroke border, Stroke text) {
  return {.fill = fill, .border = border, .text = text, .corner_radius = kWidgetCornerRadius, .expansion = 0};
}

// Shadow colours are premultiplied: black at alpha a is (0, 0, 0, a).
constexpr Rgba shadow_black(std::uint8_t alpha) { return {0, 0, 0, alpha}; }

// Builds a complete record from the palette on each call and reads no earlier settings. Values
// that depend on the theme but have no palette entry, such as shadow strength and warning colour,
// are chosen here from the dark flag.
Visuals theme_visuals(bool dark) {
  const Palette& p = palette_for(dark);
  Visuals v;
  v.dark_mode = dark;
  // With no override, write_imgui_style falls back to the text colour of the non-interactive
  // state.
  v.text_override = std::nullopt;
  v.non_interactive = widget_state(p.card, {1.0f, p.border}, {1.0f, p.text});
  v.inactive = widget_state(p.field, {1.0f, p.border}, {1.0f, p.text});
  // The fade lowers alpha along with the colour channels: 255 * 0.6 gives a border alpha of 153,
  // and imgui_colour later recovers nearly the same straight accent from it.
  v.hovered = widget_state(p.hover, {1.0f, fade(p.accent, 0.6f)}, {1.5f, p.text});
  v.active = widget_state(p.hover, {1.0f, p.accent}, {2.0f, p.text});
  v.open = widget_state(p.hover, {1.0f, p.accent}, {1.0f, dark ? rgb(0xd2d2d2) : rgb(0x000000)});
  // The selection stays translucent, with alpha 102 in the dark theme and 56 in the light one, so
  // what lies beneath it shows through.
  v.selection_fill = fade(p.accent, dark ? 0.4f : 0.22f);
  v.selection_stroke = {1.0f, p.accent};
  v.hyperlink = p.accent;
  v.faint_background = p.faint;
  v.text_edit_background = p.field;
  v.code_background = p.field;
  v.warning_text = dark ? rgb(0xff8f00) : rgb(0xff6400);
  v.error_text = rgb(0xff0000);
  v.window_corner_radius = 14;
  v.window_shadow = {.offset = {0, 10}, .blur = 40, .spread = 0, .colour = shadow_black(dark ? 140 : 40)};
  v.window_fill = p.card;
  v.window_stroke = {1.0f, p.border};
  v.menu_corner_radius = 10;
  v.panel_fill = p.panel;
  v.popup_shadow = {.offset = {0, 6}, .blur = 18, .spread = 0, .colour = shadow_black(dark ? 120 : 30)};
  v.resize_corner_size = 12;
  v.clip_margin = 3;
  v.text_cursor = {.stroke = {2.0f, p.accent}, .blink = true, .on_seconds = 0.5f, .off_seconds = 0.5f, .preview = false};
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Styles

const WindowStyle& preferred_style(const ThemeState& state) { return state.dark_preference ? state.dark : state.light; }

// The chosen style's visuals are replaced as a whole, which also resets the cursor blink that
// disable_animations clears. The animation records are left alone, so a theme switch after
// disable_animations keeps the zero durations but needs that call again for the cursor.
void apply_theme(ThemeState& state, bool dark) {
  state.dark_preference = dark;
  (dark ? state.dark : state.light).visuals = theme_visuals(dark);
  // Both styles get the text sizes and spacing, so the one whose colours were not written still
  // has the same layout values as the preferred one.
  add_bold_text_style(state.dark);
  add_bold_text_style(state.light);
}

// Assigns fixed values and never builds on the old ones, so repeated calls leave the style as one
// call does.
void add_bold_text_style(WindowStyle& style) {
  style.text_styles = {
      .heading = {FontFamily::Bold, 22},
      .body = {FontFamily::Proportional, 14.5f},
      .button = {FontFamily::Proportional, 14},
      .small = {FontFamily::Proportional, 12.5f},
      .monospace = {FontFamily::Monospace, 14},
  };
  Spacing& s = style.spacing;
  s.item_spacing = {8, 8};
  // framed_size in the widgets adds this same constant around its labels, which keeps the
  // horizontal padding of our buttons equal to that of the toolkit's.
  s.button_padding = kButtonPadding;
  s.interact_height = 30;  // the interactive width stays as it is
  s.combo_height = 320;
  // Replaces the whole scroll record. Of the sizes, write_imgui_style passes on only the bar width
  // and the least handle length; of the opacities, it uses dormant and interact, not active.
  s.scroll = {
      .floating = true,
      .bar_width = 10,
      .handle_min_length = 12,
      .bar_inner_margin = 4,
      .bar_outer_margin = 0,
      .floating_width = 2,
      .floating_allocated_width = 6,
      .dormant_background_opacity = 1,
      .active_background_opacity = 1,
      .interact_background_opacity = 0.6f,
      .dormant_handle_opacity = 1,
      .active_handle_opacity = 1,
      .interact_handle_opacity = 0.6f,
      .foreground_colour = false,
  };
  style.selectable_labels = false;
}

// Edits both styles in place through pointers, so the result does not depend on which theme is
// preferred.
void disable_animations(ThemeState& state) {
  for (WindowStyle* style : {&state.light, &state.dark}) {
    style->animation.animation_seconds = 0;
    // A finite distance at infinite speed takes no time. The duration bounds go to zero with it,
    // since the least duration is otherwise 0.1 seconds by default.
    style->animation.scroll_points_per_second = std::numeric_limits<float>::infinity();
    style->animation.scroll_min_seconds = 0;
    style->animation.scroll_max_seconds = 0;
    // This flag sits in the visuals, not in the animation record, which is why apply_theme can
    // overwrite it.
    style->visuals.text_cursor.blink = false;
  }
}

// ---------------------------------------------------------------------------------------------
// Toolkit

void write_imgui_style(const WindowStyle& style, ImGuiStyle& out) {
  const Visuals& v = style.visuals;
  const Spacing& s = style.spacing;
  // Starts again from the toolkit's defaults, so nothing written for the previous theme survives a
  // switch. Changes made to the target elsewhere, such as scaled sizes, are lost as well.
  out = ImGuiStyle();
  // Fills every colour slot first; the slots not set further down, such as the dimming behind
  // modal windows, keep these light or dark defaults. Run after the set calls, it would wipe them
  // out.
  if (v.dark_mode) {
    ImGui::StyleColorsDark(&out);
  } else {
    ImGui::StyleColorsLight(&out);
  }

  out.WindowRounding = v.window_corner_radius;
  out.WindowBorderSize = v.window_stroke.width;
  // Child regions follow the non-interactive state, while frames and tabs below follow the resting
  // button. Both have the same radius for now because widget_state gives every state one.
  out.ChildRounding = v.non_interactive.corner_radius;
  out.ChildBorderSize = v.non_interactive.border.width;
  // Pop-ups take the menu radius, 10 in our themes, instead of the window's 14, but share the
  // window's border width.
  out.PopupRounding = v.menu_corner_radius;
  out.PopupBorderSize = v.window_stroke.width;
  out.FrameRounding = v.inactive.corner_radius;
  out.FrameBorderSize = v.inactive.border.width;
  out.TabRounding = v.inactive.corner_radius;
  // The toolkit has no least widget height: the frame padding grows until a frame in the
  // button text size is interact_height high.
  const float frame_padding_y = std::max(s.button_padding.y, (s.interact_height - style.text_styles.button.size) / 2);
  // With a height of 30 and button text of 14, the vertical padding is max(6, 8) = 8, and 14 + 2 *
  // 8 gives the 30 points asked for. Larger text that left less than 6 would keep the padding of 6
  // and make the frame higher.
  out.FramePadding = {s.button_padding.x, frame_padding_y};
  out.ItemSpacing = {s.item_spacing.x, s.item_spacing.y};
  out.ScrollbarSize = s.scroll.bar_width;
  // Half the width rounds the ends fully: a bar 10 wide gets a radius of 5.
  out.ScrollbarRounding = s.scroll.bar_width / 2;
  out.GrabMinSize = s.scroll.handle_min_length;

  // The style stores colours as four floats, so each packed value is converted on the way in. The
  // values must already have straight alpha, which is why the record colours pass through
  // imgui_colour first.
  auto set = [&](ImGuiCol slot, std::uint32_t colour) { out.Colors[slot] = ImGui::ColorConvertU32ToFloat4(colour); };
  // Disabled text is derived from this same colour at 0.6 of its alpha, so an override would
  // change both together.
  const Rgba text = v.text_override.value_or(v.non_interactive.text.colour);
  set(ImGuiCol_Text, imgui_colour(text));
  set(ImGuiCol_TextDisabled, imgui_colour(text, 0.6f));
  // Every panel is a toolkit window; cards and dialogs paint their own window fill.
  set(ImGuiCol_WindowBg, imgui_colour(v.panel_fill));
  set(ImGuiCol_PopupBg, imgui_colour(v.window_fill));
  set(ImGuiCol_Border, imgui_colour(v.window_stroke.colour));
  set(ImGuiCol_BorderShadow, 0);
  set(ImGuiCol_FrameBg, imgui_colour(v.text_edit_background));
  set(ImGuiCol_FrameBgHovered, imgui_colour(v.hovered.fill));
  set(ImGuiCol_FrameBgActive, imgui_colour(v.active.fill));
  // The toolkit's title bars, menu bars and table headers share one background, whether or not
  // their window is focused.
  for (ImGuiCol slot : {ImGuiCol_TitleBg, ImGuiCol_TitleBgActive, ImGuiCol_TitleBgCollapsed, ImGuiCol_MenuBarBg,
                        ImGuiCol_TableHeaderBg}) {
    set(slot, imgui_colour(v.faint_background));
  }
  // The handle at rest would vanish in its track's colour (both are the field colour), so it
  // takes the resting border colour.
  set(ImGuiCol_ScrollbarBg, imgui_colour(v.text_edit_background, s.scroll.dormant_background_opacity));
  set(ImGuiCol_ScrollbarGrab, imgui_colour(v.inactive.border.colour, s.scroll.dormant_handle_opacity));
  set(ImGuiCol_ScrollbarGrabHovered, imgui_colour(v.hovered.border.colour, s.scroll.interact_handle_opacity));
  set(ImGuiCol_ScrollbarGrabActive, imgui_colour(v.active.border.colour, s.scroll.interact_handle_opacity));
  set(ImGuiCol_CheckMark, imgui_colour(v.inactive.text.colour));
  set(ImGuiCol_SliderGrab, imgui_colour(v.selection_stroke.colour));
  set(ImGuiCol_SliderGrabActive, imgui_colour(v.active.border.colour));
  set(ImGuiCol_Button, imgui_colour(v.inactive.fill));
  set(ImGuiCol_ButtonHovered, imgui_colour(v.hovered.fill));
  set(ImGuiCol_ButtonActive, imgui_colour(v.active.fill));
  set(ImGuiCol_Header, imgui_colour(v.selection_fill));
  set(ImGuiCol_HeaderHovered, imgui_colour(v.hovered.fill));
  set(ImGuiCol_HeaderActive, imgui_colour(v.active.fill));
  set(ImGuiCol_Separator, imgui_colour(v.non_interactive.border.colour));
  set(ImGuiCol_SeparatorHovered, imgui_colour(v.hovered.border.colour));
  set(ImGuiCol_SeparatorActive, imgui_colour(v.active.border.colour));
  set(ImGuiCol_ResizeGrip, imgui_colour(v.non_interactive.border.colour));
  set(ImGuiCol_ResizeGripHovered, imgui_colour(v.hovered.border.colour));
  set(ImGuiCol_ResizeGripActive, imgui_colour(v.active.border.colour));
  set(ImGuiCol_Tab, imgui_colour(v.inactive.fill));
  set(ImGuiCol_TabHovered, imgui_colour(v.hovered.fill));
  set(ImGuiCol_TabActive, imgui_colour(v.selection_fill));
  set(ImGuiCol_TabUnfocused, imgui_colour(v.inactive.fill));
  set(ImGuiCol_TabUnfocusedActive, imgui_colour(v.selection_fill));
  set(ImGuiCol_TableBorderStrong, imgui_colour(v.non_interactive.border.colour));
  set(ImGuiCol_TableBorderLight, imgui_colour(v.non_interactive.border.colour));
  set(ImGuiCol_TextSelectedBg, imgui_colour(v.selection_fill));
  set(ImGuiCol_DragDropTarget, imgui_colour(v.selection_stroke.colour));
  set(ImGuiCol_NavHighlight, imgui_colour(v.selection_stroke.colour));
}

// Writes to the live style of the current toolkit context, so a context must exist. Later changes
// to the state have no effect on the toolkit's widgets until this is called again.
void install_theme(const ThemeState& state) {
  const WindowStyle& style = preferred_style(state);
  write_imgui_style(style, ImGui::GetStyle());
  // The toolkit keeps cursor blinking in its input settings and not in the style, so
  // write_imgui_style cannot carry it.
  ImGui::GetIO().ConfigInputTextCursorBlink = style.visuals.text_cursor.blink;
}

}  // namespace telmor
