// Python-style patterns: the first line is the pattern (its first byte also picks the flags),
// the rest the subject to split and match.
#include <cstdint>

#include "fuzz_target.h"
#include "pyre.h"

CORVEL_FUZZ_TARGET(patterns) {
  const auto [pattern, subject] = corvel_fuzz::split_line(data);
  const unsigned char pick = pattern.empty() ? 0 : static_cast<unsigned char>(pattern[0]);
  std::uint32_t flags = 0;
  if (pick & 1) flags |= velk::kPyReIgnoreCase;
  if (pick & 2) flags |= velk::kPyReMultiline;
  if (pick & 4) flags |= velk::kPyReDotAll;
  if (pick & 8) flags |= velk::kPyReVerbose;
  const auto compiled = velk::compile_py_pattern(pattern, flags);
  if (!compiled) return;
  (void)velk::py_re_split(**compiled, subject);
  const auto match = velk::py_re_fullmatch(**compiled, velk::PyValue::str(std::string(subject)));
  if (match && match->kind() == velk::PyKind::Match) (void)velk::py_re_groups(match->as_match());
}
