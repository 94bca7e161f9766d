// A talent: its label and icon, choosing it and its bonus.
#include "progression/player_skill.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "progression/get_player_stats.h"
#include "progression/level_skill.h"
#include "progression/player_skill_manager.h"
#include "state/player.h"
#include "state/wallet.h"

namespace {

// Returns a reference, so AddBonus and RemoveBonus change the Player field itself and always pick
// the same one for a type. Attack leaves the switch and shares the final return with values
// outside the enum.
int32_t& StatOf(PlayerSkill::BonusType type) {
    switch (type) {
        case PlayerSkill::BonusType::Armor:
            return Player::Defense;
        case PlayerSkill::BonusType::Speed:
            return Player::Speed;
        case PlayerSkill::BonusType::Health:
            return Player::Health;
        case PlayerSkill::BonusType::Attack:
            break;
    }
    return Player::Attack;
}

}  // namespace

const char* PlayerSkill::TermOf(BonusType type) {
    switch (type) {
        case BonusType::Armor:
            return "PLAYER_SKILL_DEFENSE";
        case BonusType::Speed:
            return "PLAYER_SKILL_SPEED";
        case BonusType::Health:
            return "PLAYER_SKILL_HEALTH";
        case BonusType::Attack:
            break;
    }
    return "PLAYER_SKILL_ATTACK";
}

const char* PlayerSkill::NameOf(BonusType type) {
    switch (type) {
        case BonusType::Armor:
            return "Armor";
        case BonusType::Speed:
            return "Speed";
        case BonusType::Health:
            return "Health";
        case BonusType::Attack:
            break;
    }
    return "Attack";
}

// The manager is looked up before SetIcon, which takes the picture from it and does nothing
// without one.
void PlayerSkill::Start() {
    if (!manager) manager = engine::Runtime::Current().FindObjectOfType<PlayerSkillManager>();
    SetText();
    SetIcon();
}

void PlayerSkill::SetText() {
    if (!bonusLabel) return;
    bonusLabel->SetTerm(TermOf(type));
    bonusLabel->SetParameter("PARA", std::to_string(BonusValue));
}

void PlayerSkill::SetIcon() {
    if (!IconParent || !manager) return;
    switch (type) {
        case BonusType::Attack:
            IconParent->picture = manager->AttackIcon;
            break;
        case BonusType::Armor:
            IconParent->picture = manager->DefenseIcon;
            break;
        case BonusType::Speed:
            IconParent->picture = manager->SpeedIcon;
            break;
        case BonusType::Health:
            IconParent->picture = manager->HealthIcon;
            break;
    }
}

// A talent can be taken if it is not chosen yet and its row has no other choice. A refused call
// changes nothing.
void PlayerSkill::Unlock() {
    if (Player::UnlockedSkills->contains(id) || (parent && parent->isUsed)) {
        engine::Log::Debug("Wykupileś juz skill na tym poziomie");
        return;
    }
    if (button) button->interactable = false;
    // The id must be stored before parent->OnShow, which reads this set to mark the talent and set
    // isUsed; that flag then blocks the rest of the row.
    Player::UnlockedSkills->insert(id);
    AddBonus();
    if (parent) parent->OnShow();
    // Runs after AddBonus so that the refill reaches the maximum computed with the new bonus; the
    // other types leave current health alone.
    if (type == BonusType::Health) Player::CurrentHealth = GetPlayerStats::GetPlayerMaxHealth();
    // Comes last, since the summary counts the free choices and reads the statistics changed
    // above.
    if (manager) manager->RefreshSummary();
}

void PlayerSkill::AddBonus() {
    int32_t& stat = StatOf(type);
    stat = Wallet::Add(stat, BonusValue);
}

// Takes back the same BonusValue that AddBonus gave; the caller must make sure the talent was
// chosen, as nothing is checked here.
void PlayerSkill::RemoveBonus() {
    int32_t& stat = StatOf(type);
    // Widened before the sign change, because negating the lowest int, -2147483648, would overflow
    // in 32 bits.
    stat = Wallet::Add(stat, -static_cast<int64_t>(BonusValue));
}
