/*
 * Makes a placed force negative when the stated momenta show the motion being lost. The slots,
 * stated values and placed texts share one index, so a position found among the slots must be
 * valid in the other two.
 */
#include "ask/opposing_forces.h"

#include <fmt/format.h>

namespace velk {

namespace {

std::optional<std::size_t> slot_of(std::span<const SymbolSpec* const> slots, std::string_view kind, std::string_view role) {
  // The first match wins, and an empty role accepts whatever role the slot has.
  for (std::size_t c = 0; c < slots.size(); ++c) {
    if (slots[c]->kind == kind && (role.empty() || slots[c]->role == role)) return c;
  }
  return std::nullopt;
}

}  // namespace

void oppose_falling_momentum(const SymbolSpec& target, std::span<const SymbolSpec* const> slots,
                             std::span<const StatedValue* const> stated, std::vector<std::optional<std::string>>& placed,
                             std::vector<std::string>& notes) {
  if (target.kind != "time") return;
  const std::optional<std::size_t> before = slot_of(slots, "momentum", "initial"), after = slot_of(slots, "momentum", "final");
  const std::optional<std::size_t> force = slot_of(slots, "force", "");
  if (!before || !after || !force || stated[*before] == nullptr || stated[*after] == nullptr || stated[*force] == nullptr) return;
  if (slots[*force]->sign != "any" || !placed[*force] || placed[*force]->starts_with("-")) return;
  // Both are compared in SI, so momenta stated in different units still order correctly.
  const std::optional<double> p1 = stated_si(*stated[*before]), p2 = stated_si(*stated[*after]);
  if (!p1 || !p2 || *p2 >= *p1) return;
  // The note is built before the insert, so it quotes the unsigned text: "5000", then "-5000".
  notes.push_back(fmt::format("The stated {} is read as -{}: the momentum falls, so the force acts against it.", *placed[*force],
                              *placed[*force]));
  placed[*force]->insert(0, "-");
}

}  // namespace velk
