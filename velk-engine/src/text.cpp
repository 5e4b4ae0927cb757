/*
 * Decodes, writes, counts, trims and lowers UTF-8 text. The reading functions mostly step through
 * next_code_point, which moves the position on by at least one byte even on bad input, so their
 * loops end. An invalid sequence comes back as U+FFFD one byte at a time, and callers that care
 * must tell it from a real U+FFFD by how far the position moved. ICU supplies the character
 * classes and the lowering of text beyond ASCII.
 */
#include "velk/text.h"

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace velk {

// Needs pos < text.size(), as the lead byte is read unchecked. The lead byte gives the length and
// top bits, and each further byte adds six: E2 82 AC starts at 2, becomes 0x82, then 0x20AC.
char32_t next_code_point(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int length = 0;
  char32_t c = 0;
  char32_t min = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07, min = 0x10000;
  } else {
    ++pos;
    return 0xFFFD;
  }
  // A sequence cut off by the end of the text uses up its lead byte only, so the bytes after it
  // are still read on their own.
  if (pos + length > text.size()) {
    ++pos;
    return 0xFFFD;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    c = (c << 6) | (next & 0x3F);
  }
  // Refuses overlong forms, surrogates and values past U+10FFFF. C0 80 decodes to 0, below the
  // two-byte minimum of 0x80.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return 0xFFFD;
  }
  pos += length;
  return c;
}

std::string_view first_characters(std::string_view text, std::size_t count) {
  // A character takes at least one byte, so a text of no more than count bytes fits whole.
  if (text.size() <= count) return text;
  std::size_t pos = 0;
  for (std::size_t n = 0; pos < text.size() && n < count; ++n) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
    } else {
      next_code_point(text, pos);
    }
  }
  return text.substr(0, pos);
}

std::vector<char32_t> code_points(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) out.push_back(next_code_point(text, pos));
  return out;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string utf8_of(char32_t c) {
  std::string out;
  append_utf8(out, c);
  return out;
}

// Counts the bytes that are not continuation bytes, without decoding. On invalid text it can
// differ from code_point_count: a lone 0x80 counts as 0 here and as 1 there.
std::size_t char_count(std::string_view text) {
  std::size_t count = 0;
  for (const char ch : text) {
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::size_t code_point_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) {
    // An ASCII byte is a code point of its own; only the others need decoding.
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
    } else {
      next_code_point(text, pos);
    }
  }
  return count;
}

bool is_valid_utf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    if (next_code_point(text, pos) == 0xFFFD) {
      // U+FFFD itself is valid; an invalid sequence advances by one byte only.
      if (pos - start != 3 || text.substr(start, 3) != "\xEF\xBF\xBD") return false;
    }
  }
  return true;
}

bool is_non_ascii_space(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }

bool is_alphabetic(char32_t c) { return u_isUAlphabetic(static_cast<UChar32>(c)); }

bool is_alphanumeric(char32_t c) {
  if (is_alphabetic(c)) return true;
  const int8_t type = u_charType(static_cast<UChar32>(c));
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool is_decimal_digit(char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER; }

std::string_view trim_unicode_start_from(std::string_view text, std::size_t pos) {
  while (pos < text.size()) {
    std::size_t next = pos;
    if (!is_unicode_space(next_code_point(text, next))) break;
    pos = next;
  }
  return text.substr(pos);
}

// Steps back over continuation bytes to a possible lead byte, then decodes forwards from it.
std::string_view trim_unicode_end_from(std::string_view text, std::size_t end) {
  while (end > 0) {
    std::size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::size_t pos = start;
    // The decoded character must finish exactly at end. For a blank followed by a stray 0x80,
    // decoding stops one byte short, so nothing is trimmed.
    if (!is_unicode_space(next_code_point(text, pos)) || pos != end) break;
    end = start;
  }
  return text.substr(0, end);
}

std::string lower_unicode(std::string_view text) {
  // ASCII lowers letter by letter in every locale's root rules.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return lower_ascii(text);
  }
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // The root locale keeps the result independent of the machine's language settings, such as
  // Turkish rules for "I".
  unicode.toLower(icu::Locale::getRoot());
  std::string out;
  unicode.toUTF8String(out);
  return out;
}

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lower_ascii_char(c);
  return out;
}


std::string joined(std::span<const std::string> texts, std::string_view separator) {
  std::string out;
  for (const std::string& text : texts) {
    if (!out.empty()) out += separator;
    out += text;
  }
  return out;
}

}  // namespace velk
