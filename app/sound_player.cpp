// Synthesised sound effects and their mixer.
#include "sound_player.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace app {
namespace {

// Builds each sound effect by adding decaying tones and noise into a float buffer, then mixes the
// playing effects into SDL's audio output. The constructor starts the synthesis on its own thread,
// and Open collects the buffers before it opens the device, so Play and Mix only meet finished
// ones. Play and Set change the voices, gain and audible flag under the device lock, which keeps
// the audio callback out meanwhile. Voices point into effects_, so those buffers must not move or
// change once the device runs.
constexpr float kTwoPi = 6.28318530718f;

// A tone with a short attack and an exponential fade, added into `out` from `start` seconds.
void Tone(std::vector<float>& out, float start, float length, float hz, float level, float decay,
          float sweepTo = 0) {
    const auto first = static_cast<std::size_t>(start * SoundPlayer::kRate);
    const auto count = static_cast<std::size_t>(length * SoundPlayer::kRate);
    // Only ever grows the buffer, so tones may overlap or leave silent gaps: Victory's last tone
    // starts at 0.18 s, lasts 0.30 s and stretches it to about 0.48 s.
    if (out.size() < first + count) out.resize(first + count, 0.f);
    float phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / SoundPlayer::kRate;
        const float f = sweepTo > 0 ? hz + (sweepTo - hz) * (t / length) : hz;
        // Summing the phase step by step keeps a sweep in tune. With sin(2 pi f t) the pitch would
        // change twice as fast, and Blow's 140 to 70 Hz sweep would end at 0 Hz.
        phase += kTwoPi * f / SoundPlayer::kRate;
        // Rises from 0 to 1 over 4 ms, about 176 samples, because a tone starting at full level
        // would click.
        const float attack = std::min(1.f, t / 0.004f);
        const float envelope = attack * std::exp(-decay * t);
        // A little of the octave makes it brighter than a bare sine.
        out[first + i] += level * envelope * (std::sin(phase) + 0.25f * std::sin(2 * phase));
    }
}

// A burst of filtered noise (a blow), deterministic so every run sounds the same.
void Thud(std::vector<float>& out, float length, float level) {
    const auto count = static_cast<std::size_t>(length * SoundPlayer::kRate);
    out.resize(std::max(out.size(), count), 0.f);
    unsigned seed = 12345;
    float low = 0;
    for (std::size_t i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Fifteen bits, 0 to 32767, become noise from -1 to just under 1.
        const float noise = static_cast<float>((seed >> 16) & 0x7fff) / 16384.f - 1.f;
        // A one-pole low-pass: each sample moves 12% of the way to the noise, which dulls the hiss
        // into a thump.
        low += 0.12f * (noise - low);
        const float t = static_cast<float>(i) / SoundPlayer::kRate;
        out[i] += level * std::exp(-30.f * t) * low * 2.5f;
    }
}

}  // namespace

std::vector<float> SoundPlayer::Synthesise(engine::Sfx effect) {
    std::vector<float> s;
    switch (effect) {
        case engine::Sfx::Tap:
            Tone(s, 0, 0.04f, 880, 0.35f, 90);
            break;
        case engine::Sfx::Blow:
            Thud(s, 0.12f, 0.8f);
            Tone(s, 0, 0.12f, 140, 0.4f, 35, 70);
            break;
        case engine::Sfx::Victory:
            Tone(s, 0.00f, 0.16f, 523.3f, 0.3f, 14);
            Tone(s, 0.09f, 0.16f, 659.3f, 0.3f, 14);
            Tone(s, 0.18f, 0.30f, 784.0f, 0.32f, 9);
            break;
        case engine::Sfx::Loot:
            Tone(s, 0.00f, 0.09f, 1318.5f, 0.25f, 30);
            Tone(s, 0.06f, 0.14f, 1760.0f, 0.25f, 24);
            break;
        case engine::Sfx::LevelUp:
            Tone(s, 0.00f, 0.35f, 392, 0.28f, 5, 784);
            Tone(s, 0.30f, 0.45f, 784, 0.22f, 6);
            Tone(s, 0.30f, 0.45f, 987.8f, 0.18f, 6);
            Tone(s, 0.30f, 0.45f, 1174.7f, 0.16f, 6);
            break;
        case engine::Sfx::Reward:
            Tone(s, 0.00f, 0.30f, 784.0f, 0.28f, 10);
            Tone(s, 0.10f, 0.40f, 1046.5f, 0.28f, 8);
            break;
    }
    // Overlapping parts are summed, so the total can pass full scale.
    for (float& v : s) v = std::clamp(v, -1.f, 1.f);
    return s;
}

// The lambda captures nothing, so it shares no state with the object. The index i must match the
// Sfx value, since Play indexes the array by it.
SoundPlayer::SoundPlayer()
    : making_(std::async(std::launch::async, [] {
          Effects effects;
          for (int i = 0; i < kEffects; ++i) effects[i] = Synthesise(static_cast<engine::Sfx>(i));
          return effects;
      })) {}

void SoundPlayer::Open() {
    if (opened_) return;
    // Set before anything can fail: the future can be read only once, so a failed opening is not
    // tried again.
    opened_ = true;
    effects_ = making_.get();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warning(std::string("no sound: ") + SDL_GetError());
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SoundPlayer::Callback;
    want.userdata = this;
    // The final 0 allows no format changes, so SDL converts if needed and Mix can rely on mono
    // floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        engine::Log::Warning(std::string("no sound: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

SoundPlayer::~SoundPlayer() {
    if (device_ == 0) return;
    // Closing ends the callback before the voices and buffers it reads are destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundPlayer::Set(bool on, int volume, bool silent) {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    // Perceived loudness follows the square of the slider better than the slider itself.
    const float v = static_cast<float>(std::clamp(volume, 0, 100)) / 100.f;
    // Volume 50 gives a gain of 0.25.
    gain_ = v * v;
    audible_ = on && !silent;
    // Dropped voices do not resume halfway when sound comes back.
    if (!audible_)
        for (auto& voice : voices_) voice.samples = nullptr;
    SDL_UnlockAudioDevice(device_);
}

void SoundPlayer::Play(engine::Sfx effect) {
    const auto index = static_cast<std::size_t>(effect);
    if (device_ == 0 || index >= effects_.size()) return;
    SDL_LockAudioDevice(device_);
    if (audible_ && gain_ > 0) {
        // A free voice, or the one furthest through its effect.
        Voice* pick = &voices_[0];
        for (auto& v : voices_) {
            if (!v.samples) {
                pick = &v;
                break;
            }
            // Compares samples played, not the share of the effect; on a tie the earlier voice is
            // replaced.
            if (v.at > pick->at) pick = &v;
        }
        *pick = Voice{&effects_[index], 0};
    }
    SDL_UnlockAudioDevice(device_);
}

void SoundPlayer::Callback(void* self, Uint8* stream, int len) {
    static_cast<SoundPlayer*>(self)->Mix(reinterpret_cast<float*>(stream),
                                         len / static_cast<int>(sizeof(float)));
}

void SoundPlayer::Mix(float* out, int frames) {
    std::fill(out, out + frames, 0.f);
    for (auto& v : voices_) {
        if (!v.samples) continue;
        const std::size_t left = v.samples->size() - v.at;
        const std::size_t n = std::min<std::size_t>(left, static_cast<std::size_t>(frames));
        for (std::size_t i = 0; i < n; ++i) out[i] += (*v.samples)[v.at + i] * gain_;
        v.at += n;
        // Releasing a finished voice here keeps `at` below the size, so the unsigned subtraction
        // above cannot wrap.
        if (v.at >= v.samples->size()) v.samples = nullptr;
    }
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace app
