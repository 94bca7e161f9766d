// Buying a level of a cartography income source.
#include "progression/cartogrphy_skill.h"

#include "progression/cartogrphy_manager.h"
#include "state/player.h"
#include "state/wallet.h"

void CartogrphySkill::LevelUp() {
    if (!manager) return;
    CartographyPlayerData& rec = CartogrphyManager::RecordOf(data);
    const int price = CartogrphyManager::SetSkillCost(rec, data);
    if (Player::PlayerSilver < price) return;
    Player::PlayerSilver -= price;
    rec.level = Wallet::Add(rec.level, 1);
    Player::CartographyIncome = Wallet::AddLong(Player::CartographyIncome, Income);
    manager->RefreshLevelAndCost(*this, data);
    // The next price may be out of reach now; the button says so at once.
    manager->ButtonChecker();
}
