/*
 * Turns a recording's frame-stamped texts and chapters into files beside the video and describes
 * them in a JSON report. Frame numbers become seconds first. Long texts are then cut into cues
 * that share the text's time by length, and the SRT and WebVTT files are printed from the same
 * cues. Chapters become lines of clock time and title and are also checked for length and start.
 * Subtitles, chapters and narration script are written in that order, and the first file that
 * cannot be written ends the work, leaving the earlier files and report entries in place.
 */
#include "record/side_files.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <system_error>

#include "narrate/settings.h"
#include "platform/process.h"
#include "platform/whole_file.h"
#include "velk/text.h"

namespace telmor {
namespace {

// Both limits count code points, not bytes. A text over 84 is cut into several cues; a cue over 42
// is broken into two lines.
constexpr std::size_t kCueChars = 84;
constexpr std::size_t kLineChars = 42;

std::size_t length(std::string_view text) { return velk::code_point_count(text); }

// Frame 45 at 30 fps gives 1.5. An fps of 0 is taken as 1, so the division stays finite.
double frame_seconds(std::uint64_t frame, std::uint32_t fps) {
  return static_cast<double>(frame) / static_cast<double>(fps == 0 ? 1 : fps);
}

// Collapses each run of Unicode white space to one blank and drops it at both ends: "  a \n b "
// becomes "a b". Besides making lengths comparable, this removes line breaks, and a blank line
// inside a text would end the cue early in SRT and WebVTT.
std::string normalise(std::string_view text) {
  std::string out;
  bool pending_blank = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t c = velk::next_code_point(text, pos);
    if (velk::is_unicode_space(c)) {
      // The blank is only remembered here and is written when another character follows, so
      // trailing space never reaches the result. Leading space is ignored because the result is
      // still empty.
      pending_blank = !out.empty();
      continue;
    }
    if (pending_blank) out += ' ';
    pending_blank = false;
    out.append(text.substr(start, pos - start));
  }
  return out;
}

std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    if (velk::is_unicode_space(velk::next_code_point(text, pos))) {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has unspecified content, so it has to be cleared before it collects
      // the next word.
      word.clear();
    } else {
      word.append(text.substr(start, pos - start));
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// Greedy packing: an item joins the last piece, after a blank, while it fits.
void pack(std::vector<std::string>& pieces, std::string item, std::size_t& last_length, bool& open) {
  // The caller keeps last_length, the code points in the last piece, between calls so that the
  // growing piece is not counted again for each item. It starts with open false, which makes the
  // first item begin a piece.
  const std::size_t item_length = length(item);
  // The 1 is the joining blank: pieces of 40 and 43 make exactly 84 and are joined, while 40 and
  // 44 make 85 and stay apart.
  if (open && last_length + 1 + item_length <= kCueChars) {
    pieces.back() += ' ';
    pieces.back() += item;
    last_length += 1 + item_length;
    return;
  }
  pieces.push_back(std::move(item));
  last_length = item_length;
  open = true;
}

// Cuts at the gentlest place that works: at sentence ends, then at commas, semicolons and colons
// in a sentence that is still too long, and between words only in a clause that is still too long.
std::vector<std::string> cut_pieces(const std::string& text) {
  std::vector<std::string> pieces;
  for (std::string& sentence : split_after_chars(text, U'.', U'!', U'?')) {
    if (length(sentence) <= kCueChars) {
      pieces.push_back(std::move(sentence));
      continue;
    }
    for (std::string& clause : split_after_chars(sentence, U',', U';', U':')) {
      if (length(clause) <= kCueChars) {
        pieces.push_back(std::move(clause));
        continue;
      }
      std::vector<std::string> packed;
      std::size_t packed_length = 0;
      bool open = false;
      // A single word of more than 84 characters is not cut, so it becomes an oversized piece of
      // its own.
      for (std::string& word : words_of(clause)) pack(packed, std::move(word), packed_length, open);
      for (std::string& piece : packed) pieces.push_back(std::move(piece));
    }
  }
  // The cuts above can leave very short pieces, such as a sentence of one word. Neighbours are
  // packed together again in order, up to the same limit, so that they do not flash by as separate
  // cues.
  std::vector<std::string> merged;
  std::size_t merged_length = 0;
  bool open = false;
  for (std::string& piece : pieces) pack(merged, std::move(piece), merged_length, open);
  return merged;
}

// Appends one cue for a text that fits, with its times unchanged. A longer text gets one cue for
// each piece, back to back, each lasting in proportion to its code points. Pieces of 60 and 40
// over 10 s to 20 s run from 10 to 16 and from 16 to 20.
void add_cues(std::vector<Cue>& cues, const TimedText& timed) {
  const std::string text = normalise(timed.text);
  if (length(text) <= kCueChars) {
    cues.push_back(Cue{text, timed.start, timed.end});
    return;
  }
  const std::vector<std::string> pieces = cut_pieces(text);
  std::size_t total = 0;
  for (const std::string& piece : pieces) total += length(piece);
  // Keeps the division below defined whatever the pieces hold.
  if (total == 0) total = 1;
  double start = timed.start;
  std::size_t running = 0;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    running += length(pieces[k]);
    // Each end is worked out from the running total rather than added to the previous end, so
    // rounding errors do not build up. The last piece takes the text's own end exactly.
    const double end = k + 1 == pieces.size()
                           ? timed.end
                           : timed.start + static_cast<double>(running) * (timed.end - timed.start) / static_cast<double>(total);
    cues.push_back(Cue{pieces[k], start, end});
    start = end;
  }
}

velk::Result<std::monostate> write_text_file(const std::filesystem::path& path, const std::string& text) {
  if (auto written = write_whole_file(path, text); !written) {
    return velk::fail(fmt::format("could not write {}: {}", path.string(), written.error()));
  }
  return std::monostate{};
}

velk::Json rounded_seconds(double seconds) {
  // Rounds to milliseconds. JSON has no number for infinity or NaN, so such a value becomes a
  // default Json instead.
  const double rounded = std::round(seconds * 1000.0) / 1000.0;
  return std::isfinite(rounded) ? velk::Json(rounded) : velk::Json();
}

std::string chapters_text(const std::vector<ChapterMark>& chapters, std::uint32_t fps) {
  std::string text;
  for (const ChapterMark& chapter : chapters) {
    // At 30 fps a chapter at frame 1950 is 65 s in, so its line starts with "1:05".
    text += fmt::format("{} {}\n", short_clock(frame_seconds(chapter.frame, fps)), chapter.title);
  }
  return text;
}

std::string narration_script(const Recording& recording) {
  std::string text;
  for (const NarrationText& entry : recording.narration_texts) {
    text += fmt::format("[{} - {}] {}\n", short_clock(frame_seconds(entry.start, recording.fps)),
                        short_clock(frame_seconds(entry.end, recording.fps)), entry.text);
    const std::string spoken = apply_pronunciations(recording.narration.pronunciations, entry.text);
    // The second line appears only where the pronunciations change the text, and shows the wording
    // meant for the speech program.
    if (spoken != entry.text) text += fmt::format("    spoken: {}\n", spoken);
  }
  return text;
}

std::vector<TimedText> timed_texts(const Recording& recording, bool& from_narration) {
  std::vector<TimedText> texts;
  // The two lists are never mixed: a single narration text is enough to leave out the captions,
  // even if that text is empty.
  from_narration = !recording.narration_texts.empty();
  auto add = [&](std::uint64_t start, std::uint64_t end, const std::string& text) {
    // Empty texts are dropped here, so the result can be empty although the recording has entries;
    // no subtitle files are written then.
    if (!text.empty()) texts.push_back({text, frame_seconds(start, recording.fps), frame_seconds(end, recording.fps)});
  };
  if (from_narration) {
    for (const NarrationText& entry : recording.narration_texts) add(entry.start, entry.end, entry.text);
  } else {
    for (const CaptionText& entry : recording.caption_texts) add(entry.start, entry.end, entry.text);
  }
  return texts;
}

}  // namespace

std::string path_text(const std::filesystem::path& path) { return replace_invalid_utf8(path.string()); }

// Cuts after any of the three marks, but only where white space or the end of the text follows.
// "It is 3.5 m. Go!" gives "It is 3.5 m." and "Go!". The mark stays with the part before it.
std::vector<std::string> split_after_chars(std::string_view text, char32_t a, char32_t b, char32_t c) {
  std::vector<std::string> parts;
  std::string current;
  auto close = [&] {
    // Parts are trimmed and blank ones dropped, so the white space after a mark does not open the
    // next part. The trimmed view points into current and must be copied before current is
    // cleared.
    const std::string_view trimmed = velk::trim_unicode(current);
    if (!trimmed.empty()) parts.emplace_back(trimmed);
    current.clear();
  };
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t ch = velk::next_code_point(text, pos);
    current.append(text.substr(start, pos - start));
    if (ch != a && ch != b && ch != c) continue;
    if (pos >= text.size()) {
      close();
      continue;
    }
    // Looks ahead with a copy of the position, leaving the following character for the next round.
    // In "Wait... what" only the third full stop is followed by a blank, so the dots stay
    // together.
    std::size_t peek = pos;
    if (velk::is_unicode_space(velk::next_code_point(text, peek))) close();
  }
  close();
  return parts;
}

// Breaks a long cue once, at the blank nearest the middle. One without a blank comes back
// unchanged, and a line can still be longer than 42 when the blank lies off centre.
std::string split_caption_line(std::string_view text) {
  const std::vector<char32_t> chars = velk::code_points(text);
  if (chars.size() <= kLineChars) return std::string(text);
  const std::size_t half = chars.size() / 2;
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] != U' ') continue;
    const std::size_t distance = i > half ? i - half : half - i;
    const std::size_t best_distance = best ? (*best > half ? *best - half : half - *best) : 0;
    // The strict comparison lets the earlier blank win a tie: with 50 characters and blanks at 20
    // and 30, both 5 from the middle, the break goes to 20.
    if (!best || distance < best_distance) best = i;
  }
  if (!best) return std::string(text);
  std::string out;
  for (std::size_t i = 0; i < chars.size(); ++i) velk::append_utf8(out, i == *best ? U'\n' : chars[i]);
  return out;
}

std::vector<Cue> build_captions(const std::vector<TimedText>& texts) {
  std::vector<Cue> cues;
  for (const TimedText& timed : texts) add_cues(cues, timed);
  return cues;
}

std::filesystem::path side_file_path(const std::filesystem::path& output, std::string_view extension) {
  std::string stem = output.has_filename() ? replace_invalid_utf8(file_stem(output)) : std::string();
  // An output without a usable name still needs one for its side files, so they are called "video"
  // with the extension added.
  if (stem.empty()) stem = "video";
  std::filesystem::path path = output;
  path.replace_filename(fmt::format("{}.{}", stem, extension));
  return path;
}

std::string subtitle_time(double seconds, char separator) {
  // Rounding to whole milliseconds before splitting lets the carry run through: 3599.9996 s
  // becomes 3600000 ms and prints as one full hour, not as 60 seconds.
  const double scaled = std::round(std::max(seconds, 0.0) * 1000.0);
  // The limit is 2 to the power of 64. Converting a double that large to the integer type is
  // undefined, so it is capped; the negated test also catches NaN.
  const std::uint64_t ms = !(scaled < 1.8446744073709552e19) ? std::numeric_limits<std::uint64_t>::max()
                                                             : static_cast<std::uint64_t>(scaled);
  return fmt::format("{:02}:{:02}:{:02}{}{:03}", ms / 3600000, (ms / 60000) % 60, (ms / 1000) % 60, separator, ms % 1000);
}

std::string short_clock(double seconds) {
  // Part seconds are cut off, not rounded, so 59.9 prints as 0:59 and a chapter is never shown
  // later than it starts. Negative values and NaN print as 0:00.
  const double whole = std::floor(seconds);
  const std::uint64_t s = !(whole > 0) ? 0
                          : whole >= 1.8446744073709552e19 ? std::numeric_limits<std::uint64_t>::max()
                                                           : static_cast<std::uint64_t>(whole);
  if (s < 3600) return fmt::format("{}:{:02}", s / 60, s % 60);
  return fmt::format("{}:{:02}:{:02}", s / 3600, (s / 60) % 60, s % 60);
}

std::string srt_text(const std::vector<TimedText>& texts) {
  std::string out;
  // SRT numbers start at 1 and run on through the whole file, not afresh for each text.
  std::size_t number = 0;
  for (const Cue& cue : build_captions(texts)) {
    out += fmt::format("{}\n{} --> {}\n{}\n\n", ++number, subtitle_time(cue.start, ','), subtitle_time(cue.end, ','),
                       split_caption_line(cue.text));
  }
  return out;
}

std::string vtt_text(const std::vector<TimedText>& texts) {
  // WebVTT requires this signature first and a blank line after it, before the first cue.
  std::string out = "WEBVTT\n\n";
  for (const Cue& cue : build_captions(texts)) {
    out += fmt::format("{} --> {}\n{}\n\n", subtitle_time(cue.start, '.'), subtitle_time(cue.end, '.'),
                       split_caption_line(cue.text));
  }
  return out;
}

std::vector<std::string> chapter_problems(const std::vector<ChapterMark>& chapters, std::uint32_t fps,
                                          std::uint64_t frames) {
  std::vector<std::string> problems;
  if (chapters.empty()) return problems;
  const double first = frame_seconds(chapters.front().frame, fps);
  if (std::floor(first) > 0) problems.push_back(fmt::format("the first chapter starts at {}, not 0:00", short_clock(first)));
  if (chapters.size() < 3) problems.push_back(fmt::format("{} chapters; YouTube shows chapters from three", chapters.size()));
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    const double start = frame_seconds(chapters[i].frame, fps);
    const double next = i + 1 < chapters.size() ? frame_seconds(chapters[i + 1].frame, fps) : frame_seconds(frames, fps);
    // Compares whole seconds, as the chapter list shows them: from 9.6 s to 19.5 s is 19 - 9 = 10
    // and passes. The last chapter is measured to the end of the video. A chapter placed before
    // its predecessor makes the difference negative and is reported too.
    if (std::floor(next) - std::floor(start) < 10) {
      problems.push_back(fmt::format("\"{}\" is shorter than 10 s", chapters[i].title));
    }
  }
  return problems;
}

velk::Result<std::monostate> write_recording_side_files(const Recording& recording, const std::filesystem::path& output,
                                                        velk::Json& report) {
  bool from_narration = false;
  const std::vector<TimedText> texts = timed_texts(recording, from_narration);
  if (!texts.empty()) {
    const std::filesystem::path srt = side_file_path(output, "srt");
    const std::filesystem::path vtt = side_file_path(output, "vtt");
    // Both files are written before the report mentions either, so a failure at the second leaves
    // the first on disk but unreported.
    VELK_TRY_VOID(write_text_file(srt, srt_text(texts)));
    VELK_TRY_VOID(write_text_file(vtt, vtt_text(texts)));
    velk::Json subtitles = velk::Json::object();
    subtitles.set("srt", path_text(srt));
    subtitles.set("vtt", path_text(vtt));
    subtitles.set("cues", velk::Json(static_cast<unsigned long long>(texts.size())));
    subtitles.set("from", from_narration ? "narration" : "captions");
    report.set("subtitles", std::move(subtitles));
  }
  if (!recording.chapters.empty()) {
    const std::filesystem::path file = side_file_path(output, "chapters.txt");
    VELK_TRY_VOID(write_text_file(file, chapters_text(recording.chapters, recording.fps)));
    // Problems only go into the report; the chapter file is already written and the call still
    // succeeds.
    const std::vector<std::string> problems = chapter_problems(recording.chapters, recording.fps, recording.frames_written);
    velk::Json list = velk::Json::array();
    for (const ChapterMark& chapter : recording.chapters) {
      const double seconds = frame_seconds(chapter.frame, recording.fps);
      velk::Json entry = velk::Json::object();
      entry.set("seconds", rounded_seconds(seconds));
      entry.set("time", short_clock(seconds));
      entry.set("title", chapter.title);
      list.push_back(std::move(entry));
    }
    velk::Json problem_list = velk::Json::array();
    for (const std::string& problem : problems) problem_list.push_back(problem);
    velk::Json chapters = velk::Json::object();
    chapters.set("file", path_text(file));
    chapters.set("list", std::move(list));
    chapters.set("youtube_ok", problems.empty());
    chapters.set("problems", std::move(problem_list));
    report.set("chapters", std::move(chapters));
  }
  if (!recording.narration_texts.empty()) {
    const std::filesystem::path script = side_file_path(output, "narration.txt");
    VELK_TRY_VOID(write_text_file(script, narration_script(recording)));
    const std::size_t texts_count = recording.narration_texts.size();
    const std::size_t spoken = recording.narration_clips.size();
    velk::Json narration = velk::Json::object();
    narration.set("texts", velk::Json(static_cast<unsigned long long>(texts_count)));
    narration.set("script", path_text(script));
    narration.set("spoken", velk::Json(static_cast<unsigned long long>(spoken)));
    // The voice is named only when at least one clip was placed in the recording.
    narration.set("voice", spoken > 0 ? velk::Json(recording.narration.voice_name) : velk::Json());
    if (recording.silent_texts > 0) {
      narration.set("note", fmt::format("{}: {} of {} texts were not spoken (their time is estimated from the words); "
                                        "the subtitles and the narration script are written",
                                        recording.narration.unavailable_reason.value_or("no text-to-speech program"),
                                        recording.silent_texts, texts_count));
    }
    report.set("narration", std::move(narration));
  }
  return std::monostate{};
}

}  // namespace telmor
