// Hero statistics formulas.
#include "progression/get_player_stats.h"

#include <cstdint>
#include <string>

#include "engine/int_math.h"
#include "engine/log.h"
#include "state/player.h"

namespace {

// The formulas mix single and double precision on purpose: step durations and bonuses of
// existing saves were tuned against these exact values. Every product goes through a volatile
// so that no compiler flag (-ffp-contract=fast, -mfma) can fuse it into the following sum.
float MulF(float a, float b) {
    volatile float r = a * b;
    return r;
}

double MulD(double a, double b) {
    volatile double r = a * b;
    return r;
}

struct SkillTerms {
    int32_t level = 0;     // L: bought level
    int32_t artifact = 0;  // A: artifact levels
    int32_t boost = 0;     // B: upgrade boost in percent
    int32_t Shown() const { return engine::WrappingSum(level, artifact); }
};

// Skill records are created by the explorer skills screen; a state without one (an old save,
// a formula called before the screen ran) counts the skill as not learnt instead of failing.
SkillTerms Skill(const char* key) {
    const auto& db = Player::ExplorerSkillDatabase;
    if (db) {
        if (const auto* record = db->find(key); record != nullptr && *record) {
            const auto& r = **record;
            return {r.level, r.ArtifactLevels, r.UpgradeBoost};
        }
    }
    engine::Log::Once(std::string("GetPlayerStats.missing:") + key,
                      std::string("skill record \"") + key + "\" missing; counted as level 0");
    return {};
}

// Cartography skill n is owned when its key is present.
const CartSkillData* CartSkill(const char* key) {
    const auto& data = Player::CartSkillsData;
    if (!data) return nullptr;
    const auto* record = data->find(key);
    return record != nullptr ? record->get() : nullptr;
}

int32_t SpeedSum() {
    return engine::WrappingSum(Player::Speed, Player::ItemSpeedBonus, Player::FameSpeedBonus);
}

// P × k, with the boost scaling only the bought levels: trunc(P·k + B/100 × L·k).
int32_t NamedSkillBonus(const char* key, int32_t k) {
    const SkillTerms s = Skill(key);
    const auto base = static_cast<float>(engine::WrappingMul(s.Shown(), k));
    if (s.boost == 0) return engine::TruncToInt32(base);
    const float fraction = static_cast<float>(s.boost) / 100.0f;
    const float boosted = MulF(fraction, static_cast<float>(engine::WrappingMul(s.level, k)));
    const float sum = base + boosted;
    return engine::TruncToInt32(sum);
}

}  // namespace

int GetPlayerStats::GetPlayerMaxHealth() {
    return engine::WrappingSum(Player::MaxHealth, Player::ItemHealthBonus, Player::Health,
                               Player::FameHealthBonus);
}

int GetPlayerStats::GetPlayerAttack() {
    return engine::WrappingSum(Player::FameAttackBonus, Player::Attack, Player::ItemAttackBonus);
}

int GetPlayerStats::GetPlayerDefense() {
    return engine::WrappingSum(Player::FameDefenseBonus, Player::Defense, Player::ItemDefenseBonus);
}

int GetPlayerStats::GetPlayerSpeed() {
    return SpeedSum();
}

int GetPlayerStats::GetPlayerExpOnClick() {
    int32_t exp = engine::WrappingSum(GetPlayer_SKILL_1_BASE(), Player::ExpPermanentBonus, GetPlayer_Ranger(),
                                      Player::FamePernamentExpBonus);
    if (const CartSkillData* cart = CartSkill("CartSkill_2")) exp = engine::WrappingSum(exp, cart->Level);
    return exp;
}

int GetPlayerStats::GetHealExp(int ExpForStep) {
    const SkillTerms vitality = Skill("Vitality");
    const int32_t v = vitality.Shown();
    int32_t exp = engine::WrappingSum(engine::WrappingMul(v, 6), ExpForStep, 1, Player::ExpPermanentBonus,
                                      Player::FamePernamentExpBonus);
    if (const CartSkillData* cart = CartSkill("CartSkill_2")) exp = engine::WrappingSum(exp, cart->Level);
    // Whole hundreds of boost only: 150 adds the same as 100.
    if (vitality.boost != 0)
        exp = engine::WrappingSum(exp, engine::WrappingMul(engine::WrappingMul(v, vitality.boost / 100), 6));
    return exp;
}

int GetPlayerStats::GetPlayer_Heal() {
    return NamedSkillBonus("Heal", 1);
}

int GetPlayerStats::GetPlayer_Medicine() {
    const SkillTerms s = Skill("Medicine");
    const float base = MulF(static_cast<float>(s.Shown()), 0.5f);
    if (s.boost == 0) return engine::TruncToInt32(base);
    const float levelTerm = MulF(static_cast<float>(s.level), 0.5f);
    const float fraction = static_cast<float>(s.boost) / 100.0f;
    const float boosted = MulF(levelTerm, fraction);
    const float sum = base + boosted;
    return engine::TruncToInt32(sum);
}

float GetPlayerStats::GetPlayerExplorerStepSpeed(float Current) {
    const float speedTerm = MulF(0.2f, static_cast<float>(SpeedSum()));
    float reduction = GetPlayer_SKILL_2_BASE() + speedTerm;
    if (const CartSkillData* cart = CartSkill("CartSkill_1")) {
        const float cartTerm = MulF(0.3f, static_cast<float>(cart->Level));
        reduction = reduction + cartTerm;
    }
    reduction = reduction + GetMountBonus();
    const float result = Current - reduction;
    return result > kShortestStep ? result : kShortestStep;  // a NaN duration also ends at the floor
}

float GetPlayerStats::GetPlayerHealStepSpeed(float Current) {
    const auto medicine = static_cast<float>(GetPlayer_Medicine());
    float extra = medicine;
    if (const CartSkillData* cart = CartSkill("CartSkill_1")) {
        const float cartTerm = MulF(static_cast<float>(cart->Level), 0.3f);
        extra = cartTerm + medicine;
    }
    const double speedTerm = MulD(static_cast<double>(SpeedSum()), 0.2);
    double reduction = speedTerm + static_cast<double>(extra);
    reduction = reduction + static_cast<double>(GetMountBonus());
    const float result = Current - static_cast<float>(reduction);
    return result > kShortestStep ? result : kShortestStep;
}

float GetPlayerStats::GetPlayerFightStepSpeed(float Current) {
    double reduction = MulD(static_cast<double>(SpeedSum()), 0.2);
    if (const CartSkillData* cart = CartSkill("CartSkill_1")) {
        const float cartTerm = MulF(static_cast<float>(cart->Level), 0.3f);
        reduction = reduction + static_cast<double>(cartTerm);
    }
    reduction = reduction + static_cast<double>(GetMountBonus());
    const float result = Current - static_cast<float>(reduction);
    return result > kShortestStep ? result : kShortestStep;
}

float GetPlayerStats::GetMountBonus() {
    const auto& mount = Player::MountItem;
    if (!mount) return 0.0f;
    const float fraction = mount->SpeedMultiplier / 100.0f;
    return MulF(fraction, static_cast<float>(SpeedSum()));
}

float GetPlayerStats::GetPlayer_SKILL_2_BASE() {
    const SkillTerms s = Skill("Skill_2_Base");
    const float base = MulF(static_cast<float>(s.Shown()), 0.15f);
    if (s.boost == 0) return base;
    // The boost replaces the base value by B percent of it.
    const float scale = static_cast<float>(s.boost) / 10.0f;
    const float scaled = MulF(base, scale);
    return scaled / 10.0f;
}

int GetPlayerStats::GetPlayer_SKILL_1_BASE() {
    const SkillTerms s = Skill("Skill_1_Base");
    if (s.boost == 0) return s.Shown();
    // The boost adds B/100 itself, not B/100 per level.
    const float sum = static_cast<float>(s.Shown()) + static_cast<float>(s.boost) / 100.0f;
    return engine::TruncToInt32(sum);
}

int GetPlayerStats::GetPlayer_Ranger() {
    return NamedSkillBonus("Ranger", 10);
}

int GetPlayerStats::GetPlayer_Swordsmanship() {
    return NamedSkillBonus("Swordsmanship", 5);
}

int GetPlayerStats::GetPlayer_Fencing() {
    return NamedSkillBonus("Fancing", 2);
}

int GetPlayerStats::GetPlayer_Blocking() {
    return NamedSkillBonus("Blocking", 2);
}

int GetPlayerStats::GetPlayer_Guardian() {
    return NamedSkillBonus("Guardian", 20);
}
