/*
 * Sounds a tone through whatever sound facility the build has: the Windows Beep call, the ALSA
 * default playback device, or nothing, which fails at once. Under ALSA it sets mono 16-bit samples
 * at 48000 a second and builds the whole sine wave in memory. It then writes until every frame is
 * taken, drains and closes.
 */
#include "app/tone.h"

#ifdef _WIN32
#include <windows.h>
#elif defined(PELICON_HAVE_ALSA)
#include <alsa/asoundlib.h>

#include <cmath>
#include <vector>
#endif

namespace pelicon::app {

#ifdef _WIN32

bool PlayTone(std::uint32_t hz, std::uint32_t ms) { return Beep(hz, ms) != 0; }

#elif defined(PELICON_HAVE_ALSA)

bool PlayTone(std::uint32_t hz, std::uint32_t ms) {
  constexpr unsigned kRate = 48000;
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return false;
  if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                         50000) < 0) {
    snd_pcm_close(pcm);
    return false;
  }
  // 200 ms gives 48000 × 200 / 1000 = 9600 frames; multiplying before dividing keeps short tones
  // from rounding down to zero.
  const std::size_t frames = static_cast<std::size_t>(kRate) * ms / 1000;
  std::vector<std::int16_t> samples(frames);
  const double step = 2.0 * 3.14159265358979323846 * hz / kRate;
  for (std::size_t i = 0; i < frames; ++i) {
    samples[i] = static_cast<std::int16_t>(8000.0 * std::sin(step * static_cast<double>(i)));
  }
  std::size_t done = 0;
  while (done < frames) {
    const snd_pcm_sframes_t written = snd_pcm_writei(pcm, samples.data() + done, frames - done);
    if (written < 0) {
      // A failed write is handed to snd_pcm_recover and retried; if recovery fails the loop stops
      // short, so the result is false.
      if (snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0) break;
      continue;
    }
    done += static_cast<std::size_t>(written);
  }
  snd_pcm_drain(pcm);
  snd_pcm_close(pcm);
  return done == frames;
}

#else

bool PlayTone(std::uint32_t, std::uint32_t) { return false; }

#endif

}  // namespace pelicon::app
