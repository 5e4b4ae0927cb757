// Shared by the course tests: a stand-in for the lesson's child run and a stand-in FFmpeg whose
// grabs copy prepared pictures, both logging their arguments.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "record_support.h"
#include "platform/png_file.h"

namespace course_test {

namespace fs = std::filesystem;

using record_test::write_script;

// The child run of a lesson. It logs its arguments (one a line, then "--") to FAKE_CHILD_ARGS,
// makes "{slug}.mp4" in its output folder and reports by FAKE_CHILD_MODE: "ok" (the default),
// "step-fails", "exit3", "no-recording" or "messy". Only shell built-ins, so that it runs
// with any PATH.
inline fs::path fake_child(const fs::path& folder) {
  const fs::path path = folder / "fake-child";
  write_script(path, R"(for a in "$@"; do printf '%s\n' "$a" >> "$FAKE_CHILD_ARGS"; done
printf -- '--\n' >> "$FAKE_CHILD_ARGS"
out="$4"
slug="${out##*/}"
: > "$out/$slug.mp4"
printf '1. Start\n' > "$out/$slug.chapters.txt"
recording='{"frames":90,"fps":30,"seconds":3.0,"width":1280,"height":720,"digest":"00ff00ff00ff00ff","chapters":{"list":[{"seconds":0.0,"time":"0:00","title":"Start"}],"youtube_ok":true,"problems":[]},"narration":{"spoken":2},"audio":{"loudness_lufs":-16.0}}'
case "$FAKE_CHILD_MODE" in
  step-fails)
    printf '{"step":1,"action":"compute","ok":false,"error":"no capability is open"}\n'
    printf '{"step":2,"action":"wait 1","ok":false,"error":"later"}\n'
    exit 1 ;;
  exit3)
    printf '{"step":1,"action":"record stop","ok":true,"recording":%s}\n' "$recording"
    exit 3 ;;
  no-recording)
    printf '{"step":1,"action":"wait 1","ok":true}\n{"done":true,"ok":true}\n'
    exit 0 ;;
  messy)
    # Like the program, it ignores a closed pipe: the course stops reading at the bad line.
    trap '' PIPE
    printf '{"step":1,"action":"wait 1","ok":true}\r\n'
    printf 'not json at all\n'
    printf '{"step":2,"action":"record stop","ok":true,"recording":%s}\n' "$recording"
    printf 'bad \377 line\n'
    printf '{"step":3,"action":"wait 1","ok":false,"error":"unseen"}\n'
    exit 0 ;;
esac
printf '{"step":1,"action":"wait 1","ok":true}\n'
printf '{"step":2,"action":"record stop","ok":true,"recording":%s}\n' "$recording"
printf '{"done":true,"ok":true}'
)");
  return path;
}

// An FFmpeg for grabs: logs its arguments like record_test::fake_ffmpeg, then copies
// FAKE_GRAB_DIR/{w}:{h}.png to each output: the last argument of a lone grab, or, in a run of
// several, the argument after each "-frames:v 1", sized by the graph's scale filters in order.
// Run FAKE_GRAB_FAIL_AT (counting from 1) fails; with FAKE_GRAB_NOTHING set it ends well
// without writing a picture.
inline fs::path fake_grab_ffmpeg(const fs::path& folder) {
  const fs::path path = folder / "fake-grab-ffmpeg";
  write_script(path, R"(log="$FAKE_FFMPEG_LOG"
for a in "$@"; do printf '%s\n' "$a" >> "$log"; done
printf -- '--\n' >> "$log"
runs=0
while IFS= read -r line; do [ "$line" = "--" ] && runs=$((runs + 1)); done < "$log"
if [ "$runs" = "${FAKE_GRAB_FAIL_AT:-0}" ]; then printf 'seeking\nInvalid frame time\n\n' >&2; exit 1; fi
[ -n "$FAKE_GRAB_NOTHING" ] && exit 0
if [ "$#" = 13 ]; then
  size="${12#scale=}"
  cat "$FAKE_GRAB_DIR/$size.png" > "${13}"
  exit 0
fi
graph=""
prev=""
for a in "$@"; do [ "$prev" = "-filter_complex" ] && graph="$a"; prev="$a"; done
before=""
prev=""
for a in "$@"; do
  if [ "$before" = "-frames:v" ]; then
    graph="${graph#*scale=}"
    cat "$FAKE_GRAB_DIR/${graph%%\[*}.png" > "$a"
  fi
  before="$prev"
  prev="$a"
done
)");
  return path;
}

// One grab of a logged run, read back from its arguments.
struct LoggedGrab {
  std::string time;  // as written, "1.250"
  std::string size;  // "384:216"
  std::string file;
  bool operator==(const LoggedGrab&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const LoggedGrab& grab) {
  return out << grab.time << " " << grab.size << " " << grab.file;
}

// The text after each `key` in `text`, up to the first of `ends`.
inline std::vector<std::string> values_after(const std::string& text, const std::string& key, const char* ends) {
  std::vector<std::string> values;
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
    at += key.size();
    values.push_back(text.substr(at, text.find_first_of(ends, at) - at));
  }
  return values;
}

// The grabs of one run: the lone grab of 13 arguments, or each branch of the filter graph
// (its trim's start and its scale) with the output that follows its "-frames:v 1".
inline std::vector<LoggedGrab> logged_grabs(const std::vector<std::string>& run) {
  if (run.size() == 13) return {{run[5], run[11].substr(6), run[12]}};
  const auto graph = std::find(run.begin(), run.end(), "-filter_complex");
  if (graph == run.end() || graph + 1 == run.end()) return {};
  const std::vector<std::string> times = values_after(graph[1], "trim=start=", ",");
  const std::vector<std::string> sizes = values_after(graph[1], "scale=", "[");
  std::vector<LoggedGrab> grabs;
  for (std::size_t i = 0; i + 2 < run.size(); ++i) {
    if (run[i] != "-frames:v") continue;
    const std::size_t k = grabs.size();
    grabs.push_back({k < times.size() ? times[k] : "", k < sizes.size() ? sizes[k] : "", run[i + 2]});
  }
  return grabs;
}

// Prepared grabs of one colour each: the thumbnail's and the contact sheet's sizes.
inline void write_grab_pictures(const fs::path& folder) {
  const telmor::Picture thumb = record_test::solid_picture(1280, 720, 200, 210, 220);
  const telmor::Picture tile = record_test::solid_picture(384, 216, 30, 160, 90);
  for (const telmor::Picture* picture : {&thumb, &tile}) {
    telmor::FrameImage image{static_cast<int>(picture->width), static_cast<int>(picture->height), picture->rgba};
    const auto written = telmor::write_png_file(
        (folder / (std::to_string(picture->width) + ":" + std::to_string(picture->height) + ".png")).string(), image);
    ASSERT_TRUE(written.ok());
  }
}

// The environment of a course run with both stand-ins.
struct FakeTools {
  record_test::TempFolder tools;
  fs::path child = fake_child(tools.path);
  fs::path ffmpeg = fake_grab_ffmpeg(tools.path);
  record_test::ScopedEnv ffmpeg_env{"TELMOR_FFMPEG", ffmpeg.string()};
  record_test::ScopedEnv log_env{"FAKE_FFMPEG_LOG", (tools.path / "ffmpeg.log").string()};
  record_test::ScopedEnv grabs_env{"FAKE_GRAB_DIR", tools.path.string()};
  record_test::ScopedEnv args_env{"FAKE_CHILD_ARGS", (tools.path / "child.log").string()};
  record_test::ScopedEnv mode_env{"FAKE_CHILD_MODE", std::nullopt};
  record_test::ScopedEnv fail_env{"FAKE_GRAB_FAIL_AT", std::nullopt};
  record_test::ScopedEnv nothing_env{"FAKE_GRAB_NOTHING", std::nullopt};
  FakeTools() { write_grab_pictures(tools.path); }
  fs::path ffmpeg_log() const { return tools.path / "ffmpeg.log"; }
  fs::path child_log() const { return tools.path / "child.log"; }
};

}  // namespace course_test
