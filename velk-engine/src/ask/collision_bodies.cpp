// The two bodies of a head-on collision.
//
//   values     where each stated value stands, and in which sentence
//   bodies     each speed tied to the mass before it; first and second
//   asked      the body the asked clause names, by its mass or its letter
#include "ask/collision_bodies.h"

#include <algorithm>
#include <array>

#include "ask/question_values.h"
#include "ask/readings.h"
#include "ask/values.h"
#include "ask/verbs.h"
#include "ask/words.h"
#include "velk/pack.h"

namespace velk {
namespace {

struct Placed {
  std::size_t position = 0;  // the number token
  std::size_t sentence = 0;  // sentence marks before it
};

bool ends_sentence(const QuestionToken& t) {
  return t.kind == TokenKind::Symbol && (t.text == "." || t.text == "?" || t.text == "!" || t.text == ";");
}

// The same walk as the stated-value scan, so that the i-th position is the i-th value.
std::vector<Placed> value_places(std::span<const QuestionToken> tokens) {
  std::vector<Placed> out;
  std::size_t sentence = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const QuestionToken& t = tokens[i];
    if (ends_sentence(t)) ++sentence;
    if (t.kind != TokenKind::Number || (i > 0 && tokens[i - 1].text == "^") || is_label_number(tokens, i)) continue;
    out.push_back({i, sentence});
    if (std::optional<StatedUnit> unit = unit_words(tokens, i)) i += unit->token_count;
  }
  return out;
}

// "A", "B", or one of them as an owner ("B's").
std::string body_letter(const QuestionToken& t) {
  if (t.kind != TokenKind::Word || t.text.empty() || t.text[0] < 'A' || t.text[0] > 'Z') return {};
  const std::string_view rest = std::string_view(t.text).substr(1);
  if (rest.empty() || rest == "'s" || rest == "\u2019s") return t.text.substr(0, 1);
  return {};
}

bool is_body_letter(const QuestionToken& t) { return t.kind == TokenKind::Word && t.text.size() == 1 && !body_letter(t).empty(); }

// "ball A (0.5 kg)", "body A of mass 3 kg": the letter written just before a mass.
std::string letter_before(std::span<const QuestionToken> tokens, std::size_t position) {
  for (std::size_t j = position, seen = 0; j-- > 0 && seen < 3; ++seen) {
    const QuestionToken& t = tokens[j];
    if (is_body_letter(t)) return t.text;
    const bool passed = (t.kind == TokenKind::Symbol && t.text == "(") ||
                        (t.kind == TokenKind::Word && (t.lower == "of" || t.lower == "mass"));
    if (!passed) break;
  }
  return {};
}

// Words that give a velocity's direction apart from its sign ("towards it at 2 m/s", "in the
// opposite direction"): the stated number is then a size whose sign the reader cannot see.
constexpr std::array<std::string_view, 16> kDirectionWords = {
    "opposite", "towards", "toward", "left",  "right", "leftwards", "rightwards", "backwards",
    "backward", "away",    "west",   "east",  "north", "south",     "direction",  "oncoming"};

// "in the same direction" gives none: the signs stay as written.
bool gives_direction(std::span<const std::string> words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (std::find(kDirectionWords.begin(), kDirectionWords.end(), words[i]) == kDirectionWords.end()) continue;
    if (words[i] == "direction" && i > 0 && words[i - 1] == "same") continue;
    return true;
  }
  return false;
}

constexpr std::array<std::string_view, 6> kAfterWords = {"after", "afterwards", "afterward", "final", "finally", "later"};

bool said_after(std::span<const QuestionToken> tokens, TokenRange clause) {
  for (std::size_t i = clause.start; i < clause.end && i < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::Word &&
        std::find(kAfterWords.begin(), kAfterWords.end(), tokens[i].lower) != kAfterWords.end()) {
      return true;
    }
  }
  return false;
}

std::string speed_word(std::span<const QuestionToken> tokens, TokenRange clause) {
  for (std::size_t i = clause.start; i < clause.end && i < tokens.size(); ++i) {
    if (tokens[i].lower == "velocity" || tokens[i].lower == "speed") return tokens[i].lower;
  }
  return {};
}

// Words that name a body by the part it plays: the one that moves in and the one it strikes.
struct BodyWord {
  std::string_view word;
  std::string_view body;
};
constexpr std::array<BodyWord, 11> kBodyWords = {
    BodyWord{"first", "first"},     BodyWord{"incoming", "first"}, BodyWord{"striking", "first"},
    BodyWord{"moving", "first"},    BodyWord{"second", "second"},  BodyWord{"struck", "second"},
    BodyWord{"target", "second"},   BodyWord{"stationary", "second"}, BodyWord{"resting", "second"},
    BodyWord{"other", "second"},    BodyWord{"hit", "second"}};

constexpr std::array<std::string_view, 12> kBodyNouns = {"ball",   "body",     "cart", "trolley", "object", "block",
                                                         "puck",   "sphere",   "particle", "glider", "car", "mass"};

// "v2", "v_2", "u1", "v2'": a velocity symbol numbered by its body.
std::string body_of_symbol(std::string_view lower) {
  if (lower.size() < 2 || (lower[0] != 'v' && lower[0] != 'u')) return {};
  std::size_t at = 1;
  if (lower[at] == '_') ++at;
  if (at >= lower.size() || (lower[at] != '1' && lower[at] != '2')) return {};
  const std::string_view rest = lower.substr(at + 1);
  if (!rest.empty() && rest != "'" && rest != "f") return {};
  return lower[at] == '1' ? "first" : "second";
}

// "m1", "m_2": a mass symbol numbered by its body.
std::string body_of_mass_symbol(std::string_view lower) {
  if (lower == "m1" || lower == "m_1") return "first";
  if (lower == "m2" || lower == "m_2") return "second";
  return {};
}

std::string body_of_number(const QuestionToken& t) {
  if (t.kind != TokenKind::Number) return {};
  if (t.text == "1") return "first";
  if (t.text == "2") return "second";
  return {};
}

}  // namespace

std::optional<std::string> body_named_in_asked_clause(std::span<const QuestionToken> tokens) {
  const TokenRange clause = question_verb(tokens);
  if (!said_after(tokens, clause)) return std::nullopt;
  const std::size_t end = std::min(clause.end, tokens.size());
  std::optional<std::string> named;
  bool several = false;
  auto name = [&](std::string_view body) {
    if (named && *named != body) several = true;
    named = std::string(body);
  };
  for (std::size_t i = clause.start + 1; i < end; ++i) {
    const QuestionToken& t = tokens[i];
    if (t.kind != TokenKind::Word) continue;
    const bool noun_follows = i + 1 < end && tokens[i + 1].kind == TokenKind::Word && listed(kBodyNouns, tokens[i + 1].lower);
    for (const BodyWord& w : kBodyWords) {
      if (t.lower == w.word && noun_follows) name(w.body);
    }
    // "ball 2", "body 1"
    if (listed(kBodyNouns, t.lower) && i + 1 < end) {
      if (const std::string body = body_of_number(tokens[i + 1]); !body.empty()) name(body);
    }
    if (const std::string body = body_of_symbol(t.lower); !body.empty()) name(body);
    // "the velocity of m2": a mass symbol numbered by its body, written after "of".
    if (i > clause.start + 1 && tokens[i - 1].lower == "of") {
      if (const std::string body = body_of_mass_symbol(t.lower); !body.empty()) name(body);
    }
  }
  if (several) return std::nullopt;
  return named;
}

std::optional<CollisionBodies> collision_bodies(const Pack& pack, std::span<const QuestionToken> tokens,
                                                std::span<const StatedValue> values) {
  const QuantityKind* mass = pack.kind("mass");
  const QuantityKind* speed = pack.kind("speed");
  const std::vector<Placed> places = value_places(tokens);
  if (mass == nullptr || speed == nullptr || places.size() != values.size()) return std::nullopt;
  const TokenRange clause = question_verb(tokens);
  auto in_clause = [&](std::size_t v) { return places[v].position >= clause.start && places[v].position < clause.end; };

  CollisionBodies out;
  out.bodies.assign(values.size(), std::string());
  std::vector<std::size_t> masses, speeds;
  for (std::size_t v = 0; v < values.size(); ++v) {
    if (same_dimension(values[v].dimension, mass->dim)) {
      // "the velocity of the 2 kg cart": a mass written again names its body.
      if (in_clause(v) && places[v].position > 0 && tokens[places[v].position - 1].lower == "the") {
        out.naming.push_back(v);
        continue;
      }
      masses.push_back(v);
    } else if (same_dimension(values[v].dimension, speed->dim) && !in_clause(v)) {
      speeds.push_back(v);
    }
  }
  if (masses.size() != 2 || speeds.empty() || speeds.size() > 2) return std::nullopt;

  // Each speed belongs to the mass written last before it in its sentence; no two share one.
  std::array<std::optional<std::size_t>, 2> speed_of;
  for (std::size_t s : speeds) {
    std::optional<std::size_t> owner;
    for (std::size_t k = 0; k < 2; ++k) {
      const Placed& m = places[masses[k]];
      if (m.position < places[s].position && m.sentence == places[s].sentence) owner = k;
    }
    if (!owner || speed_of[*owner]) return std::nullopt;
    speed_of[*owner] = s;
  }

  const std::vector<std::string> words = question_words(tokens.subspan(0, std::min(clause.start, tokens.size())));
  if (gives_direction(words)) return std::nullopt;

  std::size_t first = 0;
  const std::array<std::string, 2> letters = {letter_before(tokens, places[masses[0]].position),
                                              letter_before(tokens, places[masses[1]].position)};
  const bool lettered = letters[0] != letters[1] && !letters[0].empty() && !letters[1].empty();
  if (speeds.size() == 1) {
    // The moving body strikes the one at rest.
    if (!phrase_occurs("stationary", words) && !phrase_occurs("at rest", words)) return std::nullopt;
    first = speed_of[0] ? 0 : 1;
  } else if (lettered) {
    first = letters[0] < letters[1] ? 0 : 1;
  }
  const std::size_t second = 1 - first;
  auto mark = [&](std::size_t k, const char* body) {
    out.bodies[masses[k]] = body;
    if (speed_of[k]) out.bodies[*speed_of[k]] = body;
  };
  mark(first, "first");
  mark(second, "second");

  out.asked_word = speed_word(tokens, clause);
  if (out.asked_word.empty() || !said_after(tokens, clause)) return out;
  std::vector<std::size_t> named;
  for (std::size_t v : out.naming) {
    for (std::size_t k = 0; k < 2; ++k) {
      if (values[v].text == values[masses[k]].text && values[masses[0]].text != values[masses[1]].text) named.push_back(k);
    }
  }
  if (lettered) {
    for (std::size_t i = clause.start + 1; i < clause.end && i < tokens.size(); ++i) {
      const std::string letter = body_letter(tokens[i]);
      for (std::size_t k = 0; k < 2; ++k) {
        if (!letter.empty() && letter == letters[k]) named.push_back(k);
      }
    }
  }
  if (named.size() == 1) out.asked = named.front() == first ? "first" : "second";
  return out;
}

}  // namespace velk
