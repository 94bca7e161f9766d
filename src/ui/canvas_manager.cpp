// Panel and sub-panel switching.
#include "ui/canvas_manager.h"

#include "engine/runtime.h"
#include "ui/game_hooks.h"

namespace {

// Switches screens by setting opacity and input flags on groups and the active flag on nodes, so a
// hidden group keeps its node and contents. ChangePanel first closes the hero pages through
// ChangeSubPanel, records the panel, then runs one case that shows its groups and hides the rivals
// it lists; what a case leaves out stays as it was. ChangeSubPanel works the same way one level
// down. Both reach screens built elsewhere through GameHooks.
void setActive(engine::Node* n, bool on) {
    if (n) n->SetActive(on);
}

}  // namespace

void CanvasManager::Show(engine::Group* g) {
    if (!g) return;
    g->alpha = 1.f;
    g->interactable = true;
    g->blocksRaycasts = true;
}

void CanvasManager::Hide(engine::Group* g) {
    if (!g) return;
    g->alpha = 0.f;
    g->interactable = false;
    g->blocksRaycasts = false;
}

// Starts from where the sheet stands now, so a repeated call carries on from there instead of
// jumping back. Sliding from 800 to 0, t = 0.25 gives 800 + (0 - 800) * 0.25 = 600.
void CanvasManager::SlideTo(engine::Node* sheet, float x, double seconds) {
    if (!sheet || !engine::Runtime::HasCurrent()) return;
    // The group owns the tween, so the slide ends with the sheet.
    auto* owner = sheet->Get<engine::Group>();
    auto& tweens = engine::Runtime::Current().tweens();
    // An unfinished slide would keep writing offsetX against the new one. Other tweens keyed to
    // the same group are dropped as well.
    if (owner) tweens.CancelAll(owner);
    const float from = sheet->layout.offsetX;
    tweens.Add(owner ? static_cast<const void*>(owner) : sheet, seconds, false,
               [sheet, from, x](float t) { sheet->layout.offsetX = from + (x - from) * t; });
}

// With the default null no real node matches, so the five pages are all switched off. HeroMain is
// not among them.
void CanvasManager::HideHeroObjects(engine::Node* except) {
    for (engine::Node* n : {HeroStats, HeroEquipment, HeroInventory, HeroCollections, HeroSkills})
        setActive(n, n == except);
}

// Shared by Main, Hero and World. Mission, Inventory and Shop list their hides themselves, because
// each of them shows one of these three groups.
void CanvasManager::CommonTail() {
    Hide(MissionsCanvas);
    Hide(Inventory);
    Hide(Shop);
}

void CanvasManager::ChangePanel(MainPanels p) {
    // Must come before the switch: run afterwards, it would close whatever page a case had just
    // opened.
    ChangeSubPanel(SubPanels::Empty);
    CurrentPanel = p;
    switch (p) {
        // These have no screen here: CurrentPanel changes and the hero pages close, but the groups
        // on view stay.
        case MainPanels::Null:
        case MainPanels::Challenges:
        case MainPanels::Chat:
            break;
        case MainPanels::Main:
            isMain = false;
            Hide(HeroCanvas);
            if (WorldCanvas) {
                // Invisible but still taking input.
                WorldCanvas->alpha = 0.f;
                WorldCanvas->interactable = true;
                WorldCanvas->blocksRaycasts = true;
            }
            CommonTail();
            break;
        case MainPanels::Hero:
            isMain = false;
            Show(HeroCanvas);
            Hide(WorldCanvas);
            setActive(PlayerMainPanel, false);
            // This nested call activates HeroMain and fires loadHeroMain. CurrentPanel is already
            // Hero by then, so the hook sees both current values up to date.
            ChangeSubPanel(SubPanels::HeroMain);
            CommonTail();
            break;
        case MainPanels::World:
            isMain = true;
            // The hook runs with isMain and CurrentPanel already set for the world, but before the
            // groups are switched.
            GameHooks::Call(&GameHooks::checkTutorial);
            Hide(HeroCanvas);
            Show(WorldCanvas);
            setActive(PlayerMainPanel, true);
            CommonTail();
            break;
        case MainPanels::Mission:
            isMain = false;
            Show(MissionsCanvas);
            // Opened from the hero screen, the missions must not lie over it, nor lose the top bar
            // that the hero screen hides.
            Hide(HeroCanvas);
            Hide(WorldCanvas);
            setActive(PlayerMainPanel, true);
            Hide(Inventory);
            Hide(Shop);
            break;
        case MainPanels::Inventory:
            GameHooks::Call(&GameHooks::populateInventory);
            isMain = false;
            Hide(HeroCanvas);
            Hide(WorldCanvas);
            Hide(Shop);
            setActive(PlayerMainPanel, false);
            Hide(MissionsCanvas);
            Show(Inventory);
            // Collections and InventoryGroup both appear with the Inventory group shown, so each
            // page has to hide the other; SubPanels::Collections does the reverse of these two
            // lines.
            Hide(Collections);
            Show(InventoryGroup);
            break;
        case MainPanels::Shop:
            isMain = false;
            Hide(HeroCanvas);
            Hide(WorldCanvas);
            Show(Shop);
            setActive(PlayerMainPanel, false);
            Hide(MissionsCanvas);
            Hide(Inventory);
            break;
        case MainPanels::Options:
            isMain = false;
            // Without the template or the world group no window opens, though CurrentPanel and
            // isMain have changed by then.
            if (OptionsPanel && WorldCanvas) WorldCanvas->node()->Instantiate(OptionsPanel);
            break;
        // Log, FamousHero and WorldLog exclude one another: each case shows its own group and
        // hides the other two, leaving the main screens alone.
        case MainPanels::Log:
            isMain = false;
            Show(LogCanvas);
            Hide(FameCanvas);
            Hide(WorldLog);
            if (WorldLog) WorldLog->interactable = false;
            break;
        case MainPanels::FamousHero:
            Hide(LogCanvas);
            Show(FameCanvas);
            Hide(WorldLog);
            if (WorldLog) WorldLog->interactable = false;
            break;
        case MainPanels::WorldLog:
            Hide(LogCanvas);
            Hide(FameCanvas);
            Show(WorldLog);
            if (WorldLog) WorldLog->interactable = true;
            GameHooks::Call(&GameHooks::populateWorldMap);
            break;
    }
}

void CanvasManager::ChangeSubPanel(SubPanels s) {
    // Empty is a request to close pages, not a choice, so the last real sub-panel is kept: going
    // from Skills to the Shop panel leaves CurrentSubPanel at Skills.
    if (s != SubPanels::Empty) CurrentSubPanel = s;
    switch (s) {
        case SubPanels::Empty:
            HideHeroObjects();
            break;
        case SubPanels::HeroStats:
            HideHeroObjects(HeroStats);
            Hide(Orb);
            break;
        case SubPanels::Equipment:
            HideHeroObjects(HeroEquipment);
            break;
        case SubPanels::Inventory:
            HideHeroObjects(HeroInventory);
            break;
        // Takes over the whole screen like a main panel, so it hides the other screens itself.
        // CurrentPanel keeps its earlier value, since ChangePanel is not involved.
        case SubPanels::Collections:
            Hide(HeroCanvas);
            Hide(WorldCanvas);
            Hide(Shop);
            setActive(PlayerMainPanel, false);
            Hide(MissionsCanvas);
            Show(Inventory);
            Hide(InventoryGroup);
            Show(Collections);
            GameHooks::Call(&GameHooks::populateCollections);
            break;
        case SubPanels::Skills:
            HideHeroObjects(HeroSkills);
            Hide(Orb);
            GameHooks::Call(&GameHooks::loadTalents);
            break;
        case SubPanels::HeroMain:
            HideHeroObjects();
            // HideHeroObjects does not walk over HeroMain, so it needs its own activation.
            setActive(HeroMain, true);
            Hide(Orb);
            GameHooks::Call(&GameHooks::loadHeroMain);
            break;
        case SubPanels::World_Explore:
            setActive(ExploreCanvas, true);
            Show(WorldCanvas);
            Hide(HeroCanvas);
            setActive(PlayerMainPanel, true);
            Hide(Inventory);
            Hide(MissionsCanvas);
            break;
        // MainSkills, SpecialSkills, Books and Fame are tabs of which one shows at a time. Each
        // case hides the other three by name, so a new tab has to be added to all of them.
        case SubPanels::MainSkills:
            Show(MainSkills);
            Hide(SpecialSkills);
            Hide(Books);
            Hide(Fame);
            break;
        case SubPanels::SpecialSkills:
            Show(SpecialSkills);
            Hide(MainSkills);
            Hide(Books);
            Hide(Fame);
            break;
        case SubPanels::Books:
            Show(Books);
            Hide(MainSkills);
            Hide(SpecialSkills);
            Hide(Fame);
            GameHooks::Call(&GameHooks::showBooks);
            break;
        case SubPanels::DailyRewards:
            GameHooks::Call(&GameHooks::showDailyReward);
            break;
        case SubPanels::Elixir:
            GameHooks::Call(&GameHooks::showElixir);
            break;
        case SubPanels::ScrollOfWisdome:
            if (ScrollOfWisdomePanel) engine::Runtime::Current().root().Instantiate(ScrollOfWisdomePanel);
            break;
        case SubPanels::Fame:
            Hide(MainSkills);
            Hide(SpecialSkills);
            Hide(Books);
            Show(Fame);
            GameHooks::Call(&GameHooks::showFame);
            break;
        case SubPanels::Cartography:
            // The window is made on the first visit and kept in cart; later visits show its group
            // again, and this case then skips openCartography.
            if (!cart) {
                if (Cartography && WorldCanvas) {
                    cart = WorldCanvas->node()->Instantiate(Cartography);
                    // The group has to be fetched before Show, which would otherwise get a null
                    // pointer and skip it.
                    if (cart) CartographyCanvas = cart->Get<engine::Group>();
                    Show(CartographyCanvas);
                    GameHooks::Call(&GameHooks::openCartography);
                }
            } else {
                Show(CartographyCanvas);
            }
            // Both paths end here; if no window could be made, cart is still null and SlideTo
            // returns at once.
            SlideTo(cart, 0.f, kCartographySlideSeconds);
            break;
        case SubPanels::Orb:
            HideHeroObjects();
            Show(Orb);
            GameHooks::Call(&GameHooks::showOrb);
            break;
        case SubPanels::leaderboard:
            GameHooks::Call(&GameHooks::showLeaderboard);
            break;
    }
}
