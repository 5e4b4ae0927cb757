// The one model of the process: the loaded pack and the domain library's figure hook.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "velk/answer.h"
#include "velk/input_value.h"
#include "velk/pack.h"

namespace velk {

struct Model;

// One figure: a whole SVG document with its slug, kind, title and caption.
struct Figure {
  std::string slug;
  std::string kind;
  std::string title;
  std::string svg;
  std::string caption;
};

// What the figure chooser hands the domain figure hook; re-solves charge `used` up to `budget`.
struct SolvedCapability {
  const Model* model = nullptr;
  std::string key;
  NamedInputs inputs;
  AnswerRecord answer;
  std::optional<std::string> target;
  std::size_t used = 0;
  std::size_t budget = 400;
};

using FigureHook = std::function<std::vector<Figure>(SolvedCapability& solved)>;

struct Model {
  Pack pack;
  FigureHook figure_hook;
};

}  // namespace velk
