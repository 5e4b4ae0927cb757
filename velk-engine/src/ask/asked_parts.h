// A question that asks for several quantities at once: "(a) her final velocity and (b) how far
// she travels", "find its velocity and its displacement after 3.0 s", "the combined resistance in
// parallel? and in series?".
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ask/tokens.h"
#include "velk/pack.h"

namespace velk {

struct AskedParts {
  std::vector<std::string> outputs;  // in the order asked, without repeats
  bool path_length = false;          // a part asks the distance travelled, not the displacement
};

// The asked parts of a question, each with its longest label phrase (none where two of that
// length disagree): what `asked_outputs` reads of the question, whatever the procedure. The
// labels of a question of one part are not read.
struct QuestionParts {
  std::vector<std::vector<std::string>> parts;  // the lower-case words of each part
  std::vector<std::optional<PhraseLabel>> labels;
};

QuestionParts question_parts(const Pack& pack, std::span<const QuestionToken> tokens);

// The outputs of the procedure that the asked parts name, one per part; none unless every part
// names one of them and they are at least two.
AskedParts asked_outputs(const Pack& pack, const Procedure& procedure, std::span<const QuestionToken> tokens);
AskedParts asked_outputs(const Procedure& procedure, const QuestionParts& question);

// "(a) ... (b) ...": the number of part letters written in brackets.
std::size_t part_letter_count(std::span<const QuestionToken> tokens);

}  // namespace velk
