// Stated values.
//
//   scan        numbers with their units, bracketed groups counted
//   context     the weighted words around a value, and their score against a word set
//   placement   assign_values: one value per slot, only without a rival within the margin
#include "ask/question_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "ask/index.h"
#include "ask/values.h"
#include "ask/words.h"
#include "velk/decimal.h"
#include "velk/num.h"
#include "velk/text.h"
#include "velk/units.h"

namespace velk {
namespace {

constexpr std::size_t kWordsBefore = 6;
constexpr std::size_t kWordsAfter = 3;
constexpr std::size_t kMeasureNounLimit = 3;

// Where a walk for context words stops.
bool ends_context(const QuestionToken& t) {
  switch (t.kind) {
    case TokenKind::Number:
    case TokenKind::Group:
      return true;
    case TokenKind::Word: {
      // "15 N of kinetic friction when the normal force is 60 N", "placed so that its image
      // forms 1.0 m behind": a clause of its own.
      const std::string_view w = t.lower;  // compared by length first
      return w == "and" || w == "when" || w == "while" || w == "so";
    }
    case TokenKind::Symbol:
      return !t.text.empty() && std::string_view(".?!;,").find(t.text) != std::string_view::npos;
  }
  return true;
}

// Nearer words count more; the word right after a value ("3 kg slides") most of all.
float before_weight(std::size_t nth) { return nth < 2 ? 1.0f : 0.8f; }
float after_weight(std::size_t nth) { return nth == 0 ? 1.5f : 0.5f; }

void add_context_words(std::vector<ContextWord>& out, const QuestionToken& token, float weight) {
  std::string_view rest = token.lower;
  std::string spelled;
  while (true) {
    const std::size_t dash = rest.find('-');
    // Most words have no apostrophe, and are read as they are.
    std::string_view piece = rest.substr(0, dash);
    if (piece.find('\'') != std::string_view::npos) piece = spelled = without_apostrophes(piece);
    std::string word = normalize_word(piece);
    if (!word.empty() && !is_stop_word(word)) out.push_back(ContextWord{std::move(word), weight});
    if (dash == std::string_view::npos) return;
    rest.remove_prefix(dash + 1);
  }
}

bool usable(float score) { return !std::isnan(score); }

// "does 2.0 kJ work from 9.0 kJ heat": the nouns of an energy that name it without an "of".
constexpr std::array<std::string_view, 3> kBareEnergyNouns = {"work", "heat", "energy"};

// The measure noun after the value whose number stands at `number`: "1000 J of work",
// "2 kg of cold water", "2.0 kJ work". [start, end) of its words; empty without "of" right after
// the unit, or an energy's bare noun.
TokenRange measure_noun(std::span<const QuestionToken> tokens, std::size_t number) {
  const std::optional<StatedUnit> unit = unit_words(tokens, number);
  const std::size_t of = number + 1 + (unit ? unit->token_count : 0);
  static const Dimension energy = parse_unit("J").value().dimension;
  if (unit && of < tokens.size() && tokens[of].kind == TokenKind::Word && listed(kBareEnergyNouns, tokens[of].lower) &&
      unit->unit.dimension == energy) {
    return {of, of + 1};
  }
  if (!unit || of + 1 >= tokens.size() || tokens[of].kind != TokenKind::Word || tokens[of].lower != "of") return {of, of};
  std::size_t end = of + 1;
  while (end < tokens.size() && end - of <= kMeasureNounLimit && tokens[end].kind == TokenKind::Word &&
         !is_stop_word(tokens[end].lower)) {
    ++end;
  }
  return {of + 1, end};
}

// Where the words before the value at `index` begin: after an earlier value of the same clause
// and its measure noun ("250 J of work to extract 1000 J": "work" names the 250 J only).
std::size_t context_start(std::span<const QuestionToken> tokens, std::size_t index) {
  for (std::size_t earlier = index; earlier-- > 0;) {
    if (tokens[earlier].kind == TokenKind::Number) {
      const TokenRange noun = measure_noun(tokens, earlier);
      return noun.end > noun.start && noun.end <= index ? noun.end : 0;
    }
    if (ends_context(tokens[earlier])) return 0;
  }
  return 0;
}

bool is_word(std::span<const QuestionToken> tokens, std::size_t i, std::string_view word) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Word && tokens[i].lower == word;
}

bool is_diameter_word(std::span<const QuestionToken> tokens, std::size_t i) {
  return is_word(tokens, i, "diameter") || is_word(tokens, i, "diameters");
}

// Words between "diameter" and its number: "of diameter 10 cm", "has a diameter of 0.6 m",
// "its diameter is 20 cm", "whose diameter measures 20 cm", "diameter = 4 cm".
constexpr std::array<std::string_view, 7> kDiameterLinks = {"of", "is", "was", "measures", "=", ":", "about"};
constexpr std::size_t kDiameterLinkLimit = 2;
constexpr std::size_t kDiameterUnitTokens = 9;

bool has_unit(std::span<const QuestionToken> tokens, std::size_t number) {
  const std::optional<StatedUnit> unit = unit_words(tokens, number);
  if (!unit) return false;
  Dimension length;
  length.exponents[kLength] = Rational{1, 1};
  return unit->unit.dimension == length;
}

// The number a diameter word names: after it ("of diameter 10 cm"), or right before it with its
// unit ("a 22 cm diameter ball", "4 mm in diameter"). Only a length.
std::optional<std::size_t> diameter_number(std::span<const QuestionToken> tokens, std::size_t word) {
  for (std::size_t i = word + 1, links = 0; i < tokens.size() && links <= kDiameterLinkLimit; ++i, ++links) {
    if (tokens[i].kind == TokenKind::Number) {
      if (has_unit(tokens, i)) return i;
      break;
    }
    if (std::find(kDiameterLinks.begin(), kDiameterLinks.end(), tokens[i].lower) == kDiameterLinks.end()) break;
  }
  const std::size_t end = word > 0 && is_word(tokens, word - 1, "in") ? word - 1 : word;
  for (std::size_t n = end; n-- > 0 && end - n <= kDiameterUnitTokens + 1;) {
    if (tokens[n].kind != TokenKind::Number) continue;
    const std::optional<StatedUnit> unit = unit_words(tokens, n);
    if (unit && n + 1 + unit->token_count == end && has_unit(tokens, n)) return n;
    break;
  }
  return std::nullopt;
}

// A wire's diameter gives its cross-section, which no radius slot takes: "a copper wire of
// diameter 0.5 mm", "the diameter of the wire". A loop or coil of wire has its own diameter.
constexpr std::array<std::string_view, 2> kSectionWords = {"wire", "wires"};
constexpr std::array<std::string_view, 6> kLoopWords = {"loop", "loops", "coil", "coils", "ring", "circular"};
// Words between "of" and "wire" in "a loop of thin copper wire".
constexpr std::size_t kWireAdjectiveLimit = 2;

bool names_wire_section(std::span<const QuestionToken> tokens, std::size_t word) {
  const std::size_t from = word >= 4 ? word - 4 : 0;
  const std::size_t to = std::min(tokens.size(), word + 4);
  auto is_listed = [&](auto const& list, std::size_t i) {
    return tokens[i].kind == TokenKind::Word && std::find(list.begin(), list.end(), tokens[i].lower) != list.end();
  };
  auto near = [&](auto const& list) {
    for (std::size_t i = from; i < to; ++i) {
      if (is_listed(list, i)) return true;
    }
    return false;
  };
  // "a circular loop of wire 6.0 cm in diameter", "a loop of thin copper wire with a diameter of
  // 10 cm": the wire the loop is made of.
  for (std::size_t i = from; i < to; ++i) {
    if (!is_listed(kSectionWords, i)) continue;
    for (std::size_t of = i; of-- > 1 && i - of <= kWireAdjectiveLimit + 1;) {
      if (is_word(tokens, of, "of")) {
        if (is_listed(kLoopWords, of - 1)) return false;
        break;
      }
      if (tokens[of].kind != TokenKind::Word) break;
    }
  }
  return near(kSectionWords) && !near(kLoopWords);
}

// Numbers that count or label, not quantities: "(4 marks)", "worksheet #4", "Problem 2.", "run 3",
// "Body 1: m1 = 4 kg".
constexpr std::array<std::string_view, 4> kMarkWords = {"marks", "mark", "pts", "points"};
constexpr std::array<std::string_view, 12> kNumberingWords = {"question", "problem", "exercise", "example",
                                                              "worksheet", "q",       "chapter",  "section",
                                                              "task",      "run",     "trial",    "experiment"};

bool is_symbol(std::span<const QuestionToken> tokens, std::size_t i, std::string_view text) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Symbol && tokens[i].text == text;
}

bool listed_word(std::span<const std::string_view> list, std::span<const QuestionToken> tokens, std::size_t i) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Word &&
         std::find(list.begin(), list.end(), tokens[i].lower) != list.end();
}

constexpr std::array<std::string_view, 10> kBodyNouns = {"body",  "ball",   "cart",   "block",  "object",
                                                         "puck",  "sphere", "glider", "trolley", "particle"};

bool labels_or_counts(std::span<const QuestionToken> tokens, std::size_t i) {
  if (listed_word(kMarkWords, tokens, i + 1)) return true;
  if (i == 0) return false;
  if (is_symbol(tokens, i - 1, "#") || listed_word(kNumberingWords, tokens, i - 1)) return true;
  // "body 2 = 10 kg", "the velocity of ball 2": a number that tells bodies apart.
  if (listed_word(kBodyNouns, tokens, i - 1)) return true;
  // "carbon-12", "U-235": a number joined to a name by a hyphen names an isotope or a model.
  if (i >= 2 && !tokens[i].after_space && is_symbol(tokens, i - 1, "-") && !tokens[i - 1].after_space &&
      tokens[i - 2].kind == TokenKind::Word) {
    return true;
  }
  // "Body 1:" names what follows; "2:1" is a ratio.
  const bool named = tokens[i - 1].kind == TokenKind::Word && !is_symbol(tokens, i - 2, "=");
  return named && is_symbol(tokens, i + 1, ":") && (i + 2 >= tokens.size() || tokens[i + 2].kind != TokenKind::Number);
}

// "3 kg heavier than", "2 m/s more than": the words after a value that compare it with another.
bool compares(std::span<const QuestionToken> tokens, std::size_t after) {
  const auto word_at = [&](std::size_t k, std::string_view w) { return k < tokens.size() && tokens[k].kind == TokenKind::Word && tokens[k].lower == w; };
  if (after >= tokens.size() || tokens[after].kind != TokenKind::Word) return false;
  return word_at(after + 1, "than") || word_at(after + 2, "than");
}

// "falls by 2 A", "increases its speed by 5 m/s": the value after "by" that a verb of change
// opens, a few words before, is the size of the change.
constexpr std::array<std::string_view, 36> kChangeByVerbs = {
    "falls",    "fell",      "drops",     "dropped",   "decreases", "decreased", "decays",    "decayed",
    "rises",    "rose",      "increases", "increased", "grows",     "grew",      "changes",   "changed",
    "reduced",  "raised",    "lengthens", "lengthened", "expands",  "expanded",  "shrinks",   "shrank",
    "shortens", "shortened", "contracts", "contracted", "drop",     "increase",  "extends",   "extended",
    "stretches", "stretched", "elongates", "elongated"};
constexpr std::size_t kChangeByWordLimit = 3;

bool changed_by(std::span<const QuestionToken> tokens, std::size_t number) {
  if (!is_word(tokens, number - 1, "by")) return false;
  for (std::size_t k = number - 1, words = 0; k-- > 0 && words < kChangeByWordLimit; ++words) {
    if (tokens[k].kind != TokenKind::Word) return false;
    if (listed_word(kChangeByVerbs, tokens, k)) return true;
  }
  return false;
}

// "gets 2.3 mm longer when heated", "ends up 15 K warmer": a comparative right after the value, with
// no "than" after it, gives the size of a change.
constexpr std::array<std::string_view, 18> kGrowthComparatives = {
    "longer", "shorter", "wider",  "narrower", "higher",  "lower",   "hotter",  "warmer",  "cooler",
    "colder", "faster",  "slower", "heavier",  "lighter", "bigger",  "smaller", "larger",  "deeper"};

bool grows_by(std::span<const QuestionToken> tokens, std::size_t after) {
  const auto word_at = [&](std::size_t k, std::string_view w) { return k < tokens.size() && tokens[k].kind == TokenKind::Word && tokens[k].lower == w; };
  return listed_word(kGrowthComparatives, tokens, after) && !word_at(after + 1, "than") && !word_at(after + 2, "than");
}

// "(rho 850)", "alpha 2.3e-5": a bare number right after a symbol spelled as its Greek letter's
// name is that symbol's value, as if written with "=". Not an angle or a wavelength, which people
// write bare in degrees or nanometres.
constexpr std::array<std::string_view, 10> kSpelledSymbols = {"alpha", "beta", "gamma", "rho", "mu",
                                                              "sigma", "omega", "eta",  "tau", "epsilon"};

bool spelled_symbol_before(std::span<const QuestionToken> tokens, std::size_t number) {
  return number > 0 && listed_word(kSpelledSymbols, tokens, number - 1);
}

// "plates 5 cm × 8 cm", "a base 0.5 m by 0.4 m", "a channel 0.5 m wide and 0.2 m deep": two
// lengths that give the sides of one rectangle. `after` is the token after the first one's unit.
constexpr std::array<std::string_view, 3> kTimesWords = {"x", "by", "times"};
constexpr std::array<std::string_view, 7> kSideWords = {"wide", "long", "deep", "high", "tall", "across", "broad"};
constexpr std::array<std::string_view, 2> kSideJoins = {"and", "by"};

bool is_length(const std::optional<StatedUnit>& unit) {
  Dimension length;
  length.exponents[kLength] = Rational{1, 1};
  return unit && unit->unit.dimension == length;
}

bool sides_of_rectangle(std::span<const QuestionToken> tokens, std::size_t after) {
  if (after >= tokens.size()) return false;
  const auto length_at = [&](std::size_t k) { return k < tokens.size() && tokens[k].kind == TokenKind::Number && is_length(unit_words(tokens, k)); };
  if (is_symbol(tokens, after, "*") || listed_word(kTimesWords, tokens, after)) return length_at(after + 1);
  if (!listed_word(kSideWords, tokens, after)) return false;
  std::size_t next = after + 1;
  if (is_symbol(tokens, next, ",") || listed_word(kSideJoins, tokens, next)) ++next;
  if (!length_at(next)) return false;
  const std::size_t end = next + 1 + unit_words(tokens, next)->token_count;
  return listed_word(kSideWords, tokens, end);
}

// "10 cm on a side", "20 cm on each side", "10 cm square", "of side 10 cm", "side length = 4 cm":
// the length of a square's side. `number` is the value's number, `after` the token after its unit.
constexpr std::array<std::string_view, 4> kSideNouns = {"side", "sides", "edge", "edges"};
constexpr std::array<std::string_view, 3> kSideCounts = {"a", "each", "one"};
constexpr std::array<std::string_view, 5> kSideLinks = {"of", "is", "=", ":", "length"};

bool names_side(std::span<const QuestionToken> tokens, std::size_t number, std::size_t after) {
  std::size_t k = after;
  if (is_word(tokens, k, "on")) {
    ++k;
    if (listed_word(kSideCounts, tokens, k)) ++k;
    return listed_word(kSideNouns, tokens, k);
  }
  if (listed_word(kSideNouns, tokens, k) || is_word(tokens, k, "square")) return true;
  for (std::size_t j = number, links = 0; j-- > 0 && links <= 2; ++links) {
    if (listed_word(kSideNouns, tokens, j)) return true;
    const bool link = (tokens[j].kind == TokenKind::Word || tokens[j].kind == TokenKind::Symbol) &&
                      std::find(kSideLinks.begin(), kSideLinks.end(), tokens[j].lower) != kSideLinks.end();
    if (!link) return false;
  }
  return false;
}

// "from 2 to 8 m/s", "between 20 and 80 °C": a bare number before the one that ends a range has
// its unit.
std::optional<StatedUnit> range_unit(std::span<const QuestionToken> tokens, std::size_t i) {
  if (i == 0 || i + 2 >= tokens.size() || tokens[i + 2].kind != TokenKind::Number) return std::nullopt;
  const bool from_to = listed_word(std::array<std::string_view, 1>{"from"}, tokens, i - 1) && listed_word(kRangeEnds, tokens, i + 1);
  const bool between = listed_word(std::array<std::string_view, 1>{"between"}, tokens, i - 1) &&
                       listed_word(std::array<std::string_view, 1>{"and"}, tokens, i + 1);
  if (!from_to && !between) return std::nullopt;
  return unit_words(tokens, i + 2);
}

// "between 20 and 80", "between reservoirs at 500 K and ...": "between" within `reach` words
// before the number, with no number or mark between. A number written as a word ("between two
// reservoirs") counts as a word.
bool between_before(std::span<const QuestionToken> tokens, std::size_t i, std::size_t reach) {
  for (std::size_t j = i, words = 0; j-- > 0 && words < reach; ++words) {
    const QuestionToken& t = tokens[j];
    const bool spelled = t.kind == TokenKind::Number && !t.text.empty() && is_ascii_letter(t.text.front());
    if (t.kind != TokenKind::Word && !spelled) return false;
    if (t.lower == "between") return true;
  }
  return false;
}

constexpr std::size_t kBetweenWordLimit = 3;

// "[3 marks]": a bracket that only counts marks.
bool is_mark_group(const QuestionToken& t) {
  return std::any_of(kMarkWords.begin(), kMarkWords.end(), [&](std::string_view word) {
    const std::string_view text = t.lower;
    return text.size() > word.size() + 1 && text.substr(text.size() - word.size() - 1, word.size()) == word;
  });
}

}  // namespace

constexpr std::array<std::string_view, 3> kRangeLinks = {"to", "until", "till"};
constexpr std::size_t kRangeLinkWords = 4;

std::optional<std::size_t> range_link(std::span<const QuestionToken> tokens, std::size_t number) {
  for (std::size_t k = number, words = 0; k-- > 0 && words < kRangeLinkWords;) {
    const QuestionToken& t = tokens[k];
    if (t.kind == TokenKind::Number || t.kind == TokenKind::Group) return std::nullopt;
    if (t.kind == TokenKind::Symbol) {
      if (std::string_view(".?!;,").find(t.text) != std::string_view::npos) return std::nullopt;
      continue;
    }
    ++words;
    // "to go from 0 to 100 km/h": the value after "from" starts a range.
    if (is_word(tokens, k, "from") || is_word(tokens, k, "between")) return std::nullopt;
    if (listed_word(kRangeLinks, tokens, k)) return k;
  }
  return std::nullopt;
}

std::optional<StatedUnit> value_unit(std::span<const QuestionToken> tokens, std::size_t i) {
  if (std::optional<StatedUnit> unit = unit_words(tokens, i)) return unit;
  return range_unit(tokens, i);
}

bool is_label_number(std::span<const QuestionToken> tokens, std::size_t i) {
  return tokens[i].kind == TokenKind::Number && !unit_words(tokens, i) && labels_or_counts(tokens, i);
}

bool ends_range(std::string_view word) { return listed(kRangeEnds, word); }

std::vector<QuestionToken> with_range_end_units(std::vector<QuestionToken> tokens) {
  for (std::size_t i = 1; i + 1 < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Number || tokens[i - 1].lower != "from" || i + 2 >= tokens.size()) continue;
    const std::optional<StatedUnit> unit = unit_words(tokens, i);
    if (!unit) continue;
    const std::size_t to = i + 1 + unit->token_count, end = to + 1;
    if (end >= tokens.size() || tokens[to].kind != TokenKind::Word || !ends_range(tokens[to].lower)) continue;
    QuestionToken& last = tokens[end];
    const bool zero_word = last.lower == "zero";
    const bool bare = last.kind == TokenKind::Number && !(end + 1 < tokens.size() && tokens[end + 1].text == "^") &&
                      !unit_words(tokens, end);
    if (!zero_word && !bare) continue;
    if (zero_word) {
      last.kind = TokenKind::Number;
      last.value = 0.0;
      last.text = last.lower = "0";
    }
    const std::vector<QuestionToken> unit_tokens(tokens.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                                 tokens.begin() + static_cast<std::ptrdiff_t>(to));
    tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(end + 1), unit_tokens.begin(), unit_tokens.end());
    i = end + unit_tokens.size();
  }
  return tokens;
}

std::vector<QuestionToken> with_radii(std::vector<QuestionToken> tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!is_diameter_word(tokens, i) || names_wire_section(tokens, i)) continue;
    const std::optional<std::size_t> n = diameter_number(tokens, i);
    if (!n) continue;
    QuestionToken& number = tokens[*n];
    number.value /= 2.0;
    number.text = number.lower = float_repr(number.value);
    tokens[i].text = tokens[i].lower = "radius";
  }
  return tokens;
}

namespace {

constexpr std::size_t kBetweenPairWordLimit = 4;

// The words right before the number at `i`, across an "=" or ":", up to a few.
constexpr std::size_t kLeadWordLimit = 6;

std::vector<std::string> lead_words(std::span<const QuestionToken> tokens, std::size_t i) {
  std::vector<std::string> lead;
  for (std::size_t j = i; j-- > 0 && lead.size() < kLeadWordLimit;) {
    if (tokens[j].kind == TokenKind::Word) {
      lead.push_back(tokens[j].lower);
    } else if (!is_symbol(tokens, j, "=") && !is_symbol(tokens, j, ":")) {
      break;
    }
  }
  std::reverse(lead.begin(), lead.end());
  return lead;
}

// The phases of water that end a range, with the words that name them and their temperature.
struct WaterPhase {
  std::array<std::string_view, 4> words;
  std::array<std::string_view, 2> substances;  // one of them must be named
  double celsius;
};
constexpr std::array<WaterPhase, 2> kWaterPhases = {
    WaterPhase{{"boiling", "boil", "boils", "boiled"}, {"water", "water"}, 100.0},
    WaterPhase{{"freezing", "freezes", "melting", "melts"}, {"water", "ice"}, 0.0}};
constexpr std::array<std::string_view, 4> kPhaseFillers = {"the", "its", "it", "a"};

bool is_temperature(std::span<const QuestionToken> tokens, std::size_t k) {
  if (tokens[k].kind != TokenKind::Number) return false;
  const std::optional<StatedUnit> unit = unit_words(tokens, k);
  Dimension temperature;
  temperature.exponents[kTemperature] = Rational{1, 1};
  return unit && unit->unit.dimension == temperature;
}

// The phase whose words run from `at` ("boiling point", "the boil", "it freezes"), and where they end.
std::optional<std::pair<const WaterPhase*, std::size_t>> phase_at(std::span<const QuestionToken> tokens, std::size_t at) {
  std::size_t k = at;
  while (k < tokens.size() && listed_word(kPhaseFillers, tokens, k)) ++k;
  for (const WaterPhase& phase : kWaterPhases) {
    if (!listed_word(phase.words, tokens, k)) continue;
    const std::size_t end = is_word(tokens, k + 1, "point") ? k + 2 : k + 1;
    return std::pair{&phase, end};
  }
  return std::nullopt;
}

QuestionToken phase_token(TokenKind kind, std::string text, bool after_space) {
  QuestionToken token;
  token.text = token.lower = std::move(text);
  token.kind = kind;
  token.after_space = after_space;
  return token;
}

}  // namespace

std::vector<QuestionToken> with_water_phase_points(std::vector<QuestionToken> tokens) {
  // The first range link that a phase of water follows; the units are read only then.
  std::size_t i = 1;
  std::optional<std::pair<const WaterPhase*, std::size_t>> phase;
  for (; i + 1 < tokens.size() && !phase; ++i) {
    if (listed_word(kRangeLinks, tokens, i)) phase = phase_at(tokens, i + 1);
  }
  if (!phase) return tokens;
  --i;
  std::size_t temperatures = 0;
  for (std::size_t k = 0; k < tokens.size(); ++k) temperatures += is_temperature(tokens, k) ? 1 : 0;
  if (temperatures != 1) return tokens;
  const bool named = std::any_of(tokens.begin(), tokens.end(), [&](const QuestionToken& t) {
    return t.kind == TokenKind::Word && listed(phase->first->substances, t.lower);
  });
  // The range starts at the stated temperature, before the link.
  bool started = false;
  for (std::size_t k = 0; k < i && !started; ++k) started = is_temperature(tokens, k);
  if (!named || !started) return tokens;
  std::vector<QuestionToken> out(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  QuestionToken number = phase_token(TokenKind::Number, float_repr(phase->first->celsius), true);
  number.value = phase->first->celsius;
  out.push_back(std::move(number));
  out.push_back(phase_token(TokenKind::Symbol, "\u00b0", true));
  out.push_back(phase_token(TokenKind::Word, "C", false));
  out.back().lower = "c";
  out.insert(out.end(), tokens.begin() + static_cast<std::ptrdiff_t>(phase->second), tokens.end());
  return out;
}

StatedValues scan_stated_values(std::span<const QuestionToken> tokens) {
  StatedValues out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const QuestionToken& t = tokens[i];
    if (t.kind == TokenKind::Group) {
      if (!is_mark_group(t)) ++out.groups;
      continue;
    }
    if (t.kind != TokenKind::Number) continue;
    if (i > 0 && tokens[i - 1].text == "^") continue;  // an exponent, not a value
    if (is_label_number(tokens, i)) continue;

    StatedValue value;
    value.text = t.text;
    std::size_t extra = 0;
    if (std::optional<StatedUnit> unit = unit_words(tokens, i)) {
      value.text += " " + unit->text;
      value.dimension = unit->unit.dimension;
      extra = unit->token_count;
    } else if (std::optional<StatedUnit> shared = range_unit(tokens, i)) {
      value.text += " " + shared->text;  // no tokens of its own
      value.dimension = shared->unit.dimension;
    }
    value.context = context_words(tokens, i, extra);
    const TokenRange noun = measure_noun(tokens, i);
    for (std::size_t j = noun.start; j < noun.end; ++j) value.measure.push_back(normalize_word(without_apostrophes(tokens[j].lower)));
    if (i > 0 && tokens[i - 1].kind == TokenKind::Word) value.before = tokens[i - 1].lower;
    value.lead = lead_words(tokens, i);
    value.counted = element_count(tokens, i, extra);
    // "between reservoirs at 500 K and 300 K": the pair that "between" opens a few words before.
    if (between_before(tokens, i, kBetweenWordLimit)) value.before = "between";
    if (i > 1 && is_symbol(tokens, i - 1, "=") && tokens[i - 2].kind == TokenKind::Word) value.named = tokens[i - 2].text;
    if (value.named.empty() && extra == 0 && spelled_symbol_before(tokens, i)) value.named = tokens[i - 1].text;
    value.compared = compares(tokens, i + 1 + extra);
    value.between = between_before(tokens, i, kBetweenPairWordLimit);
    value.change = (i > 0 && changed_by(tokens, i)) || grows_by(tokens, i + 1 + extra);
    if (const std::optional<std::size_t> link = range_link(tokens, i)) value.link = tokens[*link].lower;
    if (extra > 0 && is_length(unit_words(tokens, i))) {
      value.by_next = sides_of_rectangle(tokens, i + 1 + extra);
      value.side = names_side(tokens, i, i + 1 + extra);
    }
    out.values.push_back(std::move(value));
    i += extra;
  }
  return out;
}

// "The hot reservoir of a Carnot engine is at 600 K", "the mass of the trolley: 2 kg": a value
// written after its name and a verb or sign that links them is named by the clause's subject,
// however far back: the words that open the clause, up to the first connective ("of", "about").
constexpr std::array<std::string_view, 5> kLinkWords = {"is", "are", "was", "were", "equals"};
constexpr std::size_t kSubjectWordLimit = 4;
// Far from the value, the subject's words only tell apart what the nearer words leave tied.
constexpr float kSubjectWeight = 0.3f;

bool links_name(const QuestionToken& t) {
  if (t.kind == TokenKind::Symbol) return t.text == "=" || t.text == ":";
  return t.kind == TokenKind::Word && std::find(kLinkWords.begin(), kLinkWords.end(), t.lower) != kLinkWords.end();
}

void add_subject_words(std::span<const QuestionToken> tokens, std::size_t start, std::size_t reached,
                       std::vector<ContextWord>& out) {
  std::size_t from = reached;
  while (from > start && !ends_context(tokens[from - 1])) --from;
  for (std::size_t j = from, words = 0; j < reached && words < kSubjectWordLimit; ++j) {
    const QuestionToken& t = tokens[j];
    if (t.kind != TokenKind::Word || is_phrase_connective(t.lower) || links_name(t)) return;
    ++words;
    add_context_words(out, t, kSubjectWeight);
  }
}

// The "(" of the bracket whose ")" stands at `close`, no further back than `start` and a few
// tokens; `close` itself without one.
constexpr std::size_t kAsideTokenLimit = 8;

std::size_t bracket_opening(std::span<const QuestionToken> tokens, std::size_t close, std::size_t start) {
  for (std::size_t k = close; k-- > start && close - k <= kAsideTokenLimit;) {
    if (is_symbol(tokens, k, "(")) return k;
    if (is_symbol(tokens, k, ")") || (tokens[k].kind == TokenKind::Symbol && ends_context(tokens[k]))) return close;
  }
  return close;
}

std::vector<ContextWord> context_words(std::span<const QuestionToken> tokens, std::size_t index, std::size_t extra) {
  std::vector<ContextWord> out;
  out.reserve(kWordsBefore + kWordsAfter);  // a word a token mostly
  std::size_t seen = 0;
  bool linked = false;
  const std::size_t start = index < tokens.size() ? context_start(tokens, index) : 0;
  std::size_t j = std::min(index, tokens.size());
  bool only_links = true;
  for (; j-- > start && seen < kWordsBefore;) {
    const QuestionToken& t = tokens[j];
    // "pressure in the water (1000 kg/m³) is 2.5 atm": an aside in brackets between a name and its
    // link hides neither.
    if (only_links && is_symbol(tokens, j, ")")) {
      if (const std::size_t open = bracket_opening(tokens, j, start); open < j) {
        j = open;
        continue;
      }
    }
    if (ends_context(t)) break;
    if (!links_name(t)) only_links = false;
    // The link stands right before the value, or before the "at" or "of" that leads to it.
    if (index - j <= 2 && links_name(t)) linked = true;
    if (t.kind != TokenKind::Word) continue;
    add_context_words(out, t, before_weight(seen++));
  }
  if (linked && seen == kWordsBefore && j + 1 > start) add_subject_words(tokens, start, j + 1, out);
  seen = 0;
  for (std::size_t j = index + extra + 1; j < tokens.size() && seen < kWordsAfter; ++j) {
    const QuestionToken& t = tokens[j];
    if (ends_context(t)) break;
    if (t.kind != TokenKind::Word) continue;
    add_context_words(out, t, after_weight(seen++));
  }
  return out;
}

float context_score(std::span<const ContextWord> context, const WordSet& words, const ReaderIndex& index) {
  float score = 0.0f;
  for (std::size_t k = 0; k < context.size(); ++k) {
    const ContextWord& c = context[k];
    // A word counts once: its first time among the context words.
    const auto earlier = context.begin() + static_cast<std::ptrdiff_t>(k);
    if (std::any_of(context.begin(), earlier, [&](const ContextWord& e) { return e.word == c.word; })) continue;
    if (!words.contains(c.word)) continue;
    float factor = 1.0f;
    if (std::optional<std::uint32_t> id = index.word_id(c.word); id && *id < index.word_weights.size()) {
      const float weight = index.word_weights[*id];
      factor = weight > 0.5f ? weight : 0.5f;
    }
    score += c.weight * factor;
  }
  return score;
}

ValuePlacement assign_values(const ScoreTable& table, float margin) {
  ValuePlacement out;
  const std::size_t rows = table.size();
  const std::size_t columns = rows == 0 ? 0 : table.front().size();
  // One allocation for the four lists of flags: rows taken, rows blocked, columns taken, columns blocked.
  std::vector<char> flags(2 * rows + 2 * columns, 0);
  const auto row_taken = flags.begin();
  const auto row_blocked = row_taken + static_cast<std::ptrdiff_t>(rows);
  const auto column_taken = row_blocked + static_cast<std::ptrdiff_t>(rows);
  const auto column_blocked = column_taken + static_cast<std::ptrdiff_t>(columns);
  out.pairs.reserve(std::min(rows, columns));
  auto cell = [&](std::size_t r, std::size_t c) { return c < table[r].size() ? table[r][c] : 0.0f; };

  for (std::size_t round = 0; columns > 0 && round < rows + columns; ++round) {
    std::optional<std::pair<std::size_t, std::size_t>> best;
    float best_score = 0.0f;
    for (std::size_t r = 0; r < rows; ++r) {
      if (row_taken[r] || row_blocked[r]) continue;
      for (std::size_t c = 0; c < columns; ++c) {
        if (column_taken[c] || column_blocked[c]) continue;
        if (cell(r, c) > best_score) {
          best_score = cell(r, c);
          best = {r, c};
        }
      }
    }
    if (!best) break;
    const auto [r, c] = *best;
    float row_rival = 0.0f, column_rival = 0.0f;
    // A value already placed rivals no other for a slot; a value whose words fit a slot already
    // taken as well as its own is still not told apart ("its fuel mass" is no final mass).
    for (std::size_t k = 0; k < columns; ++k) {
      if (k != c && usable(cell(r, k))) row_rival = std::max(row_rival, cell(r, k));
    }
    for (std::size_t k = 0; k < rows; ++k) {
      if (k != r && !row_taken[k] && usable(cell(k, c))) column_rival = std::max(column_rival, cell(k, c));
    }
    if (margin * row_rival > best_score) {
      row_blocked[r] = 1;
    } else if (margin * column_rival > best_score) {
      column_blocked[c] = 1;
    } else {
      row_taken[r] = column_taken[c] = 1;
      out.pairs.emplace_back(r, c);
    }
  }
  for (std::size_t r = 0; r < rows; ++r) {
    if (!row_taken[r]) out.rows_left.push_back(r);
  }
  for (std::size_t c = 0; c < columns; ++c) {
    if (!column_taken[c]) out.columns_left.push_back(c);
  }
  return out;
}

std::optional<double> stated_si(const StatedValue& value) {
  const std::size_t blank = value.text.find(' ');
  const std::optional<double> x = parse_decimal(std::string_view(value.text).substr(0, blank));
  if (!x) return std::nullopt;
  if (blank == std::string::npos) return x;
  Result<Unit> unit = parse_unit(std::string_view(value.text).substr(blank + 1));
  if (!unit) return std::nullopt;
  return *x * unit->scale + unit->offset;
}

}  // namespace velk
