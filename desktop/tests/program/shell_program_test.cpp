// The program itself, run as a child process: its command line and exit codes, the renderer
// order with its log lines, the log's limit, the data folder's files, and (inside Xvfb) the
// window with its screenshot and both crash reports.
#include <sys/stat.h>
#include <sys/utsname.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string_view>

#include "shell_support.h"

namespace shell_test {
namespace { namespace CORVEL_UNITY_ID {

const std::string kVersion = "TELMOR Corvel 1.5.0 (model corvel)\n";
const std::string kUsage =
    "usage: telmor-corvel [--open <model>/<capability>] [--theme dark|light] [--ask \"question\"] [--size WxH] "
    "[--scale S] [--renderer dx12|vulkan|gl|glow] [--screenshot file.png [--enlarge N]]\n"
    "       telmor-corvel --script tour.json [--out <folder>] [--headless] [--record video.mp4 [--fps N] [--frames]]\n"
    "       telmor-corvel --do \"open kinetic energy and set m to 3 kg\" [--plan] [--open <model>/<capability>] [--headless]\n"
    "       telmor-corvel --control [--out <folder>] [--headless]\n"
    "       telmor-corvel --course course.json --out <folder> [--headless] [--only <lesson id>]\n"
    "       telmor-corvel --selftest | --version\n";

// Whether the text has the pattern's length and, where the pattern has "#", a decimal digit;
// every other character must match itself.
bool fits(std::string_view text, std::string_view pattern) {
  if (text.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // isdigit is undefined for negative values, which a plain char can hold for bytes past 127;
    // hence the cast.
    const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    if (pattern[i] == '#' ? !digit : text[i] != pattern[i]) return false;
  }
  return true;
}

constexpr std::string_view kStamp = "####-##-## ##:##:## UTC";

// The log's lines without their time stamps; every line must have one.
std::vector<std::string> log_texts(const std::string& log) {
  std::vector<std::string> texts;
  for (const std::string& line : lines_of(log)) {
    // The length test comes first because line[23] is read after it. A line that is just a stamp
    // fails too, since a blank must follow.
    const bool stamped = line.size() > kStamp.size() && fits(line.substr(0, kStamp.size()), kStamp) && line[kStamp.size()] == ' ';
    EXPECT_TRUE(stamped) << line;
    // A line without a stamp fails the test but is kept whole, so the callers' counts and
    // positions still match the log.
    texts.push_back(stamped ? line.substr(kStamp.size() + 1) : line);
  }
  return texts;
}

// Finds the first start line that names an order and returns the part after the marker, such as
// "dx12, vulkan, glow". The fallback text equals no order, so a comparison with it fails and shows
// the reason.
std::string tried_renderers(const std::string& log) {
  const std::string marker = "; renderers to try: ";
  for (const std::string& text : log_texts(log)) {
    if (text.rfind("start TELMOR Corvel 1.5.0", 0) == 0 && contains(text, marker)) {
      return text.substr(text.find(marker) + marker.size());
    }
  }
  return "(no start line)";
}

// Collects files named by a 14-digit time, such as crash-20300101000000.log. A missing folder
// gives an empty list, because directory_iterator would throw on it. The result comes in directory
// order, which is unspecified.
std::vector<fs::path> crash_reports(const fs::path& folder) {
  std::vector<fs::path> reports;
  if (!fs::exists(folder)) return reports;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (fits(entry.path().filename().string(), "crash-##############.log")) reports.push_back(entry.path());
  }
  return reports;
}

// Builds the pair a crash report shows in its first line, such as "linux x86_64": the system name
// in lower case, the machine name as uname gives it.
std::string system_and_processor() {
  utsname names{};
  uname(&names);
  std::string system = names.sysname;
  for (char& c : system) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return system + " " + names.machine;
}

TEST(ShellProgram, VersionAndHelpAnswerAloneAndTouchNothing) {
  struct Row {
    std::vector<std::string> arguments;
    const std::string& out;
  };
  // --version wins over --help even when it comes second. It is also found where --ask would take
  // its value, so -V is not read as a question. The script x.json does not exist, and --help
  // answers without trying to open it.
  const Row rows[] = {
      {{"--version"}, kVersion},          {{"-V"}, kVersion},   {{"--help", "--version"}, kVersion},
      {{"--ask", "-V", "--theme"}, kVersion}, {{"-h"}, kUsage}, {{"--script", "x.json", "--help"}, kUsage},
  };
  for (const Row& row : rows) {
    ProgramRun run;
    const Outcome outcome = run.run(row.arguments);
    EXPECT_EQ(outcome.exit_code, 0) << row.arguments.front();
    EXPECT_EQ(outcome.out, row.out);
    EXPECT_EQ(outcome.err, "");
    EXPECT_FALSE(fs::exists(run.data())) << "the data folder is not needed here";
  }
}

// A script that cannot be read or parsed opens no window: one line on standard error, exit 2.
TEST(ShellProgram, UnreadableScriptsExitWith2) {
  struct Row {
    std::string script;
    std::string err;
  };
  // The texts are compared as beginnings, which lets the last row leave out the parser's own
  // detail after the colon. missing.json is not written below, and the dot names the run's folder
  // itself.
  const Row rows[] = {
      {"missing.json", "could not read the script missing.json: No such file or directory\n"},
      {"bad.json", "could not read the script bad.json: stream did not contain valid UTF-8\n"},
      {".", "could not read the script .: Is a directory\n"},
      {"empty.json", "empty.json: the script has no \"steps\" list\n"},
      {"steps.json", "steps.json: step 3: unknown action \"bogus\" (docs/DESKTOP_AUTOMATION.md lists them)\n"},
      {"json.json", "json.json: the script is not valid JSON: "},
  };
  for (const Row& row : rows) {
    ProgramRun run;
    // The byte 0xff occurs in no valid UTF-8 text, so decoding fails before the JSON is looked at.
    write_text(run.folder() / "bad.json", "[\"\xff\"]");
    write_text(run.folder() / "empty.json", "{}");
    // The note starting with # counts in the numbering: the note is step 1, home 2, bogus 3.
    write_text(run.folder() / "steps.json", R"(["# open the page", "home", "bogus"])");
    write_text(run.folder() / "json.json", "[1,");
    // The script's error ends the run even though --control and --screenshot ask for other work,
    // so a.png must not appear.
    const Outcome outcome = run.run({"--script", row.script, "--control", "--screenshot", "a.png"});
    EXPECT_EQ(outcome.exit_code, 2) << row.script;
    EXPECT_EQ(outcome.err.substr(0, row.err.size()), row.err);
    EXPECT_EQ(outcome.out, "");
    EXPECT_FALSE(fs::exists(run.folder() / "a.png"));
  }
}

// A script or course without end (a device, a huge sparse file) is refused at its limit, at
// once, with the exit code of a file that cannot be read and no crash report.
TEST(ShellProgram, FilesPastTheirLimitAreRefusedAtOnce) {
  struct Row {
    std::vector<std::string> arguments;
    std::string err;
  };
  // /dev/zero reports a size of 0 and never ends, so a check of the reported size alone would not
  // stop the reading. The course file does report its size, 3 GiB against the limit of 8 MiB.
  const Row rows[] = {
      {{"--script", "/dev/zero"}, "could not read the script /dev/zero: /dev/zero is larger than 8 MiB\n"},
      {{"--course", "big.json", "--out", "o"}, "could not read the course big.json: big.json is larger than 8 MiB\n"},
  };
  for (const Row& row : rows) {
    ProgramRun run;
    run.set_time_limit(std::chrono::seconds(20));
    { std::ofstream{run.folder() / "big.json"}; }
    // The type matters: 3 << 30 is 3221225472, more than a 32-bit int holds.
    fs::resize_file(run.folder() / "big.json", std::uintmax_t{3} << 30);  // sparse: takes no room
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = run.run(row.arguments);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(outcome.exit_code, 2) << row.arguments[1];
    EXPECT_EQ(outcome.err, row.err);
    EXPECT_TRUE(crash_reports(run.data()).empty());
  }
}

TEST(ShellProgram, WithoutADisplayEveryRendererFailsAndTheProgramExitsWith1) {
  ProgramRun run;
  // Malformed values and an --out without its folder do not end the run; it still goes on to try
  // the renderers.
  const Outcome outcome = run.run({"--size", "axb", "--scale", "9", "--enlarge", "-1", "--out"});
  EXPECT_EQ(outcome.exit_code, 1);
  const std::string reason = "the window system did not start: X11: The DISPLAY environment variable is missing";
  EXPECT_EQ(outcome.err.rfind("TELMOR could not open its window: " + reason, 0), 0u) << outcome.err;
  const std::vector<std::string> texts = log_texts(run.log());
  // One start line, one line for each of the three renderers and the final failure. The test of
  // the log's limit builds on this count.
  ASSERT_EQ(texts.size(), 5u) << run.log();
  EXPECT_EQ(texts[0], "start TELMOR Corvel 1.5.0; renderers to try: dx12, vulkan, glow");
  // dx12 fails for the platform and not for the missing display, so its reason differs from the
  // other two.
  EXPECT_EQ(texts[1], "renderer dx12 did not start: Direct3D 12 exists only on Windows");
  EXPECT_EQ(texts[2].rfind("renderer vulkan did not start: " + reason, 0), 0u) << texts[2];
  EXPECT_EQ(texts[3].rfind("renderer glow did not start: " + reason, 0), 0u) << texts[3];
  EXPECT_EQ(texts[4].rfind("the window could not open: " + reason, 0), 0u) << texts[4];
  EXPECT_FALSE(fs::exists(run.data() / "renderer.txt"));
  EXPECT_TRUE(crash_reports(run.data()).empty());
}

TEST(ShellProgram, RendererOrderFollowsRequestRecordAndEnvironment) {
  struct Row {
    std::optional<std::string> record;
    std::vector<std::string> arguments;
    std::optional<std::string> variable;  // TELMOR_RENDERER
    std::string order;
    std::optional<std::string> record_after;  // none: as before
  };
  // Renderers in the record's avoid list move to the end, in the default order and not the
  // record's: " Vulkan ,dx12" gives glow, dx12, vulkan. When all three defaults are avoided, the
  // list is emptied and the default order returns. A known --renderer goes first even if avoided.
  // An unknown one, metal, changes nothing and also keeps TELMOR_RENDERER from being used. Case
  // and blanks around names are tolerated, but a blank before avoid= makes the record ignored.
  const Row rows[] = {
      {{}, {}, {}, "dx12, vulkan, glow", {}},
      {"avoid=dx12\n", {}, {}, "vulkan, glow, dx12", {}},
      {"avoid=dx12,vulkan,glow\n", {}, {}, "dx12, vulkan, glow", "avoid=\n"},
      {"avoid=gl\n", {}, {}, "dx12, vulkan, glow", {}},
      {"avoid=dx12\n", {"--renderer", "GL "}, {}, "gl, vulkan, glow, dx12", {}},
      {"avoid=dx12\n", {"--renderer", "dx12"}, {}, "dx12, vulkan, glow", {}},
      {{}, {"--renderer", "metal"}, "vulkan", "dx12, vulkan, glow", {}},
      {{}, {}, "vulkan", "vulkan, dx12, glow", {}},
      {{}, {}, "metal", "dx12, vulkan, glow", {}},
      {" avoid=dx12\n", {}, {}, "dx12, vulkan, glow", {}},
      {"avoid= Vulkan ,dx12\r\n", {}, {}, "glow, dx12, vulkan", {}},
  };
  for (const Row& row : rows) {
    ProgramRun run;
    if (row.record) {
      run.make_data_folder();
      write_text(run.data() / "renderer.txt", *row.record);
    }
    if (row.variable) run.set("TELMOR_RENDERER", *row.variable);
    const Outcome outcome = run.run(row.arguments);
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_EQ(tried_renderers(run.log()), row.order) << row.record.value_or("(no record)");
    // Each renderer of the order was tried, in that order.
    std::string tried;
    for (const std::string& text : log_texts(run.log())) {
      // "renderer " has 9 characters, so the name runs from there to the next blank: "renderer
      // dx12 did not start" adds dx12.
      if (text.rfind("renderer ", 0) == 0) tried += (tried.empty() ? "" : ", ") + text.substr(9, text.find(' ', 9) - 9);
    }
    EXPECT_EQ(tried, row.order);
    // Without record_after the file must be as it was, which for a row without a record means
    // still absent.
    const std::optional<std::string> expected_record = row.record_after ? row.record_after : row.record;
    if (expected_record) {
      EXPECT_EQ(read_text(run.data() / "renderer.txt"), *expected_record);
    } else {
      EXPECT_FALSE(fs::exists(run.data() / "renderer.txt"));
    }
  }
}

TEST(ShellProgram, LogStartsAfreshOnlyPastItsLimit) {
  // A run without a display writes five lines. A log past the limit goes before the first; one
  // of exactly the limit takes the first line and goes before the second.
  struct Row {
    std::size_t size;
    std::size_t lines;
    std::string first;
  };
  // The limit is 262144 bytes. A log one byte larger is dropped before the start line, leaving all
  // five lines. At exactly the limit the start line is still added, which pushes the log past it;
  // the next write drops both, so four lines remain.
  const Row rows[] = {{262145, 5, "start TELMOR Corvel 1.5.0; renderers to try: dx12, vulkan, glow"},
                      {262144, 4, "renderer dx12 did not start: Direct3D 12 exists only on Windows"}};
  for (const Row& row : rows) {
    ProgramRun run;
    run.make_data_folder();
    // The line break takes the last byte, so the file has exactly row.size bytes. A leftover of
    // this line would also fail the stamp check in log_texts.
    write_text(run.data() / "telmor.log", std::string(row.size - 1, 'x') + "\n");
    run.run({});
    const std::vector<std::string> texts = log_texts(run.log());
    ASSERT_EQ(texts.size(), row.lines) << row.size;
    EXPECT_EQ(texts.front(), row.first);
  }
}

TEST(ShellProgram, TextWithLineBreaksCannotForgeLogLines) {
  ProgramRun run;
  // The window system's error repeats the DISPLAY value.
  run.set("DISPLAY", ":none\n2030-01-01 00:00:00 UTC closed normally (renderer glow)");
  const Outcome outcome = run.run({});
  EXPECT_EQ(outcome.exit_code, 1);
  const std::vector<std::string> texts = log_texts(run.log());
  // A raw line break in the error would show as additional lines here. The last check expects it
  // as a backslash and an n instead.
  EXPECT_EQ(texts.size(), 5u) << run.log();
  for (const std::string& text : texts) EXPECT_FALSE(contains(text, "\n"));
  EXPECT_TRUE(contains(run.log(), ":none\\n2030-01-01 00:00:00 UTC closed normally")) << run.log();
}

TEST(ShellProgram, DataFolderFilesAreOwnerOnlyAndNoLinkIsFollowed) {
  ProgramRun run;
  // With LOCALAPPDATA unset, XDG_DATA_HOME decides the place, and the data folder becomes
  // xdg/TELMOR.
  run.unset("LOCALAPPDATA");
  run.set("XDG_DATA_HOME", (run.folder() / "xdg").string());
  const fs::path folder = run.folder() / "xdg" / "TELMOR";
  write_text(run.folder() / "victim", "keep");
  run.run({});
  struct stat status {};
  ASSERT_EQ(stat(folder.c_str(), &status), 0);
  // The mask removes the file type bits of st_mode and leaves the permissions: 0700 for the folder
  // and, below, 0600 for the log.
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  EXPECT_EQ(tried_renderers(read_text(folder / "telmor.log")), "dx12, vulkan, glow");
  EXPECT_EQ(stat((folder / "telmor.log").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  // A link planted in place of the log is neither written through nor replaced.
  fs::remove(folder / "telmor.log");
  fs::create_symlink(run.folder() / "victim", folder / "telmor.log");
  run.run({});
  EXPECT_EQ(read_text(run.folder() / "victim"), "keep");
  EXPECT_TRUE(fs::is_symlink(folder / "telmor.log"));
}

class ShellWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the tests of this fixture need no
    // check of their own.
    if (!xvfb_available()) GTEST_SKIP() << "xvfb-run is not installed";
  }
};

TEST_F(ShellWindow, ScreenshotOfEachRendererHasTheWindowsSize) {
  struct Row {
    std::vector<std::string> arguments;
    std::optional<std::string> record;
    std::string renderer;
    std::pair<std::uint32_t, std::uint32_t> size;
  };
  // Blanks around the x of a size are accepted, and an unreadable size gives the default 1320 by
  // 860. The record puts glow first by avoiding the other two. gles is another name for gl, and
  // --enlarge +2 leaves the picture at the window's 800 by 600.
  const Row rows[] = {
      {{"--renderer", "vulkan", "--size", "1280 x 720"}, {}, "vulkan", {1280, 720}},
      {{"--size", "axb"}, "avoid=dx12,vulkan\n", "glow", {1320, 860}},
      {{"--renderer", "gles", "--size", "800x600", "--enlarge", "+2"}, {}, "gl", {800, 600}},
  };
  for (const Row& row : rows) {
    ProgramRun run;
    if (row.record) {
      run.make_data_folder();
      write_text(run.data() / "renderer.txt", *row.record);
    }
    std::vector<std::string> arguments = {"--screenshot", "shot.png"};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    const Outcome outcome = run.run_in_window_system(arguments);
    EXPECT_EQ(outcome.exit_code, 0) << row.renderer << ": " << outcome.err;
    EXPECT_EQ(png_size(run.folder() / "shot.png"), row.size) << row.renderer;
    const std::string log = run.log();
    EXPECT_TRUE(contains(log, " UTC window open (renderer " + row.renderer + ")\n")) << log;
    EXPECT_TRUE(contains(log, " UTC closed normally (renderer " + row.renderer + ")\n")) << log;
    EXPECT_EQ(read_text(run.data() / "renderer.txt"), row.record.value_or(""));
  }
}

// A bare screenshot is a script run of one step: its report, the done line, the exit code.
TEST_F(ShellWindow, ScreenshotRunReportsItsStepAndFailsWhenTheFileCannotBeWritten) {
  ProgramRun run;
  // A plain file stands where the second run needs a folder, so file/shot.png cannot be created
  // whatever the user's rights. The folder new, in contrast, is merely absent, and the first run
  // creates it.
  write_text(run.folder() / "file", "");
  const Outcome written = run.run_in_window_system({"--screenshot", "new/shot.png", "--renderer", "glow"});
  EXPECT_EQ(written.exit_code, 0) << written.err;
  EXPECT_EQ(written.out,
            "{\"step\":1,\"action\":\"screenshot new/shot.png\",\"ok\":true,\"file\":\"./new/shot.png\","
            "\"width\":1320,\"height\":860,\"renderer\":\"glow\"}\n{\"done\":true,\"step\":1,\"ok\":true}\n");
  EXPECT_EQ(png_size(run.folder() / "new" / "shot.png"), std::make_pair(1320u, 860u));

  const Outcome failed = run.run_in_window_system({"--screenshot", "file/shot.png", "--renderer", "glow"});
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_TRUE(contains(failed.out, "\"error\":\"could not save ./file/shot.png: Not a directory\"}\n")) << failed.out;
  EXPECT_TRUE(contains(failed.out, "{\"done\":true,\"step\":1,\"ok\":false}\n"));
  EXPECT_TRUE(contains(run.log(), "closed normally (renderer glow)"));
}

// A run whose output or error stream is closed still ends with its exit code: the streams are
// opened on nothing before the X connection could take their numbers.
TEST_F(ShellWindow, ClosedOutputOrErrorStillEndsTheRun) {
  struct Row {
    bool control;
    int closed;
  };
  // Stream 1 is standard output and 2 standard error; script and control runs are each tried
  // without either one.
  for (const Row row : {Row{false, 1}, Row{false, 2}, Row{true, 1}, Row{true, 2}}) {
    ProgramRun run;
    run.set_time_limit(std::chrono::seconds(40));
    run.close_stream(row.closed);
    // The script and the control input ask for the same two steps, so s.json in the output folder
    // shows for both kinds of run that the steps were carried out.
    write_text(run.folder() / "g.json", R"(["home", {"action": "state", "file": "s.json"}])");
    run.set_input("home\nstate s.json\n");
    const Outcome outcome = row.control ? run.run_in_window_system({"--control", "--out", "o", "--renderer", "glow"})
                                        : run.run_in_window_system({"--script", "g.json", "--out", "o", "--renderer", "glow"});
    const std::string name = std::string(row.control ? "control" : "script") + " without stream " + std::to_string(row.closed);
    EXPECT_EQ(outcome.exit_code, 0) << name << ": " << outcome.err;
    EXPECT_TRUE(fs::exists(run.folder() / "o" / "s.json")) << name;
  }
}

// A file name with a NUL would pass the ".png" check and be cut at the NUL by the system: every
// name with a control character is refused before a file is opened or a folder made.
TEST_F(ShellWindow, NamesWithControlCharactersAreRefusedAndNothingIsWritten) {
  ProgramRun run;
  // In the raw string the JSON escapes reach the program as text and become control characters
  // there. The last command is not JSON, so its byte 0x1b is put in directly, which needs an
  // ordinary literal.
  run.set_input(R"({"action": "screenshot", "file": "notes.txt\u0000.png"}
{"action": "state", "file": "d\u0001/s.json"}
{"action": "record start", "file": "v\u0000.mp4"}
)" "state s\x1b.json\n");
  const Outcome outcome = run.run_in_window_system({"--control", "--out", "o", "--renderer", "glow"});
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  const std::vector<std::string> lines = lines_of(outcome.out);
  ASSERT_EQ(lines.size(), 4u) << outcome.out;
  // The message spells out the control character with a backslash, and the JSON line escapes that
  // backslash again, hence two of them before u0000.
  const std::string refused[] = {R"(notes.txt\\u0000.png\" holds a control character (U+0000))",
                                 R"(d\\u0001/s.json\" holds a control character (U+0001))",
                                 R"(v\\u0000.mp4\" holds a control character (U+0000))",
                                 R"(s\\u001b.json\" holds a control character (U+001B))"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(contains(lines[i], "\"ok\":false")) << lines[i];
    EXPECT_TRUE(contains(lines[i], refused[i])) << lines[i];
  }
  EXPECT_FALSE(fs::exists(run.folder() / "o"));
}

// Mounts a small tmpfs for the scope; skips the test where mounting is not allowed.
class SmallDisk {
 public:
  SmallDisk(const fs::path& folder, const std::string& size) : folder_(folder) {
    fs::create_directories(folder_);
    const std::string command = "mount -t tmpfs -o size=" + size + " corvel-test '" + folder_.string() + "' 2>/dev/null";
    // Without root the mount is not attempted; mounted_ is then false and the destructor unmounts
    // nothing.
    mounted_ = ::geteuid() == 0 && std::system(command.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) (void)std::system(("umount '" + folder_.string() + "'").c_str());
  }
  bool mounted() const { return mounted_; }
  // Leaves about `free_bytes` free by filling the rest with one file.
  void fill_leaving(std::uintmax_t free_bytes) const {
    // dd writes until the disk is full; cutting free_bytes from the filler's end then frees that
    // much. The filler must be larger than free_bytes, or the unsigned subtraction wraps.
    const fs::path filler = folder_ / "filler";
    (void)std::system(("dd if=/dev/zero of='" + filler.string() + "' bs=4096 2>/dev/null").c_str());
    fs::resize_file(filler, fs::file_size(filler) - free_bytes);
  }

 private:
  fs::path folder_;
  bool mounted_ = false;
};

// A picture that cannot be written in full leaves the earlier file of that name whole.
TEST_F(ShellWindow, FailedScreenshotOnAFullDiskKeepsTheEarlierFile) {
  ProgramRun run;
  const fs::path out = run.folder() / "disk";
  SmallDisk disk(out, "2m");
  if (!disk.mounted()) GTEST_SKIP() << "a small tmpfs cannot be mounted here (mounting needs root)";
  // The earlier picture is a small part of the window: even the room it frees cannot hold the
  // whole window's picture.
  write_text(run.folder() / "part.json", R"(["screenshot c.png 0,0,320,200"])");
  const Outcome first = run.run_in_window_system({"--script", "part.json", "--out", "disk", "--renderer", "glow"});
  ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
  const std::string earlier = read_text(out / "c.png");
  // The bounds keep the set-up meaningful: the picture has real content, and replacing it frees
  // less than 100000 bytes, so with the 65536 left free below there is room for less than 165536.
  ASSERT_GT(earlier.size(), 1000u);
  ASSERT_LT(earlier.size(), 100000u);
  disk.fill_leaving(64 * 1024);
  const Outcome second = run.run_in_window_system({"--screenshot", "disk/c.png", "--renderer", "glow"});
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_TRUE(contains(second.out, "No space left on device")) << second.out;
  EXPECT_EQ(read_text(out / "c.png"), earlier);
  // Nothing but the picture and the filler may remain, so a half-written file under another name
  // would fail the test. Sorting is needed because the directory gives no fixed order.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(out)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"c.png", "filler"}));
}

TEST_F(ShellWindow, PanicLeavesAReportAndALogLine) {
  ProgramRun run;
  run.set("TELMOR_CRASH_TEST", "panic");
  const Outcome outcome = run.run_in_window_system({"--renderer", "vulkan"});
  EXPECT_EQ(outcome.exit_code, 101);
  EXPECT_TRUE(contains(outcome.err, "thread 'main' panicked at ")) << outcome.err;
  const std::vector<fs::path> reports = crash_reports(run.data());
  ASSERT_EQ(reports.size(), 1u);
  const std::vector<std::string> lines = lines_of(read_text(reports[0]));
  ASSERT_GE(lines.size(), 10u);
  // The 14 digits after "crash-" (6 characters) are cut into date and time below: 20300101000000
  // must match the line "time: 2030-01-01 00:00:00 UTC".
  const std::string digits = reports[0].filename().string().substr(6, 14);
  EXPECT_EQ(lines[0], "TELMOR Corvel 1.5.0 (" + system_and_processor() + ")");
  EXPECT_EQ(lines[1], "renderer: vulkan");
  EXPECT_EQ(lines[2], "time: " + digits.substr(0, 4) + "-" + digits.substr(4, 2) + "-" + digits.substr(6, 2) + " " +
                          digits.substr(8, 2) + ":" + digits.substr(10, 2) + ":" + digits.substr(12, 2) + " UTC");
  EXPECT_EQ(lines[3], "kind: panic");
  EXPECT_EQ(lines[4], "thread: main");
  EXPECT_EQ(lines[5], "message: crash test (TELMOR_CRASH_TEST=panic)");
  EXPECT_TRUE(contains(lines[6], "at: telmor::offer_crash_tests()")) << lines[6];
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8], "backtrace:");
  // The first entry of the trace must be the function that panicked, not the code that handles the
  // panic.
  EXPECT_TRUE(contains(lines[9], "offer_crash_tests")) << lines[9];
  EXPECT_TRUE(contains(run.log(), "panic in thread main: crash test (TELMOR_CRASH_TEST=panic) (telmor::offer_crash_tests()"));
  EXPECT_TRUE(contains(run.log(), "; report " + reports[0].string() + "\n")) << run.log();
  EXPECT_FALSE(fs::exists(run.data() / "renderer.txt")) << "a panic does not touch the renderer record";
}

TEST_F(ShellWindow, NativeCrashReportsAndAvoidsTheRendererOnce) {
  ProgramRun run;
  run.set("TELMOR_CRASH_TEST", "native");
  // The second run starts with vulkan already in the avoid list, but --renderer still puts it
  // first, so it crashes there again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const Outcome outcome = run.run_in_window_system({"--renderer", "vulkan"});
    // Signal 11 gives 128 + 11 = 139; the same 11 is the 0x0000000B in the report.
    EXPECT_EQ(outcome.exit_code, 128 + SIGSEGV) << outcome.err;
    EXPECT_EQ(read_text(run.data() / "renderer.txt"), "avoid=vulkan\n") << "added once, not twice";
  }
  const std::vector<fs::path> reports = crash_reports(run.data());
  // File names carry whole seconds, so two quick crashes can get the same name; one report is
  // enough here.
  ASSERT_GE(reports.size(), 1u);
  const std::vector<std::string> lines = lines_of(read_text(reports.back()));
  ASSERT_EQ(lines.size(), 7u) << read_text(reports.back());
  EXPECT_EQ(lines[0], "TELMOR Corvel 1.5.0 (" + system_and_processor() + ")");
  EXPECT_EQ(lines[1], "renderer: vulkan");
  EXPECT_TRUE(fits(lines[2], "time: " + std::string(kStamp))) << lines[2];
  EXPECT_EQ(lines[3], "kind: native crash");
  EXPECT_EQ(lines[4], "exception: 0x0000000B access violation (SIGSEGV)");
  EXPECT_EQ(lines[5].rfind("address: 0x", 0), 0u) << lines[5];
  // "address: 0x" has 11 characters, so a longer line has at least one digit; the next check
  // allows lower-case hexadecimal from there to the end.
  EXPECT_GT(lines[5].size(), 11u);
  EXPECT_EQ(lines[5].find_first_not_of("0123456789abcdef", 11), std::string::npos) << lines[5];
  // The report names the program by its resolved path, so links in program_path() must be resolved
  // before comparing. The offset depends on the build and is left open.
  const std::string module = "module: " + fs::canonical(program_path()).string() + " (offset 0x";
  EXPECT_EQ(lines[6].rfind(module, 0), 0u) << lines[6];
  EXPECT_TRUE(contains(run.log(), "native crash 0x0000000B in " + fs::canonical(program_path()).string() + " (offset 0x"))
      << run.log();
}

}}  // namespace
}  // namespace shell_test
