// The typo matcher of the index against a plain pass over the whole vocabulary, word for word:
// every keystroke of every worded question, documented question and test search, on the model
// pack, the search fixture and a pack of the full model's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ask/index.h"
#include "ask/score.h"
#include "ask/tokens.h"
#include "ask/words.h"
#include "ask_fixture.h"
#include "velk/json.h"
#include "velk/pack.h"
#include "velk/text.h"

namespace velk {
namespace { namespace CORVEL_UNITY_ID {

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::filesystem::path source(const char* path) { return std::filesystem::path(CORVEL_SOURCE_DIR) / path; }

Pack pack_at(const char* path) { return ask_fixture::source_pack(path); }

// The matcher as one pass over every vocabulary word: the plain form the index must agree with.
QueryWord plain_matches(const ReaderIndex& index, std::string_view word, bool typing) {
  // Lengths are counted in characters, not bytes, because the thresholds below depend on them:
  // "µF" is two characters but three bytes.
  const std::vector<char32_t> decoded = code_points(word);
  const std::u32string chars(decoded.begin(), decoded.end());
  const std::size_t c = chars.size();
  QueryWord out;
  for (std::size_t i = 0; i < index.vocabulary.size(); ++i) {
    const std::string& v = index.vocabulary[i];
    float weight = 0.0f;
    const float prefix = typing ? 0.85f : 0.7f;
    if (v == word) {
      weight = 1.0f;
    } else if (c <= 1) {
      weight = 0.0f;
    } else if (c <= 3) {
      // Two or three characters never reach the edit distance. Two may begin a word only while
      // typing, so "po" finds "power" at 0.85 but a finished "po" finds nothing; three may begin
      // one either way.
      weight = starts_with(v, word) && (typing || c == 3) ? prefix : 0.0f;
    } else if (starts_with(v, word)) {
      weight = prefix;
    } else {
      // Below seven characters one edit is allowed, from seven on two. "pendlm" has six and is two
      // letters short of "pendulum", so it finds nothing; "pendxlxm" has eight and two wrong
      // letters, so it matches at 0.5.
      const std::size_t allowance = c < 7 ? 1 : 2;
      // The allowance comes from the full length, but only the first kEditWindow characters are
      // compared. Words that differ beyond the window have distance 0, and 0 and 1 both weigh
      // 0.65.
      const std::u32string_view a = std::u32string_view(chars).substr(0, kEditWindow);
      const std::u32string_view b = std::u32string_view(index.vocabulary_chars[i]).substr(0, kEditWindow);
      if (const std::optional<std::size_t> d = bounded_edit_distance(a, b, allowance)) {
        weight = *d < 2 ? 0.65f : 0.5f;
      }
    }
    if (weight > 0.0f) out.push_back({v, weight});
  }
  // Weights fall and equal weights run in word order, so with distinct words the order is fully
  // determined and can be compared position by position. Sorting has to come before the cut, or
  // strong matches late in the vocabulary could be lost.
  std::sort(out.begin(), out.end(), [](const Expansion& a, const Expansion& b) {
    return a.weight != b.weight ? a.weight > b.weight : a.word < b.word;
  });
  if (out.size() > kExpansionLimit) out.resize(kExpansionLimit);
  return out;
}

// Every text a search or a question of the suite types.
std::vector<std::string> typed_texts(const Pack& model) {
  std::vector<std::string> texts = {
      "energy ", "pendulum", "pe", "pendlum ", "kinetc enrgy", "electromagnetik", "kinetc energy",
      "what is the kinetic energy of a pendulum swinging at a frequency of", "translational", "cyclist",
      "velocity", "pair", "Uniform  Motion", "motion uniform", "Uniform Motion ", "constant velocity ",
      "velocity constant ", "xx pendulum ", "pen", "pen ", "resistance", "kinetic-energy ", "kinetic energy ",
      "the", "force", "lens", "lenses", "lenses about light", "zzzzqqq", "x", "ke", "Kinetic energy",
      "search  kinetic  energy ", "\u03b8 \u03c9 \u00b5F \u03a9", "x-rays--beam", "what's", "batteries joules",
      std::string(40, 'a') + "x", "abcd", "abce",
  };
  for (const Json& form : model.forms) {
    if (form["q"].is_string()) texts.push_back(form["q"].as_string());
    if (!form["checks"].is_array()) continue;
    for (const Json& check : form["checks"].as_array()) {
      if (check["q"].is_string()) texts.push_back(check["q"].as_string());
    }
  }
  for (const char* folder : {"corvel/tests/data/worded_questions", "corvel/tests/data/fresh_questions"}) {
    for (const auto& file : std::filesystem::directory_iterator(source(folder))) {
      Result<Json> cases = parse_json(file_text(file.path()));
      // A file that does not parse or is not a list is passed over and adds no texts.
      if (!cases || !cases->is_array()) continue;
      for (const Json& c : cases->as_array()) {
        if (c["q"].is_string()) texts.push_back(c["q"].as_string());
      }
    }
  }
  return texts;
}

// The normalised words of the texts as the search reads them, and every keystroke of each.
std::set<std::string> typed_words(const std::vector<std::string>& texts) {
  std::set<std::string> words;
  for (const std::string& text : texts) {
    for (const QuestionToken& token : tokenize_question(text)) {
      if (token.kind != TokenKind::Word) continue;
      const std::string word = without_apostrophes(token.lower);
      std::vector<std::string> forms = {normalize_word(word)};
      for (const std::string_view piece : text_pieces(word, '-')) forms.push_back(normalize_word(piece));
      for (const std::string& form : forms) {
        std::size_t pos = 0;
        // Each step moves pos past one whole character, so "pen" adds "p", "pe" and "pen", and no
        // prefix ends inside a multi-byte character.
        while (pos < form.size()) {
          next_code_point(form, pos);
          words.insert(form.substr(0, pos));
        }
        // A letter dropped and two letters swapped, as typos.
        if (form.size() > 2) {
          // "pendulum" loses the letter at index 4 and becomes "pendlum"; the swap below makes it
          // "pnedulum". The length check guarantees that indices 1 and 2 exist.
          words.insert(form.substr(0, form.size() / 2) + form.substr(form.size() / 2 + 1));
          std::string swapped = form;
          std::swap(swapped[1], swapped[2]);
          words.insert(swapped);
        }
      }
    }
  }
  return words;
}

void expect_same_matches(const Pack& pack, const std::set<std::string>& words, const char* name) {
  const ReaderIndex index = build_reader_index(pack);
  std::size_t compared = 0;
  for (const std::string& word : words) {
    for (const bool typing : {false, true}) {
      const QueryWord want = plain_matches(index, word, typing);
      const QueryWord got = fuzzy_matches(index, word, typing);
      // Sizes are asserted first so that got[i] stays in range below. A failed ASSERT leaves only
      // this helper, so the calling test goes on with its next pack.
      ASSERT_EQ(got.size(), want.size()) << name << ": " << word << " typing " << typing;
      for (std::size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ(got[i].word, want[i].word) << name << ": " << word << " typing " << typing;
        ASSERT_EQ(got[i].weight, want[i].weight) << name << ": " << word << " typing " << typing;
      }
      ++compared;
    }
  }
  // Guards against passing on an empty word set: each word is compared twice, so at least 51
  // distinct words are needed.
  EXPECT_GT(compared, 100u) << name;
}

TEST(AskSearchMatcher, AgreesWithAPassOverTheWholeVocabulary) {
  const Pack model = pack_at("corvel/src/model_pack.json");
  const std::vector<std::string> texts = typed_texts(model);
  std::set<std::string> words = typed_words(texts);
  expect_same_matches(model, words, "model");
  expect_same_matches(pack_at("velk-engine/tests/data/packs/reader_search.json"), words, "fixture");

  // Vocabulary words as typed and with a typo each, on a vocabulary of the model's words and
  // long and non-Latin ones.
  Pack wide = model;
  Relation extra;
  extra.key = "extra";
  extra.name = "extra words";
  // Runs of 46, 40 and 41 characters that share their first 38 letters, so they differ only close
  // to or beyond the point where the comparison is cut, then accented and Greek words whose byte
  // and character counts differ.
  extra.examples = {std::string(45, 'a') + "b " + std::string(38, 'a') + "bc " + std::string(41, 'a') +
                    " \u03b8\u03b1\u03bb\u03c3 \u00e9nergie energie \u00b5farad"};
  wide.relations.push_back(extra);
  const ReaderIndex index = build_reader_index(wide);
  std::vector<std::string> vocabulary_texts(index.vocabulary.begin(), index.vocabulary.end());
  words = typed_words(vocabulary_texts);
  words.insert(std::string(44, 'a') + "c");
  words.insert(std::string(39, 'a'));
  // Three characters, so only a prefix could match: "θασ" does not begin "θαλσ" and gets nothing
  // from it, though it is one letter away. Counted in bytes it would pass for a six-letter word
  // and match.
  words.insert("\u03b8\u03b1\u03c3");
  expect_same_matches(wide, words, "wide");
}

}}  // namespace
}  // namespace velk
