// Which symbol an input name means. Tried in order: the symbol's own name; "kind/role";
// the kind in words ("Spring Constant"); a label phrase ("acceleration due to gravity"); the
// symbol's description. Wherever a rule asks for one symbol, two count as none.
#include <algorithm>

#include "velk/engine.h"
#include "velk/text.h"

namespace velk {
namespace {

// The only symbol that passes the test; none when no symbol or several do.
template <class Test>
const SymbolSpec* only_symbol(const std::vector<SymbolSpec>& symbols, Test test) {
  const SymbolSpec* found = nullptr;
  for (const SymbolSpec& s : symbols) {
    if (!test(s)) continue;
    if (found) return nullptr;
    found = &s;
  }
  return found;
}

std::optional<std::string> name_of(const SymbolSpec* s) {
  if (!s) return std::nullopt;
  return s->name;
}

// Trimmed, lower case, "_" read as a blank.
std::string name_key(std::string_view name) {
  std::string key = lower_unicode(trim_unicode(name));
  std::replace(key.begin(), key.end(), '_', ' ');
  return key;
}

}  // namespace

std::optional<std::string> match_input_symbol(const std::vector<SymbolSpec>& symbols, const Pack& pack,
                                              std::string_view name) {
  for (const SymbolSpec& s : symbols) {
    if (s.name == name) return s.name;
  }

  if (const std::size_t slash = name.find('/'); slash != std::string_view::npos) {
    const std::string_view kind = name.substr(0, slash);
    std::string_view role = name.substr(slash + 1);
    if (role.empty()) role = "plain";
    return name_of(only_symbol(symbols, [&](const SymbolSpec& s) { return s.kind == kind && s.role == role; }));
  }

  const std::string key = name_key(name);
  std::string kind_key = key;
  std::replace(kind_key.begin(), kind_key.end(), ' ', '_');
  if (const SymbolSpec* s = only_symbol(symbols, [&](const SymbolSpec& s) { return s.kind == kind_key; })) {
    return s->name;
  }

  if (!pack.labels.empty()) {
    if (auto label = pack.labels.find(key); label != pack.labels.end()) {
      const PhraseLabel& l = label->second;
      const bool any_both = std::any_of(symbols.begin(), symbols.end(),
                                        [&](const SymbolSpec& s) { return s.kind == l.kind && s.role == l.role; });
      if (any_both) {
        return name_of(
            only_symbol(symbols, [&](const SymbolSpec& s) { return s.kind == l.kind && s.role == l.role; }));
      }
      return name_of(only_symbol(symbols, [&](const SymbolSpec& s) { return s.kind == l.kind; }));
    }
  }

  return name_of(only_symbol(symbols, [&](const SymbolSpec& s) { return !s.desc.empty() && lower_unicode(s.desc) == key; }));
}

}  // namespace velk
