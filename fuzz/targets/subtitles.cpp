// Subtitles and chapters: each line "START END TEXT" (frames) is one narration text and one
// chapter mark at START; the first line gives the frame rate and the video's length in frames.
#include <cstdlib>
#include <string>

#include "fuzz_target.h"
#include "record/side_files.h"

namespace {

std::uint64_t take_number(std::string_view& text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  std::uint64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
  }
  if (at < text.size() && text[at] == ' ') ++at;
  text.remove_prefix(at);
  return value;
}

}  // namespace

CORVEL_FUZZ_TARGET(subtitles) {
  auto [head, rest] = corvel_fuzz::split_line(data);
  const std::uint32_t fps = static_cast<std::uint32_t>(take_number(head) % 241);
  const std::uint64_t frames = take_number(head);
  std::vector<telmor::TimedText> texts;
  std::vector<telmor::ChapterMark> chapters;
  while (!rest.empty()) {
    auto [line, next] = corvel_fuzz::split_line(rest);
    rest = next;
    const std::uint64_t start = take_number(line);
    const std::uint64_t end = take_number(line);
    const double rate = fps == 0 ? 1.0 : fps;
    texts.push_back({std::string(line), static_cast<double>(start) / rate, static_cast<double>(end) / rate});
    chapters.push_back({start, std::string(line)});
    if (line.empty()) break;
  }
  (void)telmor::srt_text(texts);
  (void)telmor::vtt_text(texts);
  (void)telmor::chapter_problems(chapters, fps == 0 ? 1 : fps, frames);
}
