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

// "cart's" as "cart": a noun without its owner's "'s".
std::string_view without_owner(std::string_view word) {
  for (const std::string_view owner : {std::string_view("'s"), std::string_view("\u2019s")}) {
    if (word.ends_with(owner)) return word.substr(0, word.size() - owner.size());
  }
  return word;
}

// "A", "B", or one of them as an owner ("B's").
std::string body_letter(const QuestionToken& t) {
  if (t.kind != TokenKind::Word || t.text.empty() || t.text[0] < 'A' || t.text[0] > 'Z') return {};
  const std::string_view rest = std::string_view(t.text).substr(1);
  if (rest.empty() || rest == "'s" || rest == "\u2019s") return t.text.substr(0, 1);
  return {};
}

bool is_body_letter(const QuestionToken& t) { return t.kind == TokenKind::Word && t.text.size() == 1 && !body_letter(t).empty(); }

// "m", "m1", "m₂", "mA": a mass's symbol written before "=".
bool mass_symbol(const QuestionToken& t) {
  if (t.kind != TokenKind::Word || t.lower.empty() || t.lower[0] != 'm') return false;
  const std::string_view rest = std::string_view(t.lower).substr(1);
  return rest.empty() || rest == "1" || rest == "2" || rest == "_1" || rest == "_2" || rest == "\u2081" || rest == "\u2082" ||
         rest == "a" || rest == "b" || rest == "_a" || rest == "_b";
}

// "ball A (0.5 kg)", "body A of mass 3 kg", "ball A (m₁ = 0.10 kg)": the letter written just before
// a mass.
std::string letter_before(std::span<const QuestionToken> tokens, std::size_t position) {
  for (std::size_t j = position, seen = 0; j-- > 0 && seen < 5; ++seen) {
    const QuestionToken& t = tokens[j];
    if (is_body_letter(t)) return t.text;
    const bool named = t.kind == TokenKind::Symbol && t.text == "=" && j > 0 && mass_symbol(tokens[j - 1]);
    if (named) {
      --j;
      continue;
    }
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

// Words that say the struck body does not move before the collision.
constexpr std::array<std::string_view, 8> kAtRestPhrases = {"stationary", "at rest",       "parked",       "motionless",
                                                            "not moving", "standing still", "sitting still", "resting"};

bool said_at_rest(std::span<const std::string> words) {
  return std::any_of(kAtRestPhrases.begin(), kAtRestPhrases.end(), [&](std::string_view phrase) { return phrase_occurs(phrase, words); });
}

// How each speed's direction is written: "at 10 m/s east", "coming the other way at 0.4 m/s",
// "towards it at 2 m/s". Each speed gets a sense along the line, +1 or -1, relative to the
// question's positive direction; none where the words leave it open.
struct Compass {
  std::string_view word;
  int axis;   // left-right and east-west are one line, north-south another
  int sense;  // +1 right, east, north
};
constexpr std::array<Compass, 16> kCompass = {{
    {"right", 0, 1},      {"rightwards", 0, 1}, {"rightward", 0, 1},  {"east", 0, 1},       {"eastwards", 0, 1},
    {"eastward", 0, 1},   {"left", 0, -1},      {"leftwards", 0, -1}, {"leftward", 0, -1},  {"west", 0, -1},
    {"westwards", 0, -1}, {"westward", 0, -1},  {"north", 1, 1},      {"northwards", 1, 1}, {"south", 1, -1},
    {"southwards", 1, -1},
}};

const Compass* compass_of(std::string_view word) {
  const auto found = std::find_if(kCompass.begin(), kCompass.end(), [&](const Compass& c) { return c.word == word; });
  return found == kCompass.end() ? nullptr : &*found;
}

// Words that send a body against the other: "in the opposite direction", "towards it", "oncoming";
// "the other way" is read as a pair.
constexpr std::array<std::string_view, 7> kAgainstWords = {"opposite", "towards", "toward", "oncoming", "approach", "approaches", "approaching"};

// "Two carts approach each other", "moving towards one another": the second body moves against the first.
bool towards_each_other(std::span<const QuestionToken> tokens, std::size_t clause_start) {
  for (std::size_t i = 0; i + 2 < clause_start && i + 2 < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word || !listed(kAgainstWords, tokens[i].lower)) continue;
    const std::string& a = tokens[i + 1].lower;
    const std::string& b = tokens[i + 2].lower;
    if ((a == "each" && b == "other") || (a == "one" && b == "another")) return true;
  }
  return false;
}

bool is_direction_word(std::string_view word) { return listed(kDirectionWords, word); }

bool other_way(std::span<const QuestionToken> tokens, std::size_t i) {
  return tokens[i].lower == "other" && i + 1 < tokens.size() && tokens[i + 1].lower == "way";
}

struct Heading {
  const Compass* compass = nullptr;
  bool against = false;
  bool unread = false;  // a direction word this reading does not read ("away", "backwards")
};

// The positive direction a question names: "take right as positive", "(east is positive)",
// "take glider 1 direction as positive", "the incoming direction as positive". `spans` holds its
// tokens.
struct Convention {
  bool named = false;
  const Compass* compass = nullptr;  // "right as positive"
  bool first_body = false;           // "the incoming direction", "glider 1 direction", "A's direction"
  TokenRange spans;
};

constexpr std::array<std::string_view, 8> kConventionOpeners = {"take", "taking", "with", "choose", "choosing", "define", "call", "let"};
constexpr std::array<std::string_view, 5> kFirstBodyWords = {"incoming", "initial", "first", "original", "its"};
constexpr std::size_t kConventionReachBack = 7;

Convention positive_direction(std::span<const QuestionToken> tokens) {
  Convention out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word || (tokens[i].lower != "positive" && tokens[i].lower != "negative")) continue;
    out.named = true;
    if (tokens[i].lower == "negative") return out;
    std::size_t start = i;
    bool several = false;
    for (std::size_t back = 1; back <= kConventionReachBack && back <= i; ++back) {
      const QuestionToken& t = tokens[i - back];
      if (ends_sentence(t) || (t.kind == TokenKind::Symbol && (t.text == "(" || t.text == ","))) break;
      start = i - back;
      if (t.kind == TokenKind::Word && listed(kConventionOpeners, t.lower)) break;
      if (const Compass* c = t.kind == TokenKind::Word ? compass_of(t.lower) : nullptr) {
        several = several || (out.compass != nullptr && out.compass != c);
        out.compass = c;
      }
      if ((t.kind == TokenKind::Word && listed(kFirstBodyWords, t.lower)) || (t.kind == TokenKind::Number && t.text == "1") ||
          (t.kind == TokenKind::Word && (t.text == "A" || t.text == "A's"))) {
        out.first_body = true;
      }
    }
    if (several || (out.compass != nullptr && out.first_body)) return Convention{true, nullptr, false, {}};
    out.spans = {start, i + 1};
    return out;
  }
  return out;
}

bool in_range(TokenRange range, std::size_t i) { return i >= range.start && i < range.end; }

// The direction words around the speed at `at`: from the value before it to the one after it in
// its sentence, before the asked clause and outside the named convention.
Heading heading_of(std::span<const QuestionToken> tokens, std::span<const Placed> places, std::size_t at, std::size_t clause_start,
                   TokenRange convention) {
  Heading out;
  const std::size_t from = at > 0 ? places[at - 1].position + 1 : 0;
  const std::size_t to = std::min(at + 1 < places.size() ? places[at + 1].position : tokens.size(), clause_start);
  std::size_t begin = places[at].position;
  while (begin > from && !ends_sentence(tokens[begin - 1])) --begin;
  std::size_t end = places[at].position + 1;
  while (end < to && !ends_sentence(tokens[end])) ++end;
  for (std::size_t i = begin; i < end; ++i) {
    if (i == places[at].position || in_range(convention, i) || tokens[i].kind != TokenKind::Word) continue;
    const std::string& w = tokens[i].lower;
    if (other_way(tokens, i) || listed(kAgainstWords, w)) {
      out.against = true;
    } else if (const Compass* c = compass_of(w)) {
      out.unread = out.unread || (out.compass != nullptr && out.compass != c);
      out.compass = c;
    } else if (is_direction_word(w) && w != "direction") {
      out.unread = true;
    }
  }
  return out;
}

// Direction words before the asked clause, outside the named convention.
bool any_direction_words(std::span<const QuestionToken> tokens, std::size_t clause_start, TokenRange convention) {
  for (std::size_t i = 0; i < clause_start && i < tokens.size(); ++i) {
    if (in_range(convention, i) || tokens[i].kind != TokenKind::Word) continue;
    const std::string& w = tokens[i].lower;
    if (w == "direction" && i > 0 && tokens[i - 1].lower == "same") continue;
    if (is_direction_word(w) || listed(kAgainstWords, w) || other_way(tokens, i)) return true;
  }
  return false;
}

// Two speeds, one told by the compass and the other sent against it: "A moves east at 3 m/s;
// B comes the other way at 2 m/s".
std::optional<std::vector<int>> senses_from_one_compass(const Heading& a, const Heading& b, const Convention& convention) {
  const Heading& told = a.compass != nullptr ? a : b;
  const Heading& other = a.compass != nullptr ? b : a;
  if (!other.against || told.against) return std::nullopt;
  int told_sense = told.compass->sense;
  if (convention.compass != nullptr) {
    if (convention.compass->axis != told.compass->axis) return std::nullopt;
    told_sense *= convention.compass->sense;
  } else if (convention.first_body) {
    if (a.compass == nullptr) return std::nullopt;
    told_sense = 1;
  } else if (told_sense < 0) {
    return std::nullopt;
  }
  std::vector<int> senses(2, told_sense);
  senses[a.compass != nullptr ? 1 : 0] = -told_sense;
  return senses;
}

// The senses of the speeds in their order of mention; none where the words leave one open.
// Unnamed, the positive direction is the first body's where it moves right, east or north, or
// where no compass is written.
std::optional<std::vector<int>> speed_senses(std::span<const Heading> headings, const Convention& convention) {
  if (convention.named && convention.compass == nullptr && !convention.first_body) return std::nullopt;
  if (std::any_of(headings.begin(), headings.end(), [](const Heading& h) { return h.unread; })) return std::nullopt;
  const Compass* reference = convention.compass;
  if (headings.size() == 1) {
    // The one moving body: its direction is positive unless the question names one.
    if (reference == nullptr) return std::vector<int>{1};
    if (headings[0].compass == nullptr || headings[0].compass->axis != reference->axis) return std::nullopt;
    return std::vector<int>{headings[0].compass->sense * reference->sense};
  }
  const Heading& a = headings[0];
  const Heading& b = headings[1];
  if (a.compass != nullptr && b.compass != nullptr) {
    if (a.compass->axis != b.compass->axis) return std::nullopt;
    if (convention.first_body) return std::vector<int>{1, a.compass->sense * b.compass->sense};
    if (reference == nullptr) {
      if (a.compass->sense < 0) return std::nullopt;
      reference = a.compass;
    }
    if (reference->axis != a.compass->axis) return std::nullopt;
    return std::vector<int>{a.compass->sense * reference->sense, b.compass->sense * reference->sense};
  }
  if (a.compass != nullptr || b.compass != nullptr) return senses_from_one_compass(a, b, convention);
  // No compass: the second body against the first ("coming the other way", "towards each other").
  if (reference != nullptr || (a.against && !b.against)) return std::nullopt;
  return std::vector<int>{1, b.against ? -1 : 1};
}

// The nouns a body is named by where its mass is stated: "a neutron (mass 1.009 u)", "a nucleus of
// mass 12 u", "a 1000 kg van". Words that every body shares in a story ("mass", "moving") are no
// names.
constexpr std::size_t kNounsBefore = 2;
constexpr std::size_t kNounsAfter = 2;
constexpr std::size_t kNounReach = 5;  // tokens looked back: "a gold nucleus (mass 197 u)"
constexpr std::array<std::string_view, 8> kNoNames = {"mass", "moving", "travelling", "traveling", "initially", "body", "object", "particle"};

bool names_body(const QuestionToken& t) {
  return t.kind == TokenKind::Word && !is_stop_word(t.lower) && !listed(kNoNames, t.lower) && !listed(kDirectionWords, t.lower);
}

// "the object ball", "the target body": a shared word that stands before a name is part of it.
bool names_body_at(std::span<const QuestionToken> tokens, std::size_t i) {
  if (names_body(tokens[i])) return true;
  const QuestionToken& t = tokens[i];
  return t.kind == TokenKind::Word && listed(kNoNames, t.lower) && t.lower != "mass" && i + 1 < tokens.size() &&
         names_body(tokens[i + 1]);
}

std::vector<std::string> nouns_at(std::span<const QuestionToken> tokens, std::size_t position) {
  std::vector<std::string> out;
  for (std::size_t back = 1; back <= kNounReach && back <= position && out.size() < kNounsBefore; ++back) {
    const QuestionToken& t = tokens[position - back];
    if (t.kind == TokenKind::Symbol && t.text == "(") continue;
    if (t.kind != TokenKind::Word) break;
    // Past "a", "the", "of" and "mass" only: "with a 1 kg cart" names no body by "with".
    const bool passes = t.lower == "a" || t.lower == "an" || t.lower == "the" || t.lower == "of" || t.lower == "mass";
    if (is_stop_word(t.lower) && !passes) break;
    if (names_body(t)) out.push_back(normalize_word(t.lower));
  }
  std::size_t after = position + 1;
  if (std::optional<StatedUnit> unit = unit_words(tokens, position)) after += unit->token_count;
  for (std::size_t i = after; i < tokens.size() && i < after + kNounsAfter && tokens[i].kind == TokenKind::Word; ++i) {
    if (names_body_at(tokens, i)) out.push_back(normalize_word(tokens[i].lower));
  }
  return out;
}

// "What speed does the carbon nucleus have after?": a noun of the asked clause that names one body
// only.
std::optional<std::size_t> body_named_by_noun(std::span<const QuestionToken> tokens, TokenRange clause,
                                              const std::array<std::vector<std::string>, 2>& nouns) {
  std::optional<std::size_t> found;
  for (std::size_t i = clause.start; i < clause.end && i < tokens.size(); ++i) {
    if (!names_body_at(tokens, i)) continue;
    const std::string word = normalize_word(without_owner(tokens[i].lower));
    const bool in_first = std::find(nouns[0].begin(), nouns[0].end(), word) != nouns[0].end();
    const bool in_second = std::find(nouns[1].begin(), nouns[1].end(), word) != nouns[1].end();
    if (in_first == in_second) continue;
    const std::size_t body = in_first ? 0 : 1;
    if (found && *found != body) return std::nullopt;
    found = body;
  }
  return found;
}

// "the heavier puck", "the lighter ball": of two bodies of different masses, the one the asked
// clause names by its weight.
std::optional<std::size_t> body_named_by_weight(std::span<const QuestionToken> tokens, TokenRange clause, const StatedValue& a,
                                                const StatedValue& b) {
  std::optional<bool> heavier;
  for (std::size_t i = clause.start; i < clause.end && i < tokens.size(); ++i) {
    const std::string& w = tokens[i].lower;
    const bool massive = w == "massive" && i > 0 && (tokens[i - 1].lower == "more" || tokens[i - 1].lower == "less");
    if (w != "heavier" && w != "lighter" && !massive) continue;
    const bool heavy = w == "heavier" || (massive && tokens[i - 1].lower == "more");
    if (heavier && *heavier != heavy) return std::nullopt;
    heavier = heavy;
  }
  const std::optional<double> x = stated_si(a), y = stated_si(b);
  if (!heavier || !x || !y || *x == *y) return std::nullopt;
  return (*x > *y) == *heavier ? 0 : 1;
}

constexpr std::array<std::string_view, 6> kAfterWords = {"after", "afterwards", "afterward", "final", "finally", "later"};
// "How fast does the pin move off?", "the speed it leaves with", "does the ball rebound": verbs of
// a body leaving the collision speak of the moment after it.
constexpr std::array<std::string_view, 12> kLeavingWords = {"off",    "away",   "rebound",  "rebounds", "recoil",  "recoils",
                                                            "leave",  "leaves", "acquire",  "acquires", "emerges", "knocked"};

bool said_after(std::span<const QuestionToken> tokens, TokenRange clause) {
  bool after = false;
  for (std::size_t i = clause.start; i < clause.end && i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Word) continue;
    const std::string& w = tokens[i].lower;
    if (w == "before") return false;
    const bool ends_up = (w == "end" || w == "ends") && i + 1 < tokens.size() && tokens[i + 1].lower == "up";
    if (listed(kAfterWords, w) || listed(kLeavingWords, w) || ends_up) after = true;
  }
  return after;
}

bool asks_how_fast(std::span<const QuestionToken> tokens, TokenRange clause) {
  for (std::size_t i = clause.start; i + 1 < clause.end && i + 1 < tokens.size(); ++i) {
    if (tokens[i].lower == "how" && tokens[i + 1].lower == "fast") return true;
  }
  return false;
}

// "velocity" or "speed" as the asked clause says it; "how fast" asks a speed.
std::string speed_word(std::span<const QuestionToken> tokens, TokenRange clause) {
  for (std::size_t i = clause.start; i < clause.end && i < tokens.size(); ++i) {
    if (tokens[i].lower == "velocity" || tokens[i].lower == "speed") return tokens[i].lower;
  }
  return asks_how_fast(tokens, clause) ? "speed" : std::string();
}

// Words that name a body by the part it plays: the one that moves in and the one it strikes.
struct BodyWord {
  std::string_view word;
  std::string_view body;
};
constexpr std::array<BodyWord, 13> kBodyWords = {
    BodyWord{"first", "first"},     BodyWord{"incoming", "first"}, BodyWord{"striking", "first"},
    BodyWord{"moving", "first"},    BodyWord{"second", "second"},  BodyWord{"struck", "second"},
    BodyWord{"target", "second"},   BodyWord{"stationary", "second"}, BodyWord{"resting", "second"},
    BodyWord{"other", "second"},    BodyWord{"hit", "second"},     BodyWord{"parked", "second"},
    BodyWord{"motionless", "second"}};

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
  if (lower == "m1" || lower == "m_1" || lower == "m\u2081") return "first";
  if (lower == "m2" || lower == "m_2" || lower == "m\u2082") return "second";
  return {};
}

std::string body_of_number(const QuestionToken& t) {
  if (t.kind != TokenKind::Number) return {};
  if (t.text == "1") return "first";
  if (t.text == "2") return "second";
  return {};
}

}  // namespace

bool asked_after_collision(std::span<const QuestionToken> tokens) { return said_after(tokens, question_verb(tokens)); }

bool asked_before_collision(std::span<const QuestionToken> tokens) {
  constexpr std::array<std::string_view, 6> kBeforeWords = {"before", "initial", "initially", "original", "originally", "incoming"};
  const TokenRange clause = question_verb(tokens);
  for (std::size_t i = clause.start; i < clause.end && i < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::Word && listed(kBeforeWords, tokens[i].lower)) return true;
  }
  return false;
}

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
    // "the first cart's velocity": a body noun, its owner's "'s" aside.
    const bool noun_follows = i + 1 < end && tokens[i + 1].kind == TokenKind::Word && listed(kBodyNouns, without_owner(tokens[i + 1].lower));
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
  const Convention convention = positive_direction(tokens);
  if (any_direction_words(tokens, clause.start, convention.spans)) {
    std::vector<Heading> headings;
    for (std::size_t s : speeds) headings.push_back(heading_of(tokens, places, s, clause.start, convention.spans));
    if (headings.size() == 2 && towards_each_other(tokens, clause.start)) headings[1].against = true;
    const std::optional<std::vector<int>> senses = speed_senses(headings, convention);
    if (!senses) {
      out.directions_unread = true;
      return out;
    }
    out.reversed.assign(values.size(), false);
    for (std::size_t k = 0; k < speeds.size(); ++k) {
      // A sign written beside words that give the direction: which one holds is not read.
      const char sign = values[speeds[k]].text.empty() ? ' ' : values[speeds[k]].text.front();
      if (sign == '-' || sign == '+') {
        out.directions_unread = true;
        return out;
      }
      out.reversed[speeds[k]] = (*senses)[k] < 0;
    }
  }

  std::size_t first = 0;
  const std::array<std::string, 2> letters = {letter_before(tokens, places[masses[0]].position),
                                              letter_before(tokens, places[masses[1]].position)};
  const bool lettered = letters[0] != letters[1] && !letters[0].empty() && !letters[1].empty();
  if (speeds.size() == 1) {
    // The moving body strikes the one at rest.
    if (!said_at_rest(words)) return std::nullopt;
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
  out.asks_size = out.asked_word == "speed" && asks_how_fast(tokens, clause);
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
  if (named.empty()) {
    const std::array<std::vector<std::string>, 2> nouns = {nouns_at(tokens, places[masses[0]].position),
                                                           nouns_at(tokens, places[masses[1]].position)};
    if (std::optional<std::size_t> k = body_named_by_noun(tokens, clause, nouns)) named.push_back(*k);
  }
  if (named.empty()) {
    if (std::optional<std::size_t> k = body_named_by_weight(tokens, clause, values[masses[0]], values[masses[1]])) named.push_back(*k);
  }
  if (named.size() == 1) out.asked = named.front() == first ? "first" : "second";
  return out;
}

}  // namespace velk
