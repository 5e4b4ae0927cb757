// The shell's pure parts: option readers, renderer words, record and order, time stamps, log
// escaping, the data folder's choice, and the panic information of a fault at a thread's edge.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "platform/crash.h"
#include "platform/data_folder.h"
#include "velk/fault.h"
#include "platform/log.h"
#include "platform/renderer_record.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

// The option's value is whatever argument stands next to its first occurrence, so "--ask" swallows
// "--plan" without any check of its form. A name in last place has nothing behind it and counts as
// absent, the same as a name that never occurs.
TEST(ShellOptions, ValueOptionTakesTheArgumentAfterItsFirstOccurrence) {
  const Arguments arguments = {"--ask", "--plan", "--out", "a", "--out", "b", "--size"};
  EXPECT_EQ(flag_value(arguments, "--ask"), "--plan");  // taken unchanged, though it looks like an option
  EXPECT_TRUE(has_switch(arguments, "--plan"));         // and the switch is on all the same
  EXPECT_EQ(flag_value(arguments, "--out"), "a");       // later occurrences are never looked at
  EXPECT_EQ(flag_value(arguments, "--size"), std::nullopt);  // last argument: absent
  EXPECT_EQ(flag_value(arguments, "--theme"), std::nullopt);
  // Option names are compared letter by letter with their case, unlike the renderer words tested
  // further down.
  EXPECT_FALSE(has_switch(arguments, "--PLAN"));
}

TEST(ShellOptions, SizeReadsTwoTrimmedNumbersAroundTheFirstX) {
  struct Row {
    const char* text;
    std::optional<std::pair<float, float>> size;
  };
  // The text is cut at the first x in either case, and both halves must then read whole as
  // numbers. "1x2x3" leaves "2x3" for the height and is refused, and "0x1p4x2" splits into "0" and
  // "1p4x2", so hexadecimal floats do not get through. Blanks are dropped around each half but not
  // inside it, which is why "12 80x720" fails.
  const Row rows[] = {
      {"1280x720", std::pair{1280.f, 720.f}}, {"1280 x 720", std::pair{1280.f, 720.f}},
      {"800X600", std::pair{800.f, 600.f}},   {"+1.5e3x.5", std::pair{1500.f, 0.5f}},
      {"1280", std::nullopt},                 {"axb", std::nullopt},
      {"1280x", std::nullopt},                {"12 80x720", std::nullopt},
      {"1x2x3", std::nullopt},                {"0x1p4x2", std::nullopt},
  };
  for (const Row& row : rows) {
    auto size = parse_size(row.text);
    // A mismatch has to end the test here, because the block below reads row.size whenever the
    // parsed size exists.
    ASSERT_EQ(size.has_value(), row.size.has_value()) << row.text;
    if (size) {
      EXPECT_EQ(size->width, row.size->first) << row.text;
      EXPECT_EQ(size->height, row.size->second) << row.text;
    }
  }
}

TEST(ShellOptions, ScaleIsKeptOnlyWhenItReadsWholeAndLiesInRange) {
  struct Row {
    const char* text;
    bool kept;
  };
  // Both limits belong to the range: 4 and 0.5 are kept, 4.01 and 0.4 are not. No blanks are
  // trimmed here, in contrast to the size option, and a second sign as in "+-2" is refused.
  const Row rows[] = {{"4", true},   {"0.5", true},   {"+2", true},  {"4.01", false}, {"0.4", false},
                      {" 2", false}, {"2 ", false},   {"nan", false}, {"inf", false},  {"--2", false},
                      {"+-2", false}, {"", false},    {"2x", false}};
  for (const Row& row : rows) {
    auto scale = parse_scale(row.text);
    // Reading and range checking are separate calls, and the range is asked only when a number was
    // read. A row therefore states the result of both together, not which of the two refused the
    // text.
    EXPECT_EQ(scale && scale_in_range(*scale), row.kept) << '"' << row.text << '"';
  }
}

TEST(ShellOptions, UnsignedIsAnOptionalPlusAndDigitsWithoutOverflow) {
  struct Row {
    const char* text;
    std::optional<std::uint64_t> value;
  };
  // 18446744073709551615 is 2^64 - 1, the largest value that fits. One more must come back as
  // absent instead of wrapping round to 0. Zero itself is a valid value, so callers have to test
  // for presence and not for truth of the number.
  const Row rows[] = {{"+2", 2},  {"0", 0},         {"18446744073709551615", 18446744073709551615u},
                      {"-1", {}}, {"", {}},         {"+", {}},
                      {"2 ", {}}, {"0x10", {}},     {"18446744073709551616", {}},
                      {"++2", {}}};
  for (const Row& row : rows) EXPECT_EQ(parse_unsigned(row.text), row.value) << '"' << row.text << '"';
}

TEST(ShellOptions, RecordOptionsKeepFpsFromOneTo120) {
  struct Row {
    std::vector<std::string> extra;
    std::uint32_t fps;
    bool frames;
  };
  // A rate that cannot be used falls back to 30 and is not moved to the nearest limit: "121" gives
  // 30, not 120. "3O" ends in the letter O, so it is no number. A leading plus is accepted, as for
  // other unsigned values.
  const Row rows[] = {{{}, 30, false},
                      {{"--fps", "0"}, 30, false},
                      {{"--fps", "121"}, 30, false},
                      {{"--fps", "3O"}, 30, false},
                      {{"--fps", "+60"}, 60, false},
                      {{"--fps", "120", "--frames"}, 120, true}};
  for (const Row& row : rows) {
    Arguments arguments = {"--record", "v.mp4"};
    arguments.insert(arguments.end(), row.extra.begin(), row.extra.end());
    const RecordSettings settings = parse_record_options(arguments, "v.mp4");
    EXPECT_EQ(settings.file, "v.mp4");
    EXPECT_EQ(settings.fps, row.fps);
    EXPECT_EQ(settings.frames, row.frames);
    // No row passes anything about the hold or the pointer, so these two lines pin the defaults.
    EXPECT_EQ(settings.hold, 1.2f);
    EXPECT_TRUE(settings.pointer);
  }
}

TEST(ShellRenderers, WordsAreTrimmedAndReadInAnyLetterCase) {
  struct Row {
    const char* text;
    std::optional<Renderer> renderer;
  };
  // The whole trimmed word has to match. Trimming covers Unicode blanks too: the bytes around "vk"
  // in one row are a no-break space (U+00A0) and an ideographic space (U+3000). "GL" and "OpenGL"
  // name different renderers, Gl and Glow, so the two words must not be merged.
  const Row rows[] = {
      {"dx12", Renderer::Dx12},    {"D3D12", Renderer::Dx12},      {"DirectX", Renderer::Dx12},
      {"vk", Renderer::Vulkan},    {" Vulkan\t", Renderer::Vulkan}, {"GL ", Renderer::Gl},
      {"gles", Renderer::Gl},      {"wgpu-gl", Renderer::Gl},      {"glow", Renderer::Glow},
      {"OpenGL", Renderer::Glow},  {"\xC2\xA0vk\xE3\x80\x80", Renderer::Vulkan},
      {"metal", std::nullopt},     {"", std::nullopt},             {"v k", std::nullopt},
      {"vulkanvulkanvulkan", std::nullopt},
  };
  for (const Row& row : rows) EXPECT_EQ(parse_renderer_name(row.text), row.renderer) << '"' << row.text << '"';
}

TEST(ShellRenderers, RecordLinesBeginExactlyWithAvoid) {
  using R = Renderer;
  struct Row {
    const char* text;
    std::vector<Renderer> avoided;
  };
  // A line counts only if "avoid=" stands at its very start in small letters, while the words
  // after it are read as loosely as the option's. Unknown and empty words are skipped without
  // dropping the rest of the line. Several such lines add up and repeats stay, so "glow,metal,,gl"
  // followed by "glow" gives Glow, Gl, Glow.
  const Row rows[] = {
      {"avoid=dx12,vulkan\n", {R::Dx12, R::Vulkan}},
      {" avoid=dx12\n", {}},
      {"avoid= Vulkan ,dx12\r\n", {R::Vulkan, R::Dx12}},
      {"avoid=\n", {}},
      {"# note\navoid=glow,metal,,gl\nother=vk\navoid=glow", {R::Glow, R::Gl, R::Glow}},
      {"AVOID=vk\n", {}},
  };
  for (const Row& row : rows) EXPECT_EQ(parse_renderer_record(row.text), row.avoided) << row.text;
  EXPECT_EQ(renderer_record_text(std::vector{R::Dx12, R::Vulkan}), "avoid=dx12,vulkan\n");
  // An empty list still writes a line, and the parser above reads that line back as an empty list.
  EXPECT_EQ(renderer_record_text({}), "avoid=\n");
}

TEST(ShellRenderers, OrderPutsTheRequestFirstAndAvoidedDefaultsLast) {
  using R = Renderer;
  struct Row {
    std::optional<Renderer> request;
    std::vector<Renderer> avoided;
    std::vector<Renderer> order;
    bool reset;
  };
  // Without a request the order is Dx12, Vulkan, Glow, with the avoided ones moved behind the
  // others. A requested renderer comes first even if it is avoided, and is not listed twice. Gl is
  // no default: it appears only on request, and avoiding it changes nothing. When all three
  // defaults are avoided, the plain order returns and the record is to be reset.
  const Row rows[] = {
      {{}, {}, {R::Dx12, R::Vulkan, R::Glow}, false},
      {{}, {R::Dx12}, {R::Vulkan, R::Glow, R::Dx12}, false},
      {{}, {R::Dx12, R::Vulkan, R::Glow}, {R::Dx12, R::Vulkan, R::Glow}, true},
      {{}, {R::Gl}, {R::Dx12, R::Vulkan, R::Glow}, false},
      {R::Gl, {R::Dx12}, {R::Gl, R::Vulkan, R::Glow, R::Dx12}, false},
      {R::Dx12, {R::Dx12}, {R::Dx12, R::Vulkan, R::Glow}, false},
      {R::Vulkan, {}, {R::Vulkan, R::Dx12, R::Glow}, false},
      {R::Glow, {R::Vulkan, R::Vulkan}, {R::Glow, R::Dx12, R::Vulkan}, false},
  };
  for (const Row& row : rows) {
    const RendererOrder order = renderer_order(row.request, row.avoided);
    EXPECT_EQ(order.order, row.order);
    EXPECT_EQ(order.reset_record, row.reset);
  }
}

TEST(ShellLog, TimestampsAreProlepticGregorianUtc) {
  struct Row {
    std::int64_t seconds;
    const char* text;
  };
  // Times before 1970 are shown as the epoch itself. The rows cover both century rules: 2000 has a
  // 29 February, while 4107542400 falls on 1 March 2100, the day after 28 February. After 9999 the
  // year simply grows to five digits.
  const Row rows[] = {
      {0, "1970-01-01 00:00:00 UTC"},
      {-1, "1970-01-01 00:00:00 UTC"},
      {951782400, "2000-02-29 00:00:00 UTC"},
      {946684799, "1999-12-31 23:59:59 UTC"},
      {4107542400, "2100-03-01 00:00:00 UTC"},
      {253402300799, "9999-12-31 23:59:59 UTC"},
      {253402300800, "10000-01-01 00:00:00 UTC"},
  };
  for (const Row& row : rows) EXPECT_EQ(format_timestamp(utc_time_of(row.seconds)), row.text) << row.seconds;
  FixedText<32> digits;
  // 3723 seconds are 1 hour, 2 minutes and 3 seconds, hence the final digits 010203 behind the
  // date.
  append_timestamp_digits(digits, utc_time_of(951782400 + 3723));
  EXPECT_EQ(digits.view(), "20000229010203");
}

TEST(ShellLog, TextCannotForgeALineOfItsOwn) {
  struct Row {
    std::string text;
    std::string logged;
  };
  // Whatever could end a line or act as a control character is written as a visible escape,
  // including the Unicode line breaks U+0085, U+2028 and U+2029. Tabs, other UTF-8 text and a
  // sequence cut short at the end pass unchanged. The row with a NUL gives its length, 13, because
  // a plain literal would stop at that byte.
  const Row rows[] = {
      {"plain text, tab\tand ünïcödé", "plain text, tab\tand ünïcödé"},
      {"one\ntwo", "one\\ntwo"},
      {"crlf\r\n2026-01-01 00:00:00 UTC forged", "crlf\\r\\n2026-01-01 00:00:00 UTC forged"},
      {std::string("nul\0esc\x1b del\x7f", 13), "nul\\x00esc\\x1B del\\x7F"},
      {"nel\xC2\x85 ls\xE2\x80\xA8 ps\xE2\x80\xA9", "nel\\u0085 ls\\u2028 ps\\u2029"},
      {"cut\xE2\x80", "cut\xE2\x80"},
  };
  for (const Row& row : rows) {
    // The function that returns a string and the one that appends to a fixed buffer must give the
    // same text, so each row goes through both.
    EXPECT_EQ(escape_log_text(row.text), row.logged);
    FixedText<128> sink;
    append_log_text(sink, row.text);
    EXPECT_EQ(sink.view(), row.logged);
  }
}

TEST(ShellDataFolder, ChosenFromTheWindowsVariablesThenTheUsersOwnDataFolder) {
  struct Row {
    FolderEnvironment environment;
    std::string path;
    bool private_temporary;
  };
  // The four values are tried in the order written. An absent first value passes the choice on,
  // but an empty one still counts as set. The third is used only if it is an absolute path, and an
  // empty fourth counts as absent. When nothing is left, the path stays empty and a private
  // temporary folder is asked for.
  const Row rows[] = {
      {{"/l", "/a", "/x", "/h"}, "/l/TELMOR", false},
      {{"", "/a", "/x", "/h"}, "TELMOR", false},  // set but empty: relative to the current folder
      {{{}, "/a", "/x", "/h"}, "/a/TELMOR", false},
      {{{}, {}, "/x", "/h"}, "/x/TELMOR", false},
      {{{}, {}, "relative", "/h"}, "/h/.local/share/TELMOR", false},
      {{{}, {}, "", "/h"}, "/h/.local/share/TELMOR", false},
      {{{}, {}, {}, "/h"}, "/h/.local/share/TELMOR", false},
      {{{}, {}, {}, {}}, "", true},
      {{{}, {}, {}, ""}, "", true},
  };
  for (const Row& row : rows) {
    const FolderChoice choice = choose_data_folder(row.environment);
    EXPECT_EQ(choice.path.string(), row.path);
    EXPECT_EQ(choice.private_temporary, row.private_temporary);
  }
}

// A fault on a thread of its own, as its edge hands it to the panic hook.
PanicInfo fault_on_thread(std::optional<std::string> name, std::function<void()> body) {
  std::mutex mutex;
  std::condition_variable done;
  std::optional<PanicInfo> seen;
  // The hook runs on the faulting thread and writes through references to this function's locals.
  // The mutex guards that write, and the former hook has to be put back before those locals go
  // away.
  PanicHook previous = set_panic_hook([&](const PanicInfo& info) {
    std::lock_guard lock(mutex);
    seen = info;
    done.notify_all();
  });
  EXPECT_TRUE(start_thread(ThreadSettings{std::move(name), 0}, std::move(body)));
  std::unique_lock lock(mutex);
  // The predicate also covers a fault reported before the wait begins. The time limit turns a
  // report that never comes into an empty PanicInfo, which the caller's expectations then refuse,
  // instead of a hanging test.
  done.wait_for(lock, std::chrono::seconds(10), [&] { return seen.has_value(); });
  set_panic_hook(std::move(previous));
  return seen.value_or(PanicInfo{});
}

// Inlining would merge this function into the lambda that calls it, and its name could then be
// missing from the location and the backtrace that the test searches.
[[gnu::noinline]] void throw_program_fault() { throw velk::ProgramFault("the bundled model data is valid: x"); }

TEST(ShellPanic, ThreadEdgeReportsNameMessageAndTheThrowingFunction) {
  const PanicInfo unnamed = fault_on_thread(std::nullopt, [] { throw_program_fault(); });
  EXPECT_EQ(unnamed.thread, "unnamed");
  EXPECT_EQ(unnamed.message, "the bundled model data is valid: x");
  EXPECT_NE(unnamed.location.find("throw_program_fault"), std::string::npos) << unnamed.location;
  EXPECT_NE(unnamed.backtrace.find("throw_program_fault"), std::string::npos) << unnamed.backtrace;

  const PanicInfo named = fault_on_thread("control-input", [] { throw std::out_of_range("index 7"); });
  EXPECT_EQ(named.thread, "control-input");
  EXPECT_EQ(named.message, "index 7");

  // An int carries no text to report, so a fixed phrase stands in for the message. Linux limits a
  // thread's own name to 15 bytes, but the report must hold the full name given at the start.
  const PanicInfo no_text = fault_on_thread("a worker name longer than fifteen bytes", [] { throw 42; });
  EXPECT_EQ(no_text.thread, "a worker name longer than fifteen bytes");
  EXPECT_EQ(no_text.message, "(no message)");
}

TEST(ShellPanic, RunCaughtIsFalseAfterAFaultAndTrueOtherwise) {
  PanicHook previous = set_panic_hook(silent_panic_hook);
  EXPECT_TRUE(run_caught([] {}));
  EXPECT_FALSE(run_caught([] { throw_program_fault(); }));
  set_panic_hook(std::move(previous));
}

}}  // namespace
}  // namespace telmor
