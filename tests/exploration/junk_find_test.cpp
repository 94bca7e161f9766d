// A junk find while the inventory is open shows in its grid at once.
#include <gtest/gtest.h>

#include "engine/button.h"
#include "exploration/explore_manager.h"
#include "items/inventory_slot_object.h"
#include "scene/game_app.h"
#include "state/player.h"
#include "support/temp_dir.h"

// Starts the whole game in a temporary folder with a fixed seed and clock, opens the inventory
// from the navigation bar and repeats explore steps until one adds an item. The app is not
// advanced after the find, so the open grid must have updated within the step itself.
TEST(ExploreManager, JunkFoundWhileTheInventoryIsOpenShowsInItsGrid) {
    testing_support::TempDir dir;
    GameOptions o;
    o.dataDir = dir.str();
    o.seed = 11;
    o.clock = std::make_shared<engine::FakeClock>(engine::DateTime::FromUnixMillisecondsUtc(1798000000000LL));
    GameApp app(o);
    ASSERT_EQ(app.error(), "");
    app.Advance(6);
    ASSERT_TRUE(app.root().Find("MainCanvas/NavBar/Inventory")->Get<engine::Button>()->Click());
    app.Advance(0.1);
    auto* explore = app.runtime().FindObjectOfType<ExploreManager>();
    ASSERT_NE(explore, nullptr);
    const auto before = Player::Inventory->size();
    // About one plain step in twenty finds junk.
    for (int i = 0; i < 2000 && Player::Inventory->size() == before; ++i) {
        // Set before every action, so each step is a plain one whatever type the step before left
        // behind.
        explore->SetStepType(ExploreManager::StepType::Explore);
        explore->StepAction();
    }
    ASSERT_EQ(Player::Inventory->size(), before + 1);
    std::size_t taken = 0;
    for (auto* slot : app.runtime().FindObjectsOfType<InventorySlotObject>())
        if (slot->isTaken) ++taken;
    EXPECT_EQ(taken, Player::Inventory->size());
}
