#include <gtest/gtest.h>

#include "json_support.h"
#include "narrate/settings.h"
#include "record_support.h"

namespace telmor {
namespace { namespace CORVEL_UNITY_ID {

using record_test::ScopedEnv;
using record_test::TempFolder;

// No speech program from the machine's environment leaks into these cases.
struct QuietEnvironment {
  ScopedEnv piper{"TELMOR_PIPER", std::nullopt};
  ScopedEnv voice{"TELMOR_PIPER_VOICE", std::nullopt};
  ScopedEnv cache{"TELMOR_TTS_CACHE", std::nullopt};
  ScopedEnv path{"PATH", "/nonexistent"};
};

velk::Result<NarrationSettings> read(std::string_view text, const std::filesystem::path& base = {}) {
  const velk::Json value = json(text);
  return parse_narration_settings(&value, base);
}

TEST(NarrationSettings, FormatErrorsGiveTheirMessages) {
  QuietEnvironment quiet;
  struct Row {
    std::string_view narration;
    std::string_view error;
  };
  const Row rows[] = {
      {R"([1])", R"("narration" is an object: {"piper": ..., "voice": ..., "pronunciations": ...})"},
      {R"("text")", R"("narration" is an object: {"piper": ..., "voice": ..., "pronunciations": ...})"},
      {R"({"pad": 5.01})", R"("pad" is 0 to 5 seconds)"},
      {R"({"pad": -0.1})", R"("pad" is 0 to 5 seconds)"},
      {R"({"pad": null})", R"("pad" is 0 to 5 seconds)"},
      {R"({"pad": "1"})", R"("pad" is 0 to 5 seconds)"},
      {R"({"loudness": 0})", R"("loudness" is -40 to -5 LUFS, or false)"},
      {R"({"loudness": true})", R"("loudness" is -40 to -5 LUFS, or false)"},
      {R"({"loudness": -41})", R"("loudness" is -40 to -5 LUFS, or false)"},
      {R"({"loudness": "-16"})", R"("loudness" is -40 to -5 LUFS, or false)"},
      {R"({"command": []})", R"("command" is a list: the program and its arguments, with {wav} for the file)"},
      {R"({"command": [1, null]})", R"("command" is a list: the program and its arguments, with {wav} for the file)"},
      {R"({"pronunciation": [["kg", "kilograms"], ["m"]]})", R"(each entry is ["written", "spoken"])"},
      {R"({"pronunciation": {"kg": 3}})", R"("kg": the spoken form is text)"},
      {R"({"pronunciation": "kg"})", R"(a pronunciation list is an object {"written": "spoken"})"},
      {R"({"pronunciation": null})", R"(a pronunciation list is an object {"written": "spoken"})"},
  };
  for (const Row& row : rows) {
    velk::Result<NarrationSettings> settings = read(row.narration);
    ASSERT_FALSE(settings.ok()) << row.narration;
    EXPECT_EQ(settings.error(), row.error) << row.narration;
  }
}

TEST(NarrationSettings, ScriptPathNamesTheFileInItsMessage) {
  QuietEnvironment quiet;
  TempFolder folder;
  record_test::write_text(folder / "bad.json", "{\"kg\": ");
  velk::Result<NarrationSettings> broken = read(R"({"pronunciations": "bad.json"})", folder.path);
  ASSERT_FALSE(broken.ok());
  EXPECT_EQ(broken.error().rfind((folder / "bad.json").string() + ": ", 0), 0u) << broken.error();
  velk::Result<NarrationSettings> missing = read(R"({"pronunciations": "none.json"})", folder.path);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "could not read " + (folder / "none.json").string() + ": No such file or directory");
  std::filesystem::create_directory(folder / "list");
  velk::Result<NarrationSettings> directory = read(R"({"pronunciations": "list"})", folder.path);
  ASSERT_FALSE(directory.ok());
  EXPECT_EQ(directory.error(), "could not read " + (folder / "list").string() + ": Is a directory");
  velk::Result<NarrationSettings> endless = read(R"({"pronunciations": "/dev/zero"})", folder.path);
  ASSERT_FALSE(endless.ok());
  EXPECT_EQ(endless.error(), "could not read /dev/zero: /dev/zero is larger than 8 MiB");
  record_test::write_text(folder / "good.json", R"({"kg": "kilograms"})");
  velk::Result<NarrationSettings> good = read(R"({"pronunciations": "good.json", "pronunciation": 5})", folder.path);
  ASSERT_TRUE(good.ok()) << good.error();
  EXPECT_EQ(good->pronunciations, (std::vector<Pronunciation>{{"kg", "kilograms"}}));
}

TEST(NarrationSettings, DefaultsWithoutAnySpeechProgram) {
  QuietEnvironment quiet;
  velk::Result<NarrationSettings> settings = parse_narration_settings(nullptr, {});
  ASSERT_TRUE(settings.ok());
  EXPECT_FALSE(settings->command);
  EXPECT_EQ(settings->unavailable_reason,
            R"(no text-to-speech program was found ("piper" in the script's narration, TELMOR_PIPER, or piper on the PATH))");
  EXPECT_EQ(settings->loudness, -16.0f);
  EXPECT_EQ(settings->pad, 0.45f);
  EXPECT_TRUE(settings->pronunciations.empty());
  EXPECT_FALSE(settings->cache);
}

TEST(NarrationSettings, AcceptedValues) {
  QuietEnvironment quiet;
  velk::Result<NarrationSettings> off = read(R"({"loudness": false, "pad": 5})");
  ASSERT_TRUE(off.ok());
  EXPECT_FALSE(off->loudness);
  EXPECT_EQ(off->pad, 5.0f);
  velk::Result<NarrationSettings> null_loudness = read(R"({"loudness": null, "pad": 0})");
  ASSERT_TRUE(null_loudness.ok());
  EXPECT_FALSE(null_loudness->loudness);
  velk::Result<NarrationSettings> target = read(R"({"loudness": -23.5})");
  ASSERT_TRUE(target.ok());
  EXPECT_EQ(target->loudness, -23.5f);
  // A list or object under "pronunciations" is no file name; "pronunciation" is read instead.
  velk::Result<NarrationSettings> list = read(R"({"pronunciations": {"a": "b"}, "pronunciation": {"m": "metres"}})");
  ASSERT_TRUE(list.ok());
  EXPECT_EQ(list->pronunciations, (std::vector<Pronunciation>{{"m", "metres"}}));
}

TEST(NarrationSettings, CommandFormLooksForNothing) {
  QuietEnvironment quiet;
  velk::Result<NarrationSettings> settings =
      read(R"({"command": ["say-it", 3, "{wav}"], "piper": "missing", "voice": "missing", "cache": "c"})", "/base");
  ASSERT_TRUE(settings.ok());
  EXPECT_EQ(settings->command, (std::vector<std::string>{"say-it", "{wav}"}));
  EXPECT_FALSE(settings->unavailable_reason);
  EXPECT_EQ(settings->voice_name, "say-it");
  EXPECT_EQ(settings->cache, std::filesystem::path("/base/c"));
  velk::Result<NarrationSettings> named = read(R"({"command": ["espeak-ng"], "voice_name": "English"})");
  ASSERT_TRUE(named.ok());
  EXPECT_EQ(named->voice_name, "English");
}

TEST(NarrationSettings, PiperFormReasonsAndCommand) {
  QuietEnvironment quiet;
  TempFolder folder;
  std::filesystem::create_directories(folder / "bin");
  std::filesystem::create_directories(folder / "voices");
  record_test::write_script(folder / "bin/piper.exe", "exit 0\n");
  record_test::write_text(folder / "voices/a.onnx", "");
  const std::string piper = (folder / "bin/piper.exe").string();
  const std::string voice = (folder / "voices/a.onnx").string();

  velk::Result<NarrationSettings> missing_program = read(R"({"piper": "bin/none"})", folder.path);
  ASSERT_TRUE(missing_program.ok());
  EXPECT_EQ(missing_program->unavailable_reason, "the Piper program " + (folder / "bin/none").string() + " is not there");
  velk::Result<NarrationSettings> no_voice = read(R"({"piper": "bin/piper.exe"})", folder.path);
  ASSERT_TRUE(no_voice.ok());
  EXPECT_EQ(no_voice->unavailable_reason, R"(no voice is given ("voice" in the script's narration, or TELMOR_PIPER_VOICE))");
  velk::Result<NarrationSettings> missing_voice = read(R"({"piper": "bin/piper.exe", "voice": "v.onnx"})", folder.path);
  ASSERT_TRUE(missing_voice.ok());
  EXPECT_EQ(missing_voice->unavailable_reason, "the voice " + (folder / "v.onnx").string() + " is not there");

  velk::Result<NarrationSettings> full = read(
      R"({"piper": "bin/piper.exe", "voice": "voices/a.onnx", "length_scale": 1, "noise_w": 1e-7, "speaker": "2"})",
      folder.path);
  ASSERT_TRUE(full.ok());
  EXPECT_FALSE(full->unavailable_reason);
  EXPECT_EQ(full->command, (std::vector<std::string>{piper, "--model", voice, "--output_file", "{wav}", "--quiet",
                                                     "--length_scale", "1", "--noise_w", "0.0000001"}));
  EXPECT_EQ(full->voice_name, "a");

  ScopedEnv env_piper("TELMOR_PIPER", (folder / "gone").string());
  velk::Result<NarrationSettings> from_env = read("{}");
  ASSERT_TRUE(from_env.ok());
  EXPECT_EQ(from_env->unavailable_reason, "the Piper program " + (folder / "gone").string() + " is not there");
}

TEST(Pronunciations, OrderAndForms) {
  const velk::Result<std::vector<Pronunciation>> object =
      parse_pronunciations(json(R"({"_note": "x", "": "nothing", "m": "metres", "m/s": "metres per second"})"));
  ASSERT_TRUE(object.ok());
  EXPECT_EQ(*object, (std::vector<Pronunciation>{{"m/s", "metres per second"}, {"m", "metres"}}));
  const velk::Result<std::vector<Pronunciation>> list =
      parse_pronunciations(json(R"([["b", "1"], ["ab", "2"], ["a", "3"], ["b", "4"]])"));
  ASSERT_TRUE(list.ok());
  EXPECT_EQ(*list, (std::vector<Pronunciation>{{"ab", "2"}, {"a", "3"}, {"b", "1"}, {"b", "4"}}));
}

TEST(Pronunciations, WholeWordsOnly) {
  const std::vector<Pronunciation> units{{"m/s", "metres per second"}, {"kg", "kilograms"}, {"1st", "first"}};
  struct Row {
    std::string_view text;
    std::string_view spoken;
  };
  const Row rows[] = {
      {"3kg", "3 kilograms"},
      {"3 kg", "3 kilograms"},
      {"kgs", "kgs"},
      {"xkg", "xkg"},
      {"10m/s.", "10 metres per second."},
      {"KG", "KG"},
      {"the 1st", "the first"},
      {"21st", "21st"},
      {"2kg/3kg", "2 kilograms/3 kilograms"},
      {"é kg", "é kilograms"},
      {"ékg", "ékg"},
  };
  for (const Row& row : rows) EXPECT_EQ(apply_pronunciations(units, row.text), row.spoken) << row.text;
  EXPECT_EQ(apply_pronunciations({}, "3kg"), "3kg");
}

TEST(NarrationSettings, VoiceNames) {
  struct Row {
    std::string_view path;
    std::string_view name;
  };
  const Row rows[] = {
      {"voices/en_US-amy-medium.onnx", "en_US-amy-medium"},
      {"model.onnx.json", "model"},
      {".hidden", ".hidden"},
      {"a.onnx.onnx.x", "a"},
      {"voices/", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(voice_name_from_file(std::string(row.path)), row.name) << row.path;
}

}}  // namespace
}  // namespace telmor
