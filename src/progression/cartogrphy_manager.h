// CartogrphyManager: the cartography panel; income sources bought with silver pay cartography
// points every second into the explored location and the ascension, which resets them for a
// lasting map bonus and a cartography-skill point.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/group.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/slider.h"
#include "progression/cartography_skill_database.h"
#include "state/records.h"

class CartSkillManager;
class CartogrphySkill;
class ProgressionExploration;

class CartogrphyManager : public engine::Component {
  public:
    // The income is paid every second, the panel redrawn every 0.3 seconds (game time).
    static constexpr double kIncomeSeconds = 1.0;
    static constexpr double kRefreshSeconds = 0.3;
    // A new game's threshold; the bonus of an ascension divides by it plus this per ascension made.
    static constexpr std::int64_t kFirstThreshold = 50000;
    static constexpr std::int64_t kBonusDivisorPerAscension = 3000;
    static constexpr float kMaxMapBonus = 100.f;

    // Starts the panel refresh (once per run), fills the panel and refreshes the skills page.
    void Open();
    // Starts the income routine, once per run.
    void startCorutineIncome();
    // Income per second with the map bonus, held within the int range.
    static int GetIncome();
    // Silver price of the next level of `item`, held within the int range.
    static int SetSkillCost(const CartographyPlayerData& data, const CartData& item);
    static std::int64_t SetCartographPoints();
    // The percentage that ascending now adds to the map bonus (stopping at the cap).
    static float AscendPreview(float nextAscendBonusMultiplier);

    void UpdateData();
    void RefreshLevelAndCost(CartogrphySkill& data, const CartData& item);
    void ButtonChecker();
    // The ascend button: asks first (the ascension window), when one is set.
    void AskAscend();
    // Ascends when the points reached the threshold; otherwise nothing.
    void Ascend();
    float GetBonusMaps();
    void ShowStats();
    void ShowMain();
    void Close();

    engine::Routine CartographyIncome();
    engine::Routine Refresf();

    CartographySkillDatabase Database;
    engine::Node* SkillParent = nullptr;
    engine::Template SkillTemplate;             // one entry; its root carries a CartogrphySkill
    engine::Template AscendWindow;              // the question before an ascension
    engine::Label* currentIncome = nullptr;     // "INCOME"
    engine::Label* CartographPoints = nullptr;  // "CURRENT", "MAX"
    engine::Slider* CartographPointsSlider = nullptr;
    engine::Image* CartographPointsFill = nullptr;  // the drawn bar of the slider
    engine::Button* AscendButton = nullptr;
    engine::Label* CurrentBonus = nullptr;  // "BONUS"
    engine::Label* AscendLabel = nullptr;   // "BONUS"
    CartSkillManager* cartSkillManager = nullptr;
    std::vector<CartogrphySkill*> Skill;
    engine::Group* Main = nullptr;
    engine::Group* Skills = nullptr;
    float NextAscendMaxMultiplier = 0;
    float NextAscendBonusMultiplier = 1;
    // The explored location; found on the income routine's first run.
    ProgressionExploration* explore = nullptr;

    bool isOpen() const { return refreshing_; }
    bool isEarning() const { return earning_; }

    std::string kindName() const override { return "CartogrphyManager"; }

    // The saved level record of a source, made at level 0 when missing.
    static CartographyPlayerData& RecordOf(const CartData& item);

  private:
    void PayIncome();
    void RefreshPanel();

    bool refreshing_ = false;
    bool earning_ = false;
};
