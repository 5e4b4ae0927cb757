// WAV clips as the speech program or the cache gives them: read, trimmed, and mixed twice into
// a narration track (once at the clip's own rate, once after a clip at another rate).
#include "fuzz_target.h"
#include "record/speech.h"

CORVEL_FUZZ_TARGET(wav) {
  velk::Result<telmor::WavData> wav = telmor::parse_wav(data);
  if (!wav) return;
  std::vector<std::int16_t> samples = telmor::trim_silence(wav->samples, wav->rate);
  telmor::Recording recording;
  recording.fps = 30;
  recording.frames_written = 45;
  recording.narration_clips.push_back(telmor::NarrationClip{3, samples, wav->rate});
  (void)telmor::mix_narration_samples(recording);
  recording.narration_clips.insert(recording.narration_clips.begin(),
                                   telmor::NarrationClip{0, {100, -100, 2000}, 22050});
  (void)telmor::wav_file_bytes(telmor::mix_narration_samples(recording), 22050);
}
