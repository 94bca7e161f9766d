// Starts the game proper and owns the top bar, which mirrors Player: at the end of every frame it
// reads what it shows and redraws the parts that changed, so rules that change Player never ask.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/node.h"
#include "state/currency_converter.h"

class SaveLoadData;
class PlayerMainPanel;
class PlayerMainReference;

class SceneStartManager : public engine::Component {
  public:
    void StartLoad();
    engine::Routine FirstStartLoad();
    void StartGame();
    engine::Routine Refresh();

    // Redraw the whole top bar, or one part of it, from Player now.
    void RefreshData();
    void RefreshCurrentExp();
    void RefreshCurrentGold();
    void RefreshCurrentSilver();
    void RefreshPlayerLevelExperience();
    void AdditionalSearchAction(int AdditionalExp);
    void PlayerLevelExperianceNewCapasity() {}

    // Redraws what differs from what the bar shows.
    void Sync();

    void Start() override;

    SaveLoadData* saveLoadData = nullptr;
    PlayerMainPanel* playerMainPanel = nullptr;
    PlayerMainReference* playerMainReference = nullptr;
    engine::Template CreatePlayerCanvas;
    engine::Template WelcomeBackCanvas;

    std::string kindName() const override { return "SceneStartManager"; }

  private:
    // What each part of the bar shows, as read from Player.
    struct Head {
        std::int32_t portrait, level, health, maxHealth;
        std::string name;
        bool operator==(const Head&) const = default;
    };
    struct Exp {
        bool wisdom;  // the label with the wisdom too
        std::int64_t exp;
        std::int32_t wisdomPoints;
        bool operator==(const Exp&) const = default;
    };
    struct LevelExp {
        std::int64_t exp, need;
        bool operator==(const LevelExp&) const = default;
    };
    static Head ReadHead();
    static Exp ReadExp();
    static LevelExp ReadLevelExp();
    void DrawHead(const Head& now);
    void DrawExp(const Exp& now);
    void DrawGold(std::int32_t now);
    void DrawSilver(std::int32_t now);
    void DrawLevelExp(const LevelExp& now);
    void CheckSkillCosts();
    engine::Routine Mirror();

    // What the bar shows; empty until drawn.
    std::optional<Head> head_;
    std::optional<Exp> exp_;
    std::optional<std::int32_t> gold_, silver_;
    std::optional<LevelExp> levelExp_;
    CurrencyConverter::Notation notation_ = CurrencyConverter::notation;
};
