// The sponsor screen: every sponsor has its name, line and picture in both languages; sponsors take turns.
#include "platform/sponsor_screen.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/content_dir.h"
#include "engine/localization.h"
#include "engine/picture_map.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "platform/sponsor_ads.h"
#include "support/online.h"

// Checks the sponsor content and its rotation apart from the game's own scene. The first test
// loads the shipped strings and pictures and builds the expected keys from the sponsor count, so
// raising that count without adding content fails here. The second puts an online stub into the
// shared Platform instance, gives a bare runtime a Popups node and shows one ad after another.
TEST(SponsorScreen, EverySponsorHasItsTermsInEnglishAndPolishAndAPicture) {
    ASSERT_EQ(engine::ContentDir::Locate({}), "");
    engine::Localization loc;
    ASSERT_EQ(loc.LoadFolder(engine::ContentDir::File("lang")), "");
    engine::PictureMap pictures;
    ASSERT_EQ(pictures.LoadFolder(engine::ContentDir::Path()), "");
    std::vector<std::string> terms = {"SPONSOR_BADGE", "SPONSOR_COUNTDOWN", "SPONSOR_HINT", "SPONSOR_CLOSE"};
    for (int i = 1; i <= platform::SponsorAds::kSponsorCount; ++i) {
        terms.push_back("SPONSOR_" + std::to_string(i) + "_NAME");
        terms.push_back("SPONSOR_" + std::to_string(i) + "_LINE");
        EXPECT_TRUE(pictures.Has("UI/Sponsor/" + std::to_string(i))) << i;
    }
    for (const char* p : {"UI/Sponsor/Badge", "UI/Sponsor/Timer", "UI/Sponsor/Close"})
        EXPECT_TRUE(pictures.Has(p)) << p;
    for (const auto& term : terms)
        for (const char* language : {"en", "pl"})
            EXPECT_TRUE(loc.TryTranslate(term, language)) << term << " in " << language;
    // A missing translation becomes an empty string here, so it fails this check instead of
    // throwing.
    EXPECT_NE(loc.TryTranslate("SPONSOR_COUNTDOWN", "pl").value_or("").find("{SEC}"), std::string::npos);
}

TEST(SponsorScreen, SponsorsTakeTurns) {
    engine::Platform::Instance().connectivity = std::make_shared<testing_support::Online>();
    engine::Runtime rt;
    auto* popups = rt.root().AddChild("Popups");
    auto ads = std::make_shared<platform::SponsorAds>(
        platform::SponsorAds::Settings{.watchSeconds = 1, .cooldownSeconds = 0});
    std::set<std::string> seen;
    for (int i = 0; i < platform::SponsorAds::kSponsorCount; ++i) {
        ads->ShowRewardedAd();
        ASSERT_NE(ads->screen(), nullptr);
        seen.insert(popups->Find("SponsorScreen/Card/Name")->Get<engine::Label>()->term());
        // 1.1 s outlasts the 1 s watch time, and with no cooldown the next ad can start at once.
        rt.Advance(1.1);
    }
    // The set drops repeats, so a sponsor shown twice within one round leaves it short of the
    // count.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(platform::SponsorAds::kSponsorCount));
    engine::Platform::Instance().connectivity.reset();
}
