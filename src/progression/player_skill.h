// PlayerSkill: one talent of the talent tree, a fixed bonus to one base statistic.
#pragma once

#include <cstdint>
#include <string>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/node.h"

class LevelSkill;
class PlayerSkillManager;

class PlayerSkill : public engine::Component {
  public:
    enum class BonusType : std::int32_t { Attack = 0, Armor = 1, Speed = 2, Health = 3 };

    // The term of a type's label and its name in the content.
    static const char* TermOf(BonusType type);
    static const char* NameOf(BonusType type);

    void Start() override;
    void SetText();
    void SetIcon();
    // The talent's button: chooses it, once per row.
    void Unlock();
    void AddBonus();
    void RemoveBonus();

    int id = 0;
    BonusType type = BonusType::Attack;
    int BonusValue = 0;
    engine::Label* bonusLabel = nullptr;  // term by type, "PARA"
    engine::Node* LockedIcon = nullptr;
    engine::Node* ChoosedIcon = nullptr;
    engine::Button* button = nullptr;
    PlayerSkillManager* manager = nullptr;
    LevelSkill* parent = nullptr;
    engine::Image* IconParent = nullptr;

    std::string kindName() const override { return "PlayerSkill"; }
};
