/*
 * Turns a typed phrase into a list of words in two passes. The first rewrites the characters of
 * the whole phrase: it sets blanks around marks, drops commas that group thousands and replaces
 * typographic signs. The second cuts the result at white space and hands each piece to
 * split_piece, which appends no word, one, or a number with what follows it. The rewrite has to
 * come first, because a comma can be judged only while the digits on both sides are still joined
 * to it. The words keep the order of the phrase.
 */
#include "intent/tokens.h"

#include <algorithm>

#include "velk/text.h"

namespace telmor {
namespace {

using velk::is_ascii_digit;
using velk::is_ascii_letter;

// A comma between a digit and exactly three digits groups thousands.
bool is_thousands_comma(const std::vector<char32_t>& text, std::size_t at) {
  // The comma of "1,600" passes; those of "1,60" and "1,6000" do not. In "1,600,000" each comma is
  // judged alone, and both pass.
  if (at == 0 || !is_ascii_digit(text[at - 1])) return false;
  for (std::size_t k = 1; k <= 3; ++k) {
    if (at + k >= text.size() || !is_ascii_digit(text[at + k])) return false;
  }
  return at + 4 >= text.size() || !is_ascii_digit(text[at + 4]);
}

void append(std::string& out, std::u32string_view text) {
  for (char32_t c : text) velk::append_utf8(out, c);
}

// The longest leading number: a sign, digits and points, and an exponent with digits.
std::size_t leading_number_length(const std::vector<char32_t>& piece) {
  std::size_t at = 0;
  if (at < piece.size() && (piece[at] == '+' || piece[at] == '-')) ++at;
  const std::size_t body = at;
  while (at < piece.size() && (is_ascii_digit(piece[at]) || piece[at] == '.')) ++at;
  // A sign with no digit or point after it is no number.
  if (at == body) return 0;
  if (at < piece.size() && (piece[at] == 'e' || piece[at] == 'E')) {
    std::size_t exponent = at + 1;
    if (exponent < piece.size() && (piece[exponent] == '+' || piece[exponent] == '-')) ++exponent;
    const std::size_t digits = exponent;
    while (exponent < piece.size() && is_ascii_digit(piece[exponent])) ++exponent;
    // The exponent counts only if it has digits: "3e-6F" gives 4, but in "5eV" the "e" stays with
    // the rest and the length is 1.
    if (exponent > digits) at = exponent;
  }
  return at;
}

// Digits and "^" are not among these, so a piece such as "3kg/m^3" is not split.
bool is_unit_character(char32_t c) {
  return is_ascii_letter(c) || c == '/' || c == '%' || c == U'°' || c == U'µ' || c == U'Ω' ||
         (c >= 0xAA && velk::is_alphabetic(c));
}

std::string utf8(const std::vector<char32_t>& text, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) velk::append_utf8(out, text[i]);
  return out;
}

// An empty range counts as all digits, so callers must make sure that it holds something.
bool all_digits(const std::vector<char32_t>& text, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    if (!is_ascii_digit(text[i])) return false;
  }
  return true;
}

// "2nd", "21st", "4TH": digits and an ordinal ending stay one word.
bool is_digit_ordinal(const std::vector<char32_t>& piece) {
  if (piece.size() < 3) return false;
  const std::size_t digits = piece.size() - 2;
  if (!all_digits(piece, 0, digits)) return false;
  std::string ending;
  for (std::size_t i = digits; i < piece.size(); ++i) {
    if (!is_ascii_letter(piece[i])) return false;
    // Setting this bit lowers an ASCII letter, which the test above has made sure of.
    ending += static_cast<char>(piece[i] | 0x20);
  }
  return ending == "st" || ending == "nd" || ending == "rd" || ending == "th";
}

void split_piece(std::string_view text, std::vector<PhraseWord>& words) {
  std::string piece(text);
  // Drops a point at the end, as in "5.", but leaves a lone point for the test further down.
  if (velk::code_point_count(piece) > 1 && piece.back() == '.') piece.pop_back();
  // Only quotes at the ends are stripped, so an apostrophe inside a word stays; a piece of nothing
  // but quotes gives no word.
  const std::size_t begin = piece.find_first_not_of('\'');
  if (begin == std::string::npos) return;
  piece = piece.substr(begin, piece.find_last_not_of('\'') - begin + 1);
  if (piece.empty() || piece == ".") return;
  // Only a piece that opens with a digit, a sign or a point can split into a number and more.
  const char lead = piece.front();
  // A symbol such as "R1" leaves here whole, its digits still attached.
  if (!is_ascii_digit(static_cast<unsigned char>(lead)) && lead != '+' && lead != '-' && lead != '.') {
    words.push_back(phrase_word(std::move(piece)));
    return;
  }

  const std::vector<char32_t> c = velk::code_points(piece);
  std::size_t x = 0;
  while (x < c.size() && c[x] != 'x' && c[x] != 'X') ++x;
  // "1600x1000" becomes "1600", "x" and "1000". Both sides must hold digits and nothing else.
  if (x > 0 && x + 1 < c.size() && all_digits(c, 0, x) && all_digits(c, x + 1, c.size())) {
    words.push_back(phrase_word(utf8(c, 0, x)));
    words.push_back(phrase_word(utf8(c, x, x + 1)));
    words.push_back(phrase_word(utf8(c, x + 1, c.size())));
    return;
  }
  // Without the ordinal test "2nd" would split into "2" and "nd".
  const std::size_t number = is_digit_ordinal(c) ? 0 : leading_number_length(c);
  // The length counts any run of digits and points, so text such as "1.2.3" still has to be tested
  // as a number. A piece that is all number needs no split.
  if (number > 0 && number < c.size() && is_number_text(utf8(c, 0, number))) {
    bool unit = true;
    // One character that cannot stand in a unit keeps the whole piece together.
    for (std::size_t i = number; i < c.size() && unit; ++i) unit = is_unit_character(c[i]);
    if (unit) {
      words.push_back(phrase_word(utf8(c, 0, number)));
      words.push_back(phrase_word(utf8(c, number, c.size())));
      return;
    }
  }
  words.push_back(phrase_word(std::move(piece)));
}

}  // namespace

std::string rewrite_phrase_characters(std::string_view phrase) {
  const std::vector<char32_t> text = velk::code_points(velk::trim_unicode(phrase));
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char32_t c = text[at];
    switch (c) {
      case '!': case '"': case '(': case ')': case ';': case '?':
        out += ' ';
        velk::append_utf8(out, c);
        out += ' ';
        break;
      case '=': out += " = "; break;
      case ',':
        // A grouping comma writes nothing, so "1,600" comes out as "1600".
        if (!is_thousands_comma(text, at)) out += " , ";
        break;
      case U'\u00D7': out += " x "; break;
      // A long dash turns into a blank and parts the words on its sides.
      case U'\u2013': case U'\u2014': out += ' '; break;
      case U'\u2018': case U'\u2019': out += '\''; break;
      case U'\u201C': case U'\u201D': out += '"'; break;
      default: append(out, std::u32string_view(&text[at], 1));
    }
  }
  return out;
}

std::vector<PhraseWord> phrase_tokens(std::string_view phrase) {
  const std::string text = rewrite_phrase_characters(phrase);
  std::vector<PhraseWord> words;
  // Only an estimate: split_piece may add more words than there are blanks.
  words.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), ' ')) + 1);
  std::size_t start = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t here = pos;
    // next_code_point moves pos on, so "here" keeps the start of the character. The piece then
    // ends before the space, and the next one starts after all of its bytes.
    if (velk::is_unicode_space(velk::next_code_point(text, pos))) {
      if (here > start) split_piece(std::string_view(text).substr(start, here - start), words);
      start = pos;
    }
  }
  // The last piece has no space after it, as the phrase was trimmed.
  if (text.size() > start) split_piece(std::string_view(text).substr(start), words);
  return words;
}

}  // namespace telmor
