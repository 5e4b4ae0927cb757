// The moment of the motion the asked clause speaks of.
//
//   phrases    the start and the end said outright
//   places     the bottom and the top, by the way the data sends the body
#include "ask/asked_moment.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ask/readings.h"
#include "ask/verbs.h"
#include "ask/words.h"

namespace velk {
namespace {

constexpr std::array<std::string_view, 14> kEndPhrases = {
    "after",       "later",           "afterwards",    "at the end",  "by the end",      "at the finish", "then",
    "by the time", "when it reaches", "as it reaches", "on reaching", "when it gets to", "on arrival",    "at that point"};
// With the article dropped or "in" for "at" too, as translated questions write them.
constexpr std::array<std::string_view, 13> kStartPhrases = {
    "at first",         "at the start",    "initially",        "originally",   "at the beginning",
    "to begin with",    "at the outset",   "in the beginning", "at beginning", "in beginning",
    "at start",         "in the start",    "at the very beginning"};
constexpr std::array<std::string_view, 3> kBottomPhrases = {"at the bottom", "at the foot", "at the base"};
constexpr std::array<std::string_view, 1> kTopPhrases = {"at the top"};

constexpr std::array<std::string_view, 6> kUpWords = {"up", "uphill", "upward", "upwards", "climbs", "climbing"};
constexpr std::array<std::string_view, 7> kDownWords = {"down", "downhill", "downward", "downwards", "descends", "descending", "descent"};
// "speeds up", "slows down": a change of speed, not a way along the slope.
constexpr std::array<std::string_view, 10> kRateVerbs = {"speeds", "speeding", "sped",  "speed",  "slows",
                                                         "slowing", "slowed",  "slow",  "picks",  "picking"};

template <std::size_t N>
bool any_phrase(const std::array<std::string_view, N>& phrases, std::span<const std::string> words) {
  return std::any_of(phrases.begin(), phrases.end(), [&](std::string_view p) { return phrase_occurs(p, words); });
}

// "thrown straight up", "falls vertically": at the top of a vertical flight the body stops, which
// no relation of a start and an end speed asks.
constexpr std::array<std::string_view, 10> kVerticalWords = {"vertically", "thrown", "throws",  "tossed", "tosses",
                                                             "fired",      "launched", "dropped", "falls",  "jumps"};

// +1 where the data sends the body up only, -1 down only, 0 otherwise (and for a vertical flight).
int way_along(std::span<const std::string> words) {
  bool up = false;
  bool down = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const bool straight = words[i] == "straight" && i + 1 < words.size() && (listed(kUpWords, words[i + 1]) || listed(kDownWords, words[i + 1]));
    if (straight || listed(kVerticalWords, words[i])) return 0;
    const bool after_rate = i > 0 && listed(kRateVerbs, words[i - 1]);
    if (listed(kUpWords, words[i]) && !after_rate) up = true;
    if (listed(kDownWords, words[i]) && !after_rate) down = true;
  }
  return up == down ? 0 : (up ? 1 : -1);
}

constexpr std::array<std::string_view, 10> kStartLeads = {"start",     "starts", "starting", "started", "initially",
                                                          "initial",   "from",   "first",    "begins",  "beginning"};
constexpr std::array<std::string_view, 10> kEndLeads = {"reach", "reaches", "reaching", "reached", "to",
                                                        "until", "final",   "finally",  "ends",    "arrives"};
constexpr std::size_t kLeadReach = 3;
constexpr std::array<std::string_view, 6> kPlaces = {"top", "bottom", "foot", "base", "end", "finish"};

}  // namespace

bool stated_at(const StatedValue& value, AskedMoment moment) {
  if (moment == AskedMoment::unsaid) return false;
  const std::size_t from = value.lead.size() > kLeadReach ? value.lead.size() - kLeadReach : 0;
  for (std::size_t i = from; i < value.lead.size(); ++i) {
    const std::string& w = value.lead[i];
    if (moment == AskedMoment::start ? listed(kStartLeads, w) : listed(kEndLeads, w)) return true;
  }
  return false;
}

bool stated_later(const StatedValue& value) {
  return stated_at(value, AskedMoment::end) ||
         std::any_of(value.context.begin(), value.context.end(), [](const ContextWord& c) { return listed(kPlaces, c.word); });
}

// A word that every phrase above holds: most asked clauses have none, and are read no further.
constexpr std::array<std::string_view, 24> kMomentWords = {
    "after", "later",     "afterwards", "end",   "finish", "then",   "time",   "reaches",
    "reaching", "gets",   "arrival",    "point", "first",  "start",  "initially", "originally",
    "beginning", "begin", "outset",     "bottom", "foot",  "base",   "top",    "finishing"};

AskedMoment asked_moment(std::span<const QuestionToken> tokens, TokenRange clause) {
  const std::size_t start = std::min(clause.start, tokens.size());
  const std::size_t end = std::min(clause.end, tokens.size());
  const bool any = std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(start), tokens.begin() + static_cast<std::ptrdiff_t>(end),
                               [](const QuestionToken& t) { return t.kind == TokenKind::Word && listed(kMomentWords, t.lower); });
  if (!any) return AskedMoment::unsaid;
  const std::vector<std::string> asked = question_words(tokens.subspan(start, end - start));
  const bool says_end = any_phrase(kEndPhrases, asked);
  const bool says_start = any_phrase(kStartPhrases, asked);
  if (says_end != says_start) return says_end ? AskedMoment::end : AskedMoment::start;
  if (says_end) return AskedMoment::unsaid;
  const bool bottom = any_phrase(kBottomPhrases, asked);
  const bool top = any_phrase(kTopPhrases, asked);
  if (bottom == top) return AskedMoment::unsaid;
  const int way = way_along(question_words(tokens.subspan(0, start)));
  if (way == 0) return AskedMoment::unsaid;
  return (way > 0) == top ? AskedMoment::end : AskedMoment::start;
}

}  // namespace velk
