// The whole scene headless with the fake clock, set up for the books, the elixir, the scroll and the orb.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/button.h"
#include "engine/clock.h"
#include "engine/date_time.h"
#include "engine/label.h"
#include "engine/runtime.h"
#include "monetisation/ad_manager.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "support/game_fixture.h"

namespace books_test {

// A wall clock that reads a little later each time it is read, as a real one does.
class CreepingClock final : public engine::WallClock {
  public:
    explicit CreepingClock(std::shared_ptr<engine::FakeClock> base) : base_(std::move(base)) {}
    std::int64_t UtcTicks() const override { return base_->UtcTicks() + (++reads_) * 10; }

  private:
    std::shared_ptr<engine::FakeClock> base_;
    mutable std::int64_t reads_ = 0;
};

struct BooksScene : testing_support::GameFixture {
    bool creeping = false;

    void SetUp() override {
        engine::SetTimeZone(std::make_shared<engine::FixedOffsetTimeZone>(3600));
        SetLocal(10, 0);
        Start();
    }
    void TearDown() override {
        app.reset();
        engine::SetTimeZone(nullptr);
    }
    void SetLocal(int hour, int minute, int second = 0) {
        clock->SetLocal(
            engine::DateTime::FromParts(2027, 3, 10, hour, minute, second, 0, engine::DateTimeKind::Local));
    }

    void Start() {
        settings.seed = 3;
        settings.offline = true;
        settings.clock = creeping ? std::make_shared<CreepingClock>(clock) : nullptr;
        ASSERT_NO_FATAL_FAILURE(LaunchAndLoad());
        Player::isNextStart = true;  // the profile is made and the guide done: restarts skip both
        Player::isTutorialFinish = true;
    }
    void Restart() {
        Close();
        Start();
    }
    // Game time with the wall clock moving along, a second at a time.
    void Play(double seconds) {
        for (double left = seconds; left > 1e-9; left -= 1) {
            const double step = left < 1 ? left : 1;
            clock->AdvanceSeconds(step);
            app->Advance(step, 0.25);
        }
    }
    template <class T>
    T* Find() {
        return app->runtime().FindObjectOfType<T>();
    }
    AdManager* Ads() { return Find<AdManager>(); }
    // An ad of the pending request watched to the end.
    void CompleteAd() { Ads()->RewardedAdCompletedHandler("Fake", "Default"); }

    engine::Node* Node(const std::string& path) { return app->root().Find(path); }
    engine::Button* Btn(const std::string& path) {
        auto* n = Node(path);
        return n ? n->Get<engine::Button>() : nullptr;
    }
    engine::Label* Text(const std::string& path) {
        auto* n = Node(path);
        return n ? n->Get<engine::Label>() : nullptr;
    }
    bool Shows(const std::string& path) {
        auto* n = Node(path);
        return n && n->activeInHierarchy();
    }
};

}  // namespace books_test
