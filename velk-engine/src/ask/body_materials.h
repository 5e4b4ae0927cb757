// "A small plastic sphere holds -3 nC", "a glass bead carries 2 nC": a material named right before
// a body's noun says what the body is made of, not what fills the space round it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velk {

// The question's words without each material word that stands right before a body's noun, for
// reading the situation; none when there is no such word.
std::optional<std::vector<std::string>> without_body_materials(std::span<const std::string> words);

}  // namespace velk
