// The desktop store's answers when the window cannot be shown, when it goes with the scene, and
// when it is asked twice at once.
#include "platform/desktop_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/button.h"
#include "engine/runtime.h"
#include "platform/store_window.h"

namespace {

using platform::DesktopStore;
using Failure = engine::Store::Failure;

// The tests drive a demo-mode store next to a bare runtime and record each outcome: a sale as
// "product|token", a failure by its reason. A purchase opens a window under a scene node named
// "Popups", so a test adds that node first unless its absence is the point. Clicking the window's
// buttons or destroying the node then decides which handler runs.
struct DesktopStoreTest : ::testing::Test {
    std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
    std::shared_ptr<DesktopStore> store = std::make_shared<DesktopStore>(DesktopStore::Mode::Demo);
    std::vector<std::string> bought;
    std::vector<Failure> failed;

    void SetUp() override {
        store->AddBoughtHandler(
            [this](const std::string& p, const std::string& t) { bought.push_back(p + "|" + t); });
        store->AddFailedHandler([this](const std::string&, Failure f) { failed.push_back(f); });
    }
};

}  // namespace

TEST_F(DesktopStoreTest, WithNowhereToAskThePurchaseFailsAtOnce) {
    // No "Popups" node exists here, and the failure has to arrive inside the call, since no frame
    // is run.
    store->Purchase("PACK");
    EXPECT_EQ(failed, std::vector<Failure>{Failure::Error});
    EXPECT_TRUE(bought.empty());
}

TEST_F(DesktopStoreTest, AQuestionGoneWithTheSceneGrantsNothing) {
    auto* popups = rt->root().AddChild("Popups");
    store->Purchase("PACK");
    ASSERT_NE(store->window(), nullptr);
    popups->Destroy();
    // The loss of the window is checked only after a frame has run, and it counts as a
    // cancellation, not an error.
    rt->Frame(0.016);
    EXPECT_EQ(store->window(), nullptr);
    EXPECT_EQ(failed, std::vector<Failure>{Failure::Cancelled});
    EXPECT_TRUE(bought.empty());
}

TEST_F(DesktopStoreTest, OneQuestionAtATimeAndEachConfirmationIsItsOwnPurchase) {
    rt->root().AddChild("Popups");
    store->Purchase("PACK");
    store->Purchase("OTHER");
    EXPECT_EQ(failed, std::vector<Failure>{Failure::Error}) << "the second asks while the first is open";
    ASSERT_TRUE(store->window()->confirmButton->Click());
    // Asked before any frame has run since the confirmation, so a confirmed question must stop
    // blocking at once. The new window must also outlive the next frame.
    store->Purchase("PACK");
    rt->Frame(0.016);
    ASSERT_TRUE(store->window()->confirmButton->Click());
    // The number rises with each confirmation, even for the same product; the refused "OTHER" used
    // none up.
    EXPECT_EQ(bought, (std::vector<std::string>{"PACK|demo-1", "PACK|demo-2"}));
}

TEST_F(DesktopStoreTest, TheDefaultStoreSellsNothing) {
    rt->root().AddChild("Popups");
    auto plain = std::make_shared<DesktopStore>();
    std::vector<Failure> plainFailed;
    plain->AddFailedHandler([&](const std::string&, Failure f) { plainFailed.push_back(f); });
    EXPECT_FALSE(plain->CanPurchase());
    plain->Purchase("PACK");
    // The default mode still opens a window, but one without a confirm button, so closing it
    // reports Unavailable where a demo sale would be possible.
    ASSERT_NE(plain->window(), nullptr);
    EXPECT_EQ(plain->window()->confirmButton, nullptr);
    ASSERT_TRUE(plain->window()->closeButton->Click());
    EXPECT_EQ(plainFailed, std::vector<Failure>{Failure::Unavailable});
}
