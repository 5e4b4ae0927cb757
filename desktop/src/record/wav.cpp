// 16-bit PCM WAV files: reading a clip to mono samples, and mixing the clips of a recording
// into its one narration track.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "platform/whole_file.h"
#include "record/speech.h"

namespace telmor {
namespace {

// The bytes go through unsigned char because plain char may be signed, and a byte such as 0xFF
// would otherwise spread its sign over the high half. The low byte comes first: 0x34 0x12 reads as
// 0x1234. The index is not checked, so callers make sure that at + 1 is inside the view.
std::uint16_t u16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
std::uint32_t u32(std::string_view b, std::size_t at) {
  // The high half is widened before the shift; a 16-bit value would be promoted to int, where
  // shifting a set top bit by 16 does not fit.
  return static_cast<std::uint32_t>(u16(b, at)) | (static_cast<std::uint32_t>(u16(b, at + 2)) << 16);
}
void put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
void put32(std::string& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// parse_wav fills this by position with braces, so the order tag, channels, bits, rate has to
// match there.
struct Format {
  std::uint16_t tag = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
};

// What a speech program gives: other rates and channel counts are refused before anything
// is sized by them.
constexpr std::uint32_t kLowestRate = 8000;
constexpr std::uint32_t kHighestRate = 192000;
constexpr std::uint16_t kMostChannels = 8;
// Minutes of speech at the highest rate: far more than one sentence takes.
constexpr std::size_t kClipFileLimit = 64 * kMebibyte;

velk::Failure unusable(std::string_view reason) { return velk::fail(fmt::format("not a usable WAV clip: {}", reason)); }

}  // namespace

// Walks the RIFF chunks from byte 12, remembers the fmt and data chunks in whichever order they
// come, and checks them only after the walk. A repeated chunk replaces the earlier one, and chunks
// of other names are skipped.
velk::Result<WavData> parse_wav(std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    return velk::fail("not a WAV file");
  }
  if (bytes.size() < 20) return velk::fail("no fmt chunk");
  std::optional<Format> format;
  std::optional<std::string_view> data;
  std::uint64_t declared = 0;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string_view name = bytes.substr(at, 4);
    const std::uint64_t size = u32(bytes, at + 4);
    const std::size_t body = at + 8;
    if (name == "fmt ") {
      // The fields read below reach up to byte 15 of the body, so 16 bytes must really be present.
      if (body + 16 > bytes.size()) return velk::fail("bad fmt");
      format = Format{u16(bytes, body), u16(bytes, body + 2), u16(bytes, body + 14), u32(bytes, body + 4)};
    } else if (name == "data") {
      // The view is cut to the bytes present while the header's size is kept in `declared`;
      // comparing the two after the loop reveals a truncated clip. The sum is 64 bits wide, so a
      // huge declared size cannot wrap.
      const std::size_t end = static_cast<std::size_t>(std::min<std::uint64_t>(body + size, bytes.size()));
      data = bytes.substr(body, end - body);
      declared = size;
    }
    // Chunks are padded to an even length: a body at 20 with 5 bytes is followed by a chunk at 26.
    // Since next is at least at + 8, the loop always advances.
    const std::uint64_t next = body + size + (size % 2);
    if (next > bytes.size()) break;
    at = static_cast<std::size_t>(next);
  }
  if (!format) return velk::fail("no fmt chunk");
  if (!data) return velk::fail("no data chunk");
  if ((format->tag != kFormatPcm && format->tag != kFormatExtensible) || format->channels < 1 || format->bits != 16) {
    return velk::fail(fmt::format("only 16-bit PCM is read (format {}, {} bits)", format->tag, format->bits));
  }
  if (format->rate < kLowestRate || format->rate > kHighestRate) {
    return unusable(fmt::format("a sample rate of {} Hz ({} to {} Hz are read)", format->rate, kLowestRate, kHighestRate));
  }
  if (format->channels > kMostChannels) {
    return unusable(fmt::format("{} channels (at most {})", format->channels, kMostChannels));
  }
  // A program that ran out of room still ends well, leaving fewer samples than its header says.
  if (declared > data->size()) {
    return unusable(fmt::format("its data is cut short ({} of {} bytes)", data->size(), declared));
  }
  return WavData{read_wav_samples(*data, format->channels), format->rate};
}

namespace {

// Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
std::int64_t round_half_away(double x) { return static_cast<std::int64_t>(std::round(x)); }

}  // namespace

// Each frame becomes the average of its channels, truncated toward zero: 3 and -6 give -1.
// Trailing bytes short of a whole frame are dropped, so 10 bytes of stereo give two samples. Even
// 65535 channels at full scale stay within the 32-bit sum.
std::vector<std::int16_t> read_wav_samples(std::string_view data, std::uint16_t channels) {
  std::vector<std::int16_t> samples;
  if (channels == 0) return samples;
  const std::size_t frame = static_cast<std::size_t>(channels) * 2;
  samples.reserve(data.size() / frame);
  for (std::size_t at = 0; at + frame <= data.size(); at += frame) {
    std::int32_t sum = 0;
    for (std::size_t c = 0; c < channels; ++c) sum += static_cast<std::int16_t>(u16(data, at + c * 2));
    samples.push_back(static_cast<std::int16_t>(sum / static_cast<std::int32_t>(channels)));
  }
  return samples;
}

// parse_wav knows only the bytes, so the path is put in front of its reason here.
velk::Result<WavData> read_wav(const std::filesystem::path& path) {
  velk::Result<std::string> bytes = read_whole_file(path, kClipFileLimit);
  if (!bytes) return velk::fail(fmt::format("could not read {}: {}", path.string(), bytes.error()));
  velk::Result<WavData> wav = parse_wav(*bytes);
  if (!wav) return velk::fail(fmt::format("{}: {}", path.string(), wav.error()));
  return wav;
}

// The first clip's rate becomes the track's rate, and the video's frame count fixes its length: 90
// frames at 30 fps and 24000 Hz make 72000 samples. Clips are added where they start, overlaps are
// summed, and stretches without a clip stay silent. An fps of 0 counts as 1.
std::vector<std::int16_t> mix_narration_samples(const Recording& recording) {
  if (recording.narration_clips.empty() || recording.narration_clips.front().rate == 0) return {};
  const double r = recording.narration_clips.front().rate;
  const double F = std::max<std::uint32_t>(recording.fps, 1);
  // Rounded up so that the track covers the last frame: one frame at 24 fps and 44100 Hz is 1837.5
  // samples, which gives 1838.
  const double length = std::ceil(static_cast<double>(recording.frames_written) / F * r);
  const std::size_t count = length > 0 ? static_cast<std::size_t>(length) : 0;
  std::vector<std::int32_t> sums(count, 0);
  for (const NarrationClip& clip : recording.narration_clips) {
    const std::int64_t first = round_half_away(static_cast<double>(clip.start) / F * r);
    const std::size_t n = clip.samples.size();
    if (n == 0 || clip.rate == 0) continue;
    // Source samples per track sample: a 48000 Hz clip on a 24000 Hz track has q = 2, so 48000
    // samples shrink to 24000.
    const double q = static_cast<double>(clip.rate) / r;
    const std::size_t produced = static_cast<std::size_t>(std::floor(static_cast<double>(n) / q));
    for (std::size_t j = 0; j < produced; ++j) {
      const std::int64_t at = first + static_cast<std::int64_t>(j);
      // Samples before the track's start are skipped one by one, as later ones may still land
      // inside; past the end nothing more can, so the loop stops.
      if (at < 0) continue;
      if (static_cast<std::uint64_t>(at) >= count) break;
      std::int64_t value = 0;
      if (clip.rate == recording.narration_clips.front().rate) {
        value = clip.samples[j];
      } else {
        const double x = static_cast<double>(j) * q;
        const std::size_t i = static_cast<std::size_t>(std::floor(x));
        // Linear interpolation between neighbours: with q = 0.5, j = 3 gives x = 1.5, and samples
        // 100 and 201 give 150.5, rounded to 151. Both indices are held at n - 1, so positions
        // after the last sample repeat it instead of reading past the clip.
        const double s0 = clip.samples[std::min(i, n - 1)], s1 = clip.samples[std::min(i + 1, n - 1)];
        value = round_half_away(s0 + (s1 - s0) * (x - static_cast<double>(i)));
      }
      // Added in 64 bits and held to the 32-bit range, so that no number of overlapping clips can
      // overflow the sum.
      const std::int64_t sum = static_cast<std::int64_t>(sums[static_cast<std::size_t>(at)]) + value;
      sums[static_cast<std::size_t>(at)] = static_cast<std::int32_t>(std::clamp<std::int64_t>(
          sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }
  }
  std::vector<std::int16_t> track(count);
  // Limiting to 16 bits waits until all clips are in: 30000 + 30000 - 40000 gives 20000, whereas
  // limiting after each clip would lose part of it.
  for (std::size_t i = 0; i < count; ++i) track[i] = static_cast<std::int16_t>(std::clamp(sums[i], -32768, 32767));
  return track;
}

// Writes a 44-byte header and then mono 16-bit samples, low byte first. The RIFF size leaves out
// its own first 8 bytes, hence 36 plus the data: 24000 samples give 48000 and 48036. With one
// channel of two bytes, a frame is 2 bytes and a second takes rate * 2.
std::string wav_file_bytes(const std::vector<std::int16_t>& samples, std::uint32_t rate) {
  const std::uint32_t data_size = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + data_size);
  out += "RIFF";
  put32(out, 36 + data_size);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);
  put16(out, 1);
  put32(out, rate);
  put32(out, rate * 2);
  put16(out, 2);
  put16(out, 16);
  out += "data";
  put32(out, data_size);
  for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
  return out;
}

velk::Result<std::optional<std::filesystem::path>> mix_narration_audio(const Recording& recording,
                                                                       const std::filesystem::path& video) {
  // A recording without clips succeeds with an empty optional and writes nothing, which callers
  // can tell from a failed write. The check also makes front() below valid.
  if (recording.narration_clips.empty()) return std::optional<std::filesystem::path>();
  const std::vector<std::int16_t> track = mix_narration_samples(recording);
  std::string stem = video.has_filename() ? file_stem(video) : std::string();
  if (stem.empty()) stem = "video";
  const std::filesystem::path path = video.parent_path() / (stem + ".narration.wav");
  // This has to be the rate mix_narration_samples worked at, or the track would play at the wrong
  // speed.
  const std::string bytes = wav_file_bytes(track, recording.narration_clips.front().rate);
  if (auto written = write_whole_file(path, bytes); !written) {
    return velk::fail(fmt::format("could not write {}: {}", path.string(), written.error()));
  }
  return std::optional<std::filesystem::path>(path);
}

}  // namespace telmor
