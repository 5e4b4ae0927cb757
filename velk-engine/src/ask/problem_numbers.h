// Printed problem numbers: "6.2 An astronaut's space suit ...", "14.2 2.0 mol of an ideal gas ...",
// "21.9 (a) Find ...", "12. A car ...", and the numbers of its figures: "Fig. 4.3 shows ...".
#pragma once

#include <vector>

#include "ask/tokens.h"

namespace velk {

// A number that opens the question as a book numbers its problems is no stated value: it goes
// when a part letter ("(a)", "(b)"), another number or a capitalised word that is no unit of it follows.
// Where that word is a unit ("1.9 A flowerpot"), it goes when another number follows the unit, or
// a plain word where the question asks a part "(a)".
// So too the number of a figure, table or equation the problem refers to ("Fig. 4.3", "Table 2").
std::vector<QuestionToken> without_problem_numbers(std::vector<QuestionToken> tokens);

}  // namespace velk
