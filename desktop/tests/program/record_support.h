// Shared by the media tests: a private folder per test, environment variables set for one test,
// fake FFmpeg and speech programs that log their arguments, and small pictures.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "record/recording.h"
#include "shell_support.h"

namespace record_test {

namespace fs = std::filesystem;

using shell_test::lines_of;
using shell_test::read_text;
using shell_test::write_text;

// A fresh folder, removed at the end of the test.
struct TempFolder {
  fs::path path;
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "telmor-media-test-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path operator/(const std::string& name) const { return path / name; }
};

// Sets (or unsets) a variable for the scope, then puts the old value back.
struct ScopedEnv {
  std::string name;
  std::optional<std::string> old;
  ScopedEnv(std::string variable, std::optional<std::string> value) : name(std::move(variable)) {
    if (const char* before = std::getenv(name.c_str())) old = before;
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  ~ScopedEnv() {
    if (old) {
      ::setenv(name.c_str(), old->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
};

inline bool program_on_path(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline void write_script(const fs::path& path, const std::string& body) {
  write_text(path, "#!/bin/sh\n" + body);
  ::chmod(path.c_str(), 0755);
}

// A fake FFmpeg: every run appends its arguments (one a line) and a "--" line to the log.
// The encoder copies its input to the output; the measuring runs print FAKE_PASS1 or
// FAKE_FINAL on standard error; the mux run writes its output, or fails with
// FAKE_MUX_FAIL set.
inline fs::path fake_ffmpeg(const fs::path& folder) {
  const fs::path path = folder / "fake-ffmpeg";
  write_script(path, R"(log="$FAKE_FFMPEG_LOG"
for a in "$@"; do printf '%s\n' "$a" >> "$log"; done
printf -- '--\n' >> "$log"
last=""
for a in "$@"; do last="$a"; done
case " $* " in
  *" -version "*) exit 0 ;;
  *" rawvideo "*) cat > "$last"; exit "${FAKE_ENCODER_EXIT:-0}" ;;
  *" -vn "*) printf 'final run\n%s\n' "$FAKE_FINAL" >&2; exit 0 ;;
  *" null "*) printf 'first pass\n%s\n' "$FAKE_PASS1" >&2; exit 0 ;;
esac
if [ -n "$FAKE_MUX_FAIL" ]; then printf 'opening\nError opening output file\n\n' >&2; exit 1; fi
cp "$6" "$last"
)");
  return path;
}

// The logged runs, each a list of arguments.
inline std::vector<std::vector<std::string>> logged_runs(const fs::path& log) {
  std::vector<std::vector<std::string>> runs(1);
  for (const std::string& line : lines_of(read_text(log))) {
    if (line == "--") {
      runs.emplace_back();
    } else {
      runs.back().push_back(line);
    }
  }
  runs.pop_back();
  return runs;
}

// A picture of one colour.
inline telmor::Picture solid_picture(std::uint32_t width, std::uint32_t height, std::uint8_t r, std::uint8_t g,
                                     std::uint8_t b) {
  telmor::Picture picture;
  picture.width = width;
  picture.height = height;
  picture.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t at = 0; at < picture.rgba.size(); at += 4) {
    picture.rgba[at] = r, picture.rgba[at + 1] = g, picture.rgba[at + 2] = b, picture.rgba[at + 3] = 255;
  }
  return picture;
}

// A picture with a gradient and a few bands, like a window with panels.
inline telmor::Picture window_like_picture(std::uint32_t width, std::uint32_t height) {
  telmor::Picture picture = solid_picture(width, height, 0, 0, 0);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      const bool bar = y < height / 10;
      const bool panel = x < width / 4;
      p[0] = static_cast<std::uint8_t>(bar ? 30 : panel ? 40 : 60 + (x * 60) / width);
      p[1] = static_cast<std::uint8_t>(bar ? 30 : panel ? 44 : 70 + (y * 50) / height);
      p[2] = static_cast<std::uint8_t>(bar ? 40 : panel ? 56 : 90);
    }
  }
  return picture;
}

}  // namespace record_test
