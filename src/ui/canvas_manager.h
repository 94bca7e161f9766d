// Panel navigation: shows one group of screens and hides the others.
#pragma once

#include "engine/component.h"
#include "engine/group.h"
#include "engine/node.h"

// Holds the navigation state in two levels: a main panel, and a page, tab or window within or over
// it. The screens are public pointers that start null and are filled from outside. Groups are
// faded and cut off from input, nodes are switched active or inactive, and templates are turned
// into windows when asked for.
class CanvasManager : public engine::Component {
  public:
    enum class MainPanels {
        Null = 0,
        Main = 1,
        Hero = 2,
        World = 3,
        Mission = 4,
        Challenges = 5,
        Inventory = 6,
        Shop = 7,
        Options = 8,
        Log = 9,
        FamousHero = 10,
        Chat = 11,
        WorldLog = 12
    };
    // Inventory is a name in both enums and also a group below; the scoped enums keep the three
    // apart.
    enum class SubPanels {
        Empty = 0,
        HeroStats = 1,
        Equipment = 2,
        Inventory = 3,
        Collections = 4,
        Skills = 5,
        HeroMain = 6,
        World_Explore = 7,
        MainSkills = 8,
        SpecialSkills = 9,
        Books = 10,
        DailyRewards = 11,
        Elixir = 12,
        ScrollOfWisdome = 13,
        Fame = 14,
        Cartography = 15,
        Orb = 16,
        leaderboard = 17
    };

    void ChangePanel(MainPanels ThisPanel);
    // Can be called on its own, in which case CurrentPanel keeps its value.
    void ChangeSubPanel(SubPanels ThisSubPanel);

    // Shows a group: opacity 1 and input. Hides: opacity 0 and no input. Null groups are skipped.
    static void Show(engine::Group* g);
    static void Hide(engine::Group* g);

    // Set to true by the World panel, not by Main, which clears it. Null, Challenges, Chat,
    // FamousHero and WorldLog leave it unchanged.
    bool isMain = false;

    // Screen groups.
    engine::Group* LogCanvas = nullptr;
    engine::Group* FameCanvas = nullptr;
    engine::Group* HeroCanvas = nullptr;
    engine::Group* WorldCanvas = nullptr;
    engine::Group* MissionsCanvas = nullptr;
    engine::Group* Inventory = nullptr;
    // The inventory page's own content; it needs the Inventory group shown as well.
    engine::Group* InventoryGroup = nullptr;
    engine::Group* Shop = nullptr;
    engine::Group* Collections = nullptr;
    engine::Group* Orb = nullptr;
    engine::Group* MainSkills = nullptr;
    engine::Group* SpecialSkills = nullptr;
    engine::Group* Books = nullptr;
    engine::Group* Fame = nullptr;
    engine::Group* WorldLog = nullptr;
    // Taken from cart when ChangeSubPanel makes the cartography window.
    engine::Group* CartographyCanvas = nullptr;

    // Objects activated and deactivated.
    engine::Node* HeroStats = nullptr;
    engine::Node* HeroEquipment = nullptr;
    engine::Node* HeroInventory = nullptr;
    engine::Node* HeroCollections = nullptr;
    engine::Node* HeroSkills = nullptr;
    engine::Node* HeroMain = nullptr;
    engine::Node* ExploreCanvas = nullptr;
    engine::Node* PlayerMainPanel = nullptr;

    // Windows made on demand.
    engine::Template OptionsPanel;
    engine::Template ScrollOfWisdomePanel;
    engine::Template Cartography;
    // The window made from the Cartography template; while it is set, ChangeSubPanel reuses it
    // instead of making another.
    engine::Node* cart = nullptr;

    // The last choices, for the navigation bar's highlight.
    MainPanels CurrentPanel = MainPanels::World;
    // Written before the sub-panel's case runs, so hooks called from there already see the new
    // value.
    SubPanels CurrentSubPanel = SubPanels::Empty;

    std::string kindName() const override { return "CanvasManager"; }

  private:
    void HideHeroObjects(engine::Node* except = nullptr);
    void CommonTail();
};
