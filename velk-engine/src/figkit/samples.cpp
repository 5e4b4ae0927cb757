// Sample positions and the small texts that charts and domain plots share.
#include <algorithm>
#include <cmath>
#include <string>

#include "velk/figkit.h"
#include "velk/text.h"
#include "velk/units.h"

namespace velk {
// Supplies evenly or geometrically spaced sample positions, thins long series and shortens texts,
// as independent helpers without shared state. linspace raises n to at least 2, so the division by
// n - 1 is defined and both ends are sampled. Geometric spacing needs two positive bounds, as 1 to
// 100 in 3 steps gives 1, 10, 100; otherwise it falls back to even spacing.
std::vector<double> linspace(double low, double high, std::size_t n, bool geometric) {
  n = std::max<std::size_t>(n, 2);
  std::vector<double> items;
  items.reserve(n);
  const double last = static_cast<double>(n - 1);
  const bool ratio = geometric && low > 0 && high > 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / last;
    items.push_back(ratio ? low * std::pow(high / low, t) : low + t * (high - low));
  }
  return items;
}

bool plain_unit(std::string_view unit) { return unit.empty() || unit == "1"; }

std::string named_quantity_text(std::string_view symbol, double value, std::string_view unit) {
  return std::string(symbol) + " = " + format_quantity(value, unit);
}

// Keeps the end of the text: "abcdefgh" with n = 5 skips 5 code points and gives "..fgh". UTF-8
// continuation bytes are passed over, so a character is not split.
std::string ellipsize(std::string_view text, std::size_t n) {
  const std::size_t count = char_count(text);
  if (count <= n) return std::string(text);
  const std::size_t keep = n >= 2 ? n - 2 : 0;
  // Byte where the last `keep` code points begin.
  std::size_t skip = count - keep;
  std::size_t at = 0;
  for (; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    if (skip == 0) break;
    --skip;
  }
  return ".." + std::string(text.substr(at));
}

std::vector<double> resample(const std::vector<double>& items, std::size_t count) {
  if (items.size() <= count) return items;
  if (count < 2) return count == 1 ? std::vector<double>{items.front()} : std::vector<double>{};
  std::vector<double> out;
  out.reserve(count);
  const std::size_t span = items.size() - 1;
  // Integer steps keep the first and last item: 10 items thinned to 4 take indices 0, 3, 6 and 9.
  for (std::size_t i = 0; i < count; ++i) out.push_back(items[i * span / (count - 1)]);
  return out;
}

}  // namespace velk
