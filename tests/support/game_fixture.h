// The whole game headless for scene tests: a data folder of its own, a fixed clock and seed,
// button presses by node path and the texts of labels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/button.h"
#include "engine/clock.h"
#include "engine/date_time.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/platform.h"
#include "scene/game_app.h"
#include "support/temp_dir.h"

namespace testing_support {

class OnlineForTests final : public engine::Connectivity {
  public:
    bool Reachable() const override { return true; }
};

struct GameFixture : ::testing::Test {
    TempDir dir;
    std::unique_ptr<GameApp> app;

    // A new game (or the one saved in the data folder), past its loading sequence.
    void Launch(GameOptions o = {}) {
        app.reset();
        o.dataDir = dir.str();
        o.clock = std::make_shared<engine::FakeClock>(
            engine::DateTime{engine::DateTime::FromUnixMillisecondsUtc(1798000000000LL)});
        if (!o.seed) o.seed = 11;
        if (o.language.empty()) o.language = "en";
        app = std::make_unique<GameApp>(o);
        ASSERT_EQ(app->error(), "");
        engine::Platform::Instance().connectivity = std::make_shared<OnlineForTests>();
        BeforeStart();
        app->Advance(6);
    }
    // Runs after the scene is built and before its first frame: where a test swaps a service.
    virtual void BeforeStart() {}

    engine::Node* Node(const std::string& path) { return app->root().Find(path); }
    // Presses the button at `path`; false when there is none or it cannot be pressed. A frame
    // follows, as it would after a real click.
    bool Press(const std::string& path) {
        auto* n = Node(path);
        const bool clicked = n && n->Get<engine::Button>() && n->Get<engine::Button>()->Click();
        app->Advance(0.02);
        return clicked;
    }
    bool Shown(const std::string& path) {
        auto* n = Node(path);
        return n && n->activeInHierarchy();
    }
    bool Pressable(const std::string& path) {
        auto* n = Node(path);
        return n && n->Get<engine::Button>() && n->Get<engine::Button>()->CanClick();
    }
    std::string Text(const std::string& path) {
        auto* n = Node(path);
        return n && n->Get<engine::Label>() ? n->Get<engine::Label>()->text() : "<missing " + path + ">";
    }
};

}  // namespace testing_support
