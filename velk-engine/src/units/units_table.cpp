// The vocabulary of unit texts: the symbol table, the special words and the input prefixes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "velk/units.h"
#include "units/units_table.h"

namespace velk {
namespace {

// Exponents in slot order: M, L, T, I, Θ, N, J, angle.
namespace dim {
constexpr Exponents none{0, 0, 0, 0, 0, 0, 0, 0};
constexpr Exponents mass{1, 0, 0, 0, 0, 0, 0, 0};
constexpr Exponents length{0, 1, 0, 0, 0, 0, 0, 0};
constexpr Exponents time{0, 0, 1, 0, 0, 0, 0, 0};
constexpr Exponents current{0, 0, 0, 1, 0, 0, 0, 0};
constexpr Exponents temperature{0, 0, 0, 0, 1, 0, 0, 0};
constexpr Exponents amount{0, 0, 0, 0, 0, 1, 0, 0};
constexpr Exponents luminous{0, 0, 0, 0, 0, 0, 1, 0};
constexpr Exponents angle{0, 0, 0, 0, 0, 0, 0, 1};
constexpr Exponents charge{0, 0, 1, 1, 0, 0, 0, 0};
constexpr Exponents capacitance{-1, -2, 4, 2, 0, 0, 0, 0};
constexpr Exponents inductance{1, 2, -2, -2, 0, 0, 0, 0};
constexpr Exponents energy{1, 2, -2, 0, 0, 0, 0, 0};
constexpr Exponents volume{0, 3, 0, 0, 0, 0, 0, 0};
constexpr Exponents force{1, 1, -2, 0, 0, 0, 0, 0};
constexpr Exponents conductance{-1, -2, 3, 2, 0, 0, 0, 0};
constexpr Exponents flux_density{1, 0, -2, -1, 0, 0, 0, 0};
constexpr Exponents voltage{1, 2, -3, -1, 0, 0, 0, 0};
constexpr Exponents power{1, 2, -3, 0, 0, 0, 0, 0};
constexpr Exponents pressure{1, -1, -2, 0, 0, 0, 0, 0};
constexpr Exponents frequency{0, 0, -1, 0, 0, 0, 0, 0};
constexpr Exponents resistance{1, 2, -3, -2, 0, 0, 0, 0};
constexpr Exponents flux{1, 2, -2, -1, 0, 0, 0, 0};
constexpr Exponents speed{0, 1, -1, 0, 0, 0, 0, 0};
constexpr Exponents angular_speed{0, 0, -1, 0, 0, 0, 0, 1};
}  // namespace dim

struct SymbolRow {
  std::string_view symbol;
  double scale;
  Exponents exponents;
  bool prefix;
};

// The whole vocabulary besides the special words. Symbols that look prefixed ("mi", "min",
// "cd", "Pa", "Nm", "mmHg") are entries of their own, and entries win over prefixes.
constexpr SymbolRow kSymbols[] = {
    {"%", 0.01, dim::none, false},
    {"A", 1, dim::current, true},
    {"C", 1, dim::charge, true},
    {"F", 1, dim::capacitance, true},
    {"H", 1, dim::inductance, true},
    {"J", 1, dim::energy, true},
    {"K", 1, dim::temperature, true},
    {"L", 0.001, dim::volume, true},
    {"N", 1, dim::force, true},
    {"S", 1, dim::conductance, true},
    {"T", 1, dim::flux_density, true},
    {"V", 1, dim::voltage, true},
    {"W", 1, dim::power, true},
    {"g", 0.001, dim::mass, true},
    {"h", 3600, dim::time, false},
    {"m", 1, dim::length, true},
    {"s", 1, dim::time, true},
    {"t", 1000, dim::mass, false},
    // The atomic mass unit, 1/12 of a carbon-12 atom.
    {"u", 1.66053906660e-27, dim::mass, false},
    {"kg", 1, dim::mass, false},
    {"cd", 1, dim::luminous, false},
    {"hr", 3600, dim::time, false},
    {"Pa", 1, dim::pressure, true},
    {"Hz", 1, dim::frequency, true},
    {"Ω", 1, dim::resistance, true},
    {"Wb", 1, dim::flux, true},
    {"eV", 1.602176634e-19, dim::energy, true},
    {"Wh", 3600, dim::energy, true},
    {"Nm", 1, dim::energy, false},
    {"ft", 0.3048, dim::length, false},
    {"mi", 1609.344, dim::length, false},
    {"yd", 0.9144, dim::length, false},
    {"hp", 745.6998715822702, dim::power, false},
    {"yr", 31557600, dim::time, false},
    {"VA", 1, dim::power, true},
    {"mol", 1, dim::amount, true},
    {"rad", 1, dim::angle, true},
    {"min", 60, dim::time, false},
    {"day", 86400, dim::time, false},
    {"atm", 101325, dim::pressure, false},
    {"bar", 100000, dim::pressure, true},
    {"ohm", 1, dim::resistance, true},
    {"mph", 0.44704, dim::speed, false},
    {"cal", 4.184, dim::energy, true},
    {"Cal", 4184, dim::energy, false},
    {"rpm", 0.10471975511965977, dim::angular_speed, false},  // 2π/60
    {"var", 1, dim::power, true},
    {"VAr", 1, dim::power, true},
    {"mho", 1, dim::conductance, false},
    {"mmHg", 133.322387415, dim::pressure, false},
};

struct SpecialRow {
  std::string_view word;
  double scale;
  double offset;
  Exponents exponents;
};

// Tried only after the table; none takes a prefix.
constexpr SpecialRow kSpecialWords[] = {
    {"°", 0.017453292519943295, 0, dim::angle},  // π/180
    {"deg", 0.017453292519943295, 0, dim::angle},
    {"rev", 6.283185307179586, 0, dim::angle},  // 2π
    {"°C", 1, 273.15, dim::temperature},
    {"degC", 1, 273.15, dim::temperature},
};

struct PrefixRow {
  std::string_view prefix;  // one character
  double factor;
};

// Input prefixes only: no T, P, h, da or d.
constexpr PrefixRow kPrefixes[] = {
    {"G", 1e9},  {"M", 1e6},  {"k", 1000}, {"c", 0.01},  {"m", 0.001},  {"u", 1e-6},
    {"µ", 1e-6}, {"μ", 1e-6}, {"n", 1e-9}, {"p", 1e-12}, {"f", 1e-15},
};

// A text of up to 7 bytes and its length as one number, so that the table is searched by
// comparing numbers; no symbol is longer.
constexpr std::size_t kMaxKeyBytes = 7;
constexpr std::uint64_t symbol_key(std::string_view text) {
  std::uint64_t key = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) key |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * (i + 1));
  return key;
}

// The symbols by key in an open-addressed table: a lookup is a multiply and a probe or two.
constexpr std::size_t kSymbolCount = std::size(kSymbols);
constexpr int kSlotBits = 7;
constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
static_assert(kSymbolCount * 2 <= kSlots);

constexpr std::size_t slot_of(std::uint64_t key) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
}

struct SymbolSlot {
  std::uint64_t key = 0;  // 0: empty; a key has its length in the low byte, so is never 0
  const SymbolRow* row = nullptr;
};

constexpr std::array<SymbolSlot, kSlots> kSymbolSlots = [] {
  std::array<SymbolSlot, kSlots> slots{};
  for (const SymbolRow& row : kSymbols) {
    const std::uint64_t key = symbol_key(row.symbol);
    std::size_t i = slot_of(key);
    while (slots[i].key != 0) i = (i + 1) % kSlots;
    slots[i] = {key, &row};
  }
  return slots;
}();

static_assert([] {
  for (const SymbolRow& row : kSymbols) {
    if (row.symbol.empty() || row.symbol.size() > kMaxKeyBytes) return false;
  }
  return true;
}());

const SymbolRow* find_symbol(std::string_view symbol) {
  if (symbol.empty() || symbol.size() > kMaxKeyBytes) return nullptr;
  const std::uint64_t key = symbol_key(symbol);
  for (std::size_t i = slot_of(key);; i = (i + 1) % kSlots) {
    if (kSymbolSlots[i].key == key) return kSymbolSlots[i].row;
    if (kSymbolSlots[i].key == 0) return nullptr;
  }
}

}  // namespace

std::optional<UnitSymbol> unit_symbol(std::string_view symbol) {
  const SymbolRow* row = find_symbol(symbol);
  if (!row) return std::nullopt;
  return UnitSymbol{row->scale, row->exponents, row->prefix};
}

const Exponents* unit_of_word(std::string_view word, double& scale, double& offset) {
  const auto found = [&](double row_scale, double row_offset, const Exponents& exponents) {
    scale = row_scale;
    offset = row_offset;
    return &exponents;
  };
  if (const SymbolRow* row = find_symbol(word)) return found(row->scale, 0, row->exponents);
  for (const SpecialRow& row : kSpecialWords) {
    if (row.word == word) return found(row.scale, row.offset, row.exponents);
  }
  for (const PrefixRow& row : kPrefixes) {
    if (word.size() <= row.prefix.size() || !word.starts_with(row.prefix)) continue;
    const SymbolRow* symbol = find_symbol(word.substr(row.prefix.size()));
    if (symbol && symbol->prefix) return found(row.factor * symbol->scale, 0, symbol->exponents);
    return nullptr;  // prefixes are single characters, so at most one can match
  }
  return nullptr;
}

}  // namespace velk
