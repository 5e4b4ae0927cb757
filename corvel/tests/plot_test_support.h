// What the plot tests share besides the requests: readers of the figures drawn.
#pragma once

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "velk/model.h"
#include "worked_examples.h"

namespace corvel {

inline std::vector<std::string> slugs(const std::vector<velk::Figure>& figures) {
  std::vector<std::string> out;
  for (const velk::Figure& f : figures) out.push_back(f.slug);
  return out;
}

// The number of non-overlapping occurrences of `part` in `text`.
inline std::size_t occurrences(std::string_view text, std::string_view part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// Whether rsvg-convert reads every figure's document and draws it. One run over all of them
// (as pages of one PDF), since each run of the program costs a tenth of a second to start.
inline bool renders(const std::vector<velk::Figure>& figures) {
  std::string command = "rsvg-convert -f pdf";
  std::vector<std::string> paths;
  for (const velk::Figure& figure : figures) {
    paths.push_back(std::string(CORVEL_BINARY_DIR) + "/plot-" + figure.slug + "-" + std::to_string(paths.size()) +
                    ".svg");
    std::ofstream out(paths.back(), std::ios::binary);
    out << figure.svg;
    command += " '" + paths.back() + "'";
  }
  // rsvg-convert writes no file to /dev/null, but its standard output may go there.
  command += " >/dev/null";
  const int status = std::system(command.c_str());
  for (const std::string& path : paths) std::remove(path.c_str());
  return status == 0;
}

}  // namespace corvel
