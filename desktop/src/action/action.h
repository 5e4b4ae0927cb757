// The action language: every way of driving the window without a hand on the mouse (script
// steps, control lines, phrases, the window's own clicks) is an `Action`.
//
//   value types     ThemeChoice, NavChoice, TabName, ScrollAmount, ItemSelector
//   Action          one struct per action, in the variant's fixed order
//   text form       parse_action_text (one line in), format_action (one line out)
//
// The JSON form is in action/action_json.h, the argument readers in action/arguments.h and the
// choice of an on-screen item in action/item_picker.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "velk/result.h"

namespace telmor {

enum class ThemeChoice : std::uint8_t { Light = 0, Dark = 1, Toggle = 2 };
enum class NavChoice : std::uint8_t { Hide = 0, Show = 1, Toggle = 2 };
enum class TabName : std::uint8_t { Inputs = 0, Figures = 1, Explanation = 2 };

// By a number of points (positive scrolls down), or to either end.
struct ScrollAmount {
  enum class Kind : std::uint8_t { By = 0, Top = 1, Bottom = 2 };
  Kind kind = Kind::By;
  float points = 0;  // By only

  static ScrollAmount by(float points) { return {Kind::By, points}; }
  static ScrollAmount top() { return {Kind::Top, 0}; }
  static ScrollAmount bottom() { return {Kind::Bottom, 0}; }
  friend bool operator==(const ScrollAmount&, const ScrollAmount&) = default;
};

// One item of an on-screen list: its number from 1, or words of its title.
struct ItemSelector {
  struct Number {
    std::uint64_t value = 1;
    friend bool operator==(const Number&, const Number&) = default;
  };
  struct Words {
    std::string text;  // not empty
    friend bool operator==(const Words&, const Words&) = default;
  };
  std::variant<Number, Words> item;

  static ItemSelector number(std::uint64_t value) { return {Number{value}}; }
  static ItemSelector words(std::string text) { return {Words{std::move(text)}}; }
  friend bool operator==(const ItemSelector&, const ItemSelector&) = default;
};

// The actions. Seconds are video seconds, 0 to 600; sizes and points single-precision floats.
struct Home { friend bool operator==(const Home&, const Home&) = default; };
struct Search {
  std::string text;  // may be empty
  friend bool operator==(const Search&, const Search&) = default;
};
struct Choose {
  std::uint64_t index = 1;  // from 1
  friend bool operator==(const Choose&, const Choose&) = default;
};
struct Open {
  std::string model;
  std::optional<std::string> capability;
  friend bool operator==(const Open&, const Open&) = default;
};
struct Ask {
  std::string question;
  friend bool operator==(const Ask&, const Ask&) = default;
};
struct Set {
  std::string input;
  std::string value;
  std::optional<std::string> unit;
  friend bool operator==(const Set&, const Set&) = default;
};
struct Find {
  std::string symbol;
  friend bool operator==(const Find&, const Find&) = default;
};
struct Compute { friend bool operator==(const Compute&, const Compute&) = default; };
struct Reset { friend bool operator==(const Reset&, const Reset&) = default; };
struct Tab {
  TabName tab = TabName::Inputs;
  friend bool operator==(const Tab&, const Tab&) = default;
};
struct Figure {
  ItemSelector selector;
  friend bool operator==(const Figure&, const Figure&) = default;
};
struct Enlarge {
  ItemSelector selector;
  friend bool operator==(const Enlarge&, const Enlarge&) = default;
};
struct NextFigure { friend bool operator==(const NextFigure&, const NextFigure&) = default; };
struct PreviousFigure { friend bool operator==(const PreviousFigure&, const PreviousFigure&) = default; };
struct Reading {
  ItemSelector selector;
  friend bool operator==(const Reading&, const Reading&) = default;
};
struct CloseReading { friend bool operator==(const CloseReading&, const CloseReading&) = default; };
struct Close { friend bool operator==(const Close&, const Close&) = default; };
struct About { friend bool operator==(const About&, const About&) = default; };
struct Theme {
  ThemeChoice theme = ThemeChoice::Toggle;
  friend bool operator==(const Theme&, const Theme&) = default;
};
struct Nav {
  NavChoice show = NavChoice::Toggle;
  friend bool operator==(const Nav&, const Nav&) = default;
};
struct Scroll {
  std::string region;  // a scroll region name, lower case
  ScrollAmount amount;
  friend bool operator==(const Scroll&, const Scroll&) = default;
};
struct Resize {
  float width = 0;
  float height = 0;
  friend bool operator==(const Resize&, const Resize&) = default;
};
struct Wait {
  std::uint64_t ms = 0;  // at most 600000
  friend bool operator==(const Wait&, const Wait&) = default;
};
struct WaitIdle { friend bool operator==(const WaitIdle&, const WaitIdle&) = default; };
struct Screenshot {
  std::string file;
  std::optional<std::string> region;
  friend bool operator==(const Screenshot&, const Screenshot&) = default;
};
struct CopyAnswer { friend bool operator==(const CopyAnswer&, const CopyAnswer&) = default; };
struct State {
  std::optional<std::string> file;
  friend bool operator==(const State&, const State&) = default;
};
struct Quit { friend bool operator==(const Quit&, const Quit&) = default; };
// A plain-English phrase, run ("do") or only planned ("plan").
struct Intent {
  std::string text;
  bool run = true;
  friend bool operator==(const Intent&, const Intent&) = default;
};
struct RecordStart {
  std::string file;
  std::optional<std::uint32_t> fps;  // 1 to 120
  friend bool operator==(const RecordStart&, const RecordStart&) = default;
};
struct RecordStop { friend bool operator==(const RecordStop&, const RecordStop&) = default; };
struct Caption {
  std::string text;  // may be empty
  std::optional<float> seconds;
  friend bool operator==(const Caption&, const Caption&) = default;
};
struct Title {
  std::string title;
  std::string subtitle;  // may be empty
  std::optional<std::string> narrate;
  std::optional<std::string> chapter;
  std::optional<float> seconds;
  friend bool operator==(const Title&, const Title&) = default;
};
struct Narrate {
  std::string text;
  std::optional<std::string> caption;
  bool block = false;
  friend bool operator==(const Narrate&, const Narrate&) = default;
};
struct Chapter {
  std::string title;
  friend bool operator==(const Chapter&, const Chapter&) = default;
};
struct Zoom {
  std::optional<std::string> region;  // none zooms out
  std::optional<float> seconds;
  friend bool operator==(const Zoom&, const Zoom&) = default;
};
struct Highlight {
  std::string region;
  std::optional<float> seconds;
  friend bool operator==(const Highlight&, const Highlight&) = default;
};

// The order is fixed: Home to Resize and CopyAnswer act on the App, the rest on the run.
using Action = std::variant<Home, Search, Choose, Open, Ask, Set, Find, Compute, Reset, Tab, Figure, Enlarge,
                            NextFigure, PreviousFigure, Reading, CloseReading, Close, About, Theme, Nav, Scroll,
                            Resize, Wait, WaitIdle, Screenshot, CopyAnswer, State, Quit, Intent, RecordStart,
                            RecordStop, Caption, Title, Narrate, Chapter, Zoom, Highlight>;

// Reads one action line; surrounding white space never matters. Errors are one line for the user.
velk::Result<Action> parse_action_text(std::string_view line);
inline velk::Result<Action> parse_action(std::string_view line) { return parse_action_text(line); }

// The printed one-line form, for step reports, log lines and plans. It reads back to the same
// action except where a text holds white space or quotes the line cannot carry.
std::string format_action(const Action& action);

// Actions own all of their texts, so a copy is deep.
inline Action clone_action(const Action& action) { return action; }

}  // namespace telmor
