// The game's sound effects through SDL's own audio: each effect is synthesised once, on a thread
// from the start (no sound files), and up to a few play over each other. The device opens after
// the first frame is shown: until then, and without an audio device, the game is silent (the
// latter says so in the log once).
#pragma once

#include <SDL.h>

#include <array>
#include <future>
#include <vector>

#include "engine/platform.h"

namespace app {

class SoundPlayer final : public engine::SoundOutput {
  public:
    static constexpr int kRate = 44100;
    static constexpr int kVoices = 6;
    static constexpr int kEffects = 6;

    // Starts synthesising the effects.
    SoundPlayer();
    ~SoundPlayer() override;
    // Opens the audio device once the effects are made; later calls do nothing.
    void Open();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    void Play(engine::Sfx effect) override;
    // The player's settings and the window's state, each frame: volume 0 .. 100.
    void Set(bool on, int volume, bool silent);

    bool open() const { return device_ != 0; }
    // The samples of an effect, for tests of the synthesis.
    static std::vector<float> Synthesise(engine::Sfx effect);

  private:
    struct Voice {
        const std::vector<float>* samples = nullptr;
        std::size_t at = 0;
    };
    static void Callback(void* self, Uint8* stream, int len);
    void Mix(float* out, int frames);

    using Effects = std::array<std::vector<float>, kEffects>;
    SDL_AudioDeviceID device_ = 0;
    bool opened_ = false;
    std::future<Effects> making_;
    Effects effects_;
    std::array<Voice, kVoices> voices_{};
    float gain_ = 0.7f;  // read by the audio thread under the device lock
    bool audible_ = true;
};

}  // namespace app
