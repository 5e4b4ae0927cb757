// Unicode text helpers over UTF-8 (ICU underneath): decoding, white space, case, categories.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

// Decodes the code point at text[pos] and advances pos; U+FFFD for an invalid sequence.
char32_t next_code_point(std::string_view text, std::size_t& pos);
std::vector<char32_t> code_points(std::string_view text);
void append_utf8(std::string& out, char32_t c);
std::string utf8_of(char32_t c);
std::size_t code_point_count(std::string_view text);
// The bytes of the first `count` code points.
std::string_view first_characters(std::string_view text, std::size_t count);
// The bytes that start a UTF-8 sequence (all but 10xxxxxx): the code points of a valid text,
// counted without decoding.
std::size_t char_count(std::string_view text);
bool is_valid_utf8(std::string_view text);

inline bool is_ascii_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool is_ascii_byte(char c) { return static_cast<unsigned char>(c) < 0x80; }
// A char beyond ASCII promotes to no letter, whatever its sign.
constexpr bool is_ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr char lower_ascii_char(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char upper_ascii_char(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }

// Unicode White_Space property: the ASCII blanks here, the rest from ICU's table.
bool is_non_ascii_space(char32_t c);
inline bool is_unicode_space(char32_t c) {
  return c < 0x80 ? is_ascii_blank(static_cast<char>(c)) : is_non_ascii_space(c);
}
// Alphabetic or numeric (Nd, Nl, No) in any script.
bool is_alphanumeric(char32_t c);
bool is_alphabetic(char32_t c);
// General category Nd.
bool is_decimal_digit(char32_t c);

// Trims Unicode white space at both ends (or one end). ASCII blanks are cut here; a text with
// other bytes at its edge goes on to the decoding trims, from where the blanks ended.
std::string_view trim_unicode_start_from(std::string_view text, std::size_t pos);
std::string_view trim_unicode_end_from(std::string_view text, std::size_t end);

inline std::string_view trim_unicode_start(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && is_ascii_blank(text[pos])) ++pos;
  if (pos == text.size() || is_ascii_byte(text[pos])) return text.substr(pos);
  return trim_unicode_start_from(text, pos);
}

inline std::string_view trim_unicode_end(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && is_ascii_blank(text[end - 1])) --end;
  if (end == 0 || is_ascii_byte(text[end - 1])) return text.substr(0, end);
  return trim_unicode_end_from(text, end);
}

inline std::string_view trim_unicode(std::string_view text) { return trim_unicode_end(trim_unicode_start(text)); }

// Full Unicode lower case (final sigma included), as Python's str.lower().
std::string lower_unicode(std::string_view text);
// Lower-cases ASCII letters only.
std::string lower_ascii(std::string_view text);

// Inline: the question reader calls them for every word it weighs.
inline bool starts_with(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
inline bool ends_with(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

// The texts with the separator between them, where some text stands before it: leading empty
// texts add no separator. Empty for none.
std::string joined(std::span<const std::string> texts, std::string_view separator);

}  // namespace velk
