// Named animations of a node: game code plays them by name; the renderer reads the progress.
// The clip's place is worked out from the game clock when asked, so a playing clip needs no frames.
#pragma once

#include <map>
#include <string>

#include "engine/component.h"

namespace engine {

class Animation : public Component {
  public:
    // Declares a clip and its length in seconds.
    void AddClip(const std::string& name, double seconds) { clips_[name] = seconds; }
    bool HasClip(const std::string& name) const { return clips_.contains(name); }
    // Starts the clip from its beginning; an unknown clip is logged and ignored.
    void Play(const std::string& name);
    void Stop();
    bool isPlaying() const;
    // The clip playing, or empty once it has ended.
    const std::string& current() const;
    const std::string& lastPlayed() const { return last_; }
    // 0 .. 1 through the current clip.
    float progress() const;

    std::string kindName() const override { return "Animation"; }

  private:
    std::map<std::string, double> clips_;
    std::string current_, last_;
    double startedAt_ = 0;  // game time of Play
    double Elapsed() const;
};

}  // namespace engine
