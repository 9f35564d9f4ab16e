// The mixer's cost for a busy moment of play: 32 positional voices (the shape's loops, shots,
// impacts, the music) mixed into one frame's stereo buffer at the device rate. The baseline
// resamples and sums the same clips into the same buffer with no gains, panning, doppler or
// limiter, so the ratio is what placing the sounds costs over merely playing them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench/support/Allocs.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace sc {
namespace {

constexpr int kVoices = 32;
constexpr int kRate = 48000;
constexpr int kFrames = kRate / 60;

std::vector<AudioClipPtr> Clips() {
  std::vector<AudioClipPtr> clips;
  for (int v = 0; v < kVoices; ++v) {
    std::vector<float> s(22050 * 2);
    for (size_t i = 0; i < s.size(); ++i)
      s[i] = 0.02f * std::sin(static_cast<float>(i) * (0.01f + 0.003f * static_cast<float>(v)));
    clips.push_back(AudioClip::Create("v", std::move(s), 22050));
  }
  return clips;
}

// Plain resample-and-add of every clip, the work any mixer has to do.
double PlainBufferSeconds(const std::vector<AudioClipPtr>& clips, int buffers) {
  std::vector<float> out(kFrames * 2);
  std::vector<double> cursors(clips.size(), 0.0);
  const double rate = 22050.0 / kRate;
  auto t0 = std::chrono::steady_clock::now();
  for (int b = 0; b < buffers; ++b) {
    std::fill(out.begin(), out.end(), 0.0f);
    for (size_t c = 0; c < clips.size(); ++c) {
      const AudioClip& clip = *clips[c];
      double& cur = cursors[c];
      for (int f = 0; f < kFrames; ++f) {
        if (cur >= clip.samples() - 1) cur = 0;
        const int i = static_cast<int>(cur);
        const float frac = static_cast<float>(cur - i);
        const float v = clip.GetSample(i) * (1 - frac) + clip.GetSample(i + 1) * frac;
        out[f * 2] += v;
        out[f * 2 + 1] += v;
        cur += rate;
      }
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / buffers;
}

void AudioMixBusyScene(benchmark::State& state) {
  Engine::Reset();
  const std::vector<AudioClipPtr> clips = Clips();
  GameObject::Create("ears")->AddComponent<AudioListener>();
  for (int v = 0; v < kVoices; ++v) {
    GameObject* go = GameObject::Create("voice");
    go->transform()->position(Vector3(std::sin(v * 0.7f) * 30, 0, std::cos(v * 0.7f) * 30));
    auto* s = go->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = clips[static_cast<size_t>(v)];
    s->loop = true;
    s->spatialBlend = v == 0 ? 0.0f : 1.0f;  // the music is not placed
    s->minDistance = 8;
    s->Play();
  }
  std::vector<float> out(kFrames * 2);
  const uint64_t allocs0 = bench::AllocationCount();
  int buffers = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    AudioMixer::Mix(out.data(), kFrames, 2, kRate);
    benchmark::DoNotOptimize(out.data());
    ++buffers;
  }
  const double mix =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / buffers;
  const uint64_t allocs = bench::AllocationCount() - allocs0;
  const double plain = PlainBufferSeconds(clips, buffers);
  state.counters["us_per_buffer"] = mix * 1e6;
  state.counters["ratio"] = mix / plain;
  // Share of the buffer's own playing time spent mixing it.
  state.counters["realtime_share"] = mix / (static_cast<double>(kFrames) / kRate);
  state.counters["allocs_per_buffer"] = static_cast<double>(allocs) / buffers;
  Engine::Reset();
}
BENCHMARK(AudioMixBusyScene)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sc
