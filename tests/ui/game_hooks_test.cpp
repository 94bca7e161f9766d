// The hook registry: one per run, so a game never calls into the screens of a game that ended.
#include "ui/game_hooks.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime.h"

TEST(GameHooks, AnEntryIsCalledInItsOwnRunOnlyAndAnEmptyOneOrNoRunDoesNothing) {
    int calls = 0;
    GameHooks::Call(&GameHooks::showOrb);  // no game runs
    {
        engine::Runtime first;
        GameHooks::Running().showOrb = [&calls] { ++calls; };
        GameHooks::Call(&GameHooks::showOrb);
        GameHooks::Call(&GameHooks::showBooks);  // nobody filled it
        EXPECT_EQ(calls, 1);
    }
    engine::Runtime next;
    GameHooks::Call(&GameHooks::showOrb);
    EXPECT_EQ(calls, 1) << "the next run starts with an empty registry";
    EXPECT_FALSE(GameHooks::Running().showOrb);
}
