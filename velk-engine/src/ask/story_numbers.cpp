#include "ask/story_numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "ask/values.h"
#include "ask/words.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 5> kCurrencySigns = {"$", "\u20ac", "\u00a3", "\u00a5", "\u20b9"};
constexpr std::array<std::string_view, 20> kCurrencyWords = {
    "dollar", "dollars", "euro",   "euros",  "cent",  "cents",  "yen",    "rupee",  "rupees", "franc",
    "francs", "kronor",  "kroner", "crowns", "pesos", "peso",   "yuan",   "usd",    "eur",    "gbp"};
constexpr std::array<std::string_view, 4> kClockWords = {"am", "pm", "o'clock", "oclock"};
// Words a clock time follows; "pm" is a picometre elsewhere.
constexpr std::array<std::string_view, 8> kClockLeads = {"at", "until", "till", "by", "before", "after", "from", "around"};
constexpr double kLastHour = 12;
constexpr std::array<std::string_view, 4> kCaratWords = {"carat", "carats", "karat", "karats"};
constexpr std::array<std::string_view, 2> kYearWords = {"year", "years"};

constexpr std::array<std::string_view, 12> kMonths = {"january", "february", "march",     "april",   "may",      "june",
                                                     "july",    "august",   "september", "october", "november", "december"};
// Words a year follows besides a month: "built in 1978", "dates from 1975", "since 2001".
constexpr std::array<std::string_view, 9> kYearLeads = {"in", "since", "from", "of", "until", "till", "around", "circa", "year"};
constexpr double kLastDay = 31;
// "3rd", "21st": the ending of a day's number.
constexpr std::array<std::string_view, 4> kOrdinalEndings = {"st", "nd", "rd", "th"};
// Nouns a number labels: "room 204", "on page 42", "platform 9".
constexpr std::array<std::string_view, 14> kLabelNouns = {"page",  "figure", "fig",   "table", "room",  "flight", "platform",
                                                          "gate",  "seat",   "route", "lane",  "apartment", "grade", "episode"};
// Words after a year that open the rest of its clause.
constexpr std::array<std::string_view, 11> kClauseOpeners = {"and", "the", "a", "an", "he", "she", "they", "it", "we", "i", "when"};
constexpr double kEarliestYear = 1000;
constexpr double kLatestYear = 2100;

// People and things a story counts, never a quantity of physics.
constexpr std::array<std::string_view, 64> kCountedNouns = {
    "student",   "students",   "pupil",    "pupils",    "child",      "children",  "kid",       "kids",
    "people",    "person",     "persons",  "passenger", "passengers", "tourist",   "tourists",  "visitor",
    "visitors",  "spectators", "fans",     "guest",     "guests",     "worker",    "workers",   "employees",
    "members",   "players",    "athletes", "champions", "dummies",    "homes",     "houses",    "families",
    "customers", "patients",   "page",     "pages",     "photo",      "photos",    "photographs", "pictures",
    "crates",    "boxes",      "capsules", "cabins",    "seats",      "tickets",   "books",     "bottles",
    "apples",    "eggs",       "trees",    "spectator", "friends", "classmates", "teammates", "soldiers",
    "medals",    "trophies",   "goals",    "songs",     "copies",  "followers",  "votes",     "sandwiches"};
// Groups whose size a story gives: "a crowd of 30 000", "a crew of 4".
constexpr std::array<std::string_view, 7> kGroupNouns = {"crowd", "crew", "team", "class", "group", "population", "audience"};

bool is_word(std::span<const QuestionToken> tokens, std::size_t i) { return i < tokens.size() && tokens[i].kind == TokenKind::Word; }

template <std::size_t N>
bool listed_at(const std::array<std::string_view, N>& list, std::span<const QuestionToken> tokens, std::size_t i) {
  return is_word(tokens, i) && listed(list, tokens[i].lower);
}

bool is_currency_sign(std::span<const QuestionToken> tokens, std::size_t i) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Symbol && listed(kCurrencySigns, tokens[i].text);
}

bool is_hyphen(std::span<const QuestionToken> tokens, std::size_t i) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Symbol && tokens[i].text == "-";
}

// The token after `i`, past a joining hyphen ("2-carat", "30-year-old").
std::size_t next_word(std::span<const QuestionToken> tokens, std::size_t i) { return is_hyphen(tokens, i + 1) ? i + 2 : i + 1; }

bool is_whole(const QuestionToken& t) { return t.text.find_first_not_of("0123456789") == std::string_view::npos; }

// Words after a count, in its sentence, by which the count multiplies a quantity: "8 people of
// 70 kg each", "40 passengers of average mass 70 kg".
constexpr std::array<std::string_view, 9> kMultiplyingWords = {"each",  "apiece",   "per",      "average",  "every",
                                                               "total", "altogether", "together", "combined"};

bool multiplies(std::span<const QuestionToken> tokens, std::size_t i) {
  for (std::size_t k = i + 1; k < tokens.size(); ++k) {
    const QuestionToken& t = tokens[k];
    if (t.kind == TokenKind::Symbol && (t.text == "." || t.text == "?" || t.text == "!" || t.text == ";")) return false;
    if (t.kind == TokenKind::Word && listed(kMultiplyingWords, t.lower)) return true;
  }
  return false;
}

// "28 students", "280 passengers'": the noun right after, or after one adjective ("32 small capsules").
bool counts_things(std::span<const QuestionToken> tokens, std::size_t i) {
  if (multiplies(tokens, i)) return false;
  const auto counted = [&](std::size_t k) {
    if (!is_word(tokens, k)) return false;
    std::string_view w = tokens[k].lower;
    if (w.size() > 2 && w.substr(w.size() - 2) == "'s") w.remove_suffix(2);
    if (!w.empty() && w.back() == '\'') w.remove_suffix(1);
    return listed(kCountedNouns, w);
  };
  if (counted(i + 1)) return true;
  return is_word(tokens, i + 1) && !unit_words(tokens, i) && counted(i + 2);
}

// "a crowd of 30 000".
bool sizes_group(std::span<const QuestionToken> tokens, std::size_t i) {
  return i >= 2 && tokens[i - 1].lower == "of" && listed_at(kGroupNouns, tokens, i - 2);
}

// "built in 1978", "dates from 1975.": a whole number of four digits after a word of dates, not
// followed by a word that it would count or measure.
bool is_year(std::span<const QuestionToken> tokens, std::size_t i) {
  const QuestionToken& t = tokens[i];
  if (i == 0 || t.text.size() != 4 || !is_whole(t) || t.value < kEarliestYear || t.value > kLatestYear) return false;
  if (!listed_at(kYearLeads, tokens, i - 1) && !listed_at(kMonths, tokens, i - 1)) return false;
  if (!is_word(tokens, i + 1)) return true;
  // "In 1969 the crew ...", "in 1998 Apollo ...": a word that opens the rest of the clause.
  const QuestionToken& next = tokens[i + 1];
  return listed(kClauseOpeners, next.lower) || (next.text.front() >= 'A' && next.text.front() <= 'Z' && !unit_words(tokens, i));
}

// "on 5 May", "May 5", "March 3rd": a day of a month; the number of tokens it covers, or 0.
std::size_t date_length(std::span<const QuestionToken> tokens, std::size_t i) {
  const QuestionToken& t = tokens[i];
  if (!is_whole(t) || t.value < 1 || t.value > kLastDay) return 0;
  const bool ordinal = is_word(tokens, i + 1) && !tokens[i + 1].after_space && listed(kOrdinalEndings, tokens[i + 1].lower);
  const std::size_t after = ordinal ? i + 2 : i + 1;
  const bool of_month = listed_at(kMonths, tokens, after) || (i > 0 && listed_at(kMonths, tokens, i - 1)) ||
                        (is_word(tokens, after) && tokens[after].lower == "of" && listed_at(kMonths, tokens, after + 1));
  return of_month ? after - i : 0;
}

// "at 10:30", "by 14:00": hours and minutes after a word of time.
std::size_t clock_length(std::span<const QuestionToken> tokens, std::size_t i) {
  if (i == 0 || !listed_at(kClockLeads, tokens, i - 1) || !is_whole(tokens[i]) || tokens[i].value > 2 * kLastHour) return 0;
  if (i + 2 >= tokens.size() || tokens[i + 1].text != ":" || tokens[i + 1].after_space) return 0;
  const QuestionToken& minutes = tokens[i + 2];
  return minutes.kind == TokenKind::Number && !minutes.after_space && minutes.text.size() == 2 && is_whole(minutes) ? 3 : 0;
}

// "30 years old", "a 30-year-old heater".
bool is_age(std::span<const QuestionToken> tokens, std::size_t i) {
  const std::size_t unit = next_word(tokens, i);
  if (!listed_at(kYearWords, tokens, unit)) return false;
  const std::size_t old = next_word(tokens, unit);
  return is_word(tokens, old) && tokens[old].lower == "old";
}

// "at 2 a.m.", "until 11 pm": an hour of the clock after a word of time.
bool is_clock_time(std::span<const QuestionToken> tokens, std::size_t i) {
  const QuestionToken& t = tokens[i];
  return i > 0 && is_whole(t) && t.value >= 1 && t.value <= kLastHour && listed_at(kClockWords, tokens, i + 1) &&
         listed_at(kClockLeads, tokens, i - 1);
}

// How many tokens from `i` a story number covers (the age unit with it); 0 when it is data.
std::size_t story_number_length(std::span<const QuestionToken> tokens, std::size_t i) {
  if (tokens[i].kind != TokenKind::Number) return 0;
  if (is_age(tokens, i)) return next_word(tokens, i) - i + 1;
  if (const std::size_t n = clock_length(tokens, i)) return n;
  // "30 €": the sign after the amount.
  if (is_currency_sign(tokens, i + 1)) return 2;
  if (listed_at(kCurrencyWords, tokens, i + 1) || is_clock_time(tokens, i) ||
      listed_at(kCaratWords, tokens, next_word(tokens, i))) {
    return 1;
  }
  if (unit_words(tokens, i)) return 0;
  if (const std::size_t n = date_length(tokens, i)) return n;
  const bool labelled = i > 0 && listed_at(kLabelNouns, tokens, i - 1);
  return labelled || is_year(tokens, i) || counts_things(tokens, i) || sizes_group(tokens, i) ? 1 : 0;
}

}  // namespace

std::vector<QuestionToken> without_story_numbers(std::vector<QuestionToken> tokens) {
  std::vector<bool> story(tokens.size(), false);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (is_currency_sign(tokens, i) && i + 1 < tokens.size() && tokens[i + 1].kind == TokenKind::Number) {
      story[i] = story[i + 1] = true;  // "$30": the sign and its amount
      ++i;
      continue;
    }
    const std::size_t n = story_number_length(tokens, i);
    for (std::size_t k = i; k < i + n; ++k) story[k] = true;
    if (n > 0) i += n - 1;
  }
  if (std::find(story.begin(), story.end(), true) == story.end()) return tokens;
  std::vector<QuestionToken> out;
  out.reserve(tokens.size());
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!story[i]) out.push_back(std::move(tokens[i]));
  }
  return out;
}

}  // namespace velk
