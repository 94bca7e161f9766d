// Training upgrades: their lock by fame level, the purchase with experience, the labels.
#include "progression/fame_improve.h"

#include <algorithm>

#include "engine/runtime.h"
#include "progression/fame_manger.h"
#include "state/currency_converter.h"
#include "state/player.h"
#include "state/wallet.h"

namespace {

void SetShown(engine::Node* n, bool shown) {
    if (n) n->SetActive(shown);
}

}  // namespace

bool FameImprove::Bought() const {
    return Player::FinishedTrainUpgrades && Player::FinishedTrainUpgrades->contains(id);
}

void FameImprove::OnEnable() {
    if (!manager && engine::Runtime::HasCurrent())
        manager = engine::Runtime::Current().FindObjectOfType<FameManger>();
    Refresh();
    // Once in the list however often the upgrade is enabled: each entry runs its check per level.
    if (manager && std::find(manager->skills.begin(), manager->skills.end(), this) == manager->skills.end())
        manager->skills.push_back(this);
}

void FameImprove::Refresh() {
    if (Bought()) {
        OnShow();
        if (ActionButton) ActionButton->interactable = false;
        SetShown(Buyed, true);
        SetShown(Locked, false);
        if (CostLabel) SetShown(CostLabel->node(), false);
        return;
    }
    CheckUnlock();
}

void FameImprove::CheckUnlock() {
    if (Bought()) {
        if (ActionButton) ActionButton->interactable = false;
        SetShown(Buyed, true);
        SetShown(Locked, false);
        if (CostLabel) SetShown(CostLabel->node(), false);
        return;
    }
    if (CostLabel) SetShown(CostLabel->node(), true);
    SetShown(Buyed, false);
    if (Player::FameLevel >= UnlockOnLevel) {
        OnShow();
        if (ActionButton) ActionButton->interactable = true;
        SetShown(Locked, false);
        return;
    }
    if (CostLabel) {
        CostLabel->ClearParameters();
        CostLabel->SetTerm("TRAIN_UNLOCK_ON");
    }
    if (FamePowerBonus) {
        FamePowerBonus->ClearParameters();
        FamePowerBonus->SetTerm("TRAIN_UNLOCK_LEVEL");
        FamePowerBonus->SetParameter("LEVEL", std::to_string(UnlockOnLevel));
    }
    if (ActionButton) ActionButton->interactable = false;
    SetShown(Locked, true);
}

void FameImprove::OnShow() {
    if (FamePowerBonus) {
        FamePowerBonus->ClearParameters();
        FamePowerBonus->SetTerm("FAME_BONUS_LABEL");
        FamePowerBonus->SetParameter("BONUS", std::to_string(PowerValue));
    }
    if (CostLabel) {
        CostLabel->ClearParameters();
        CostLabel->SetTerm("TRAIN_BONUS_COST");
        CostLabel->SetParameter("COST", CurrencyConverter::CurrencyToString(cost));
    }
    if (IconSlot) IconSlot->picture = Icon;
}

void FameImprove::buyUpgrade() {
    // Bought once: the saved set holds it, and a second purchase would raise the power again.
    if (Bought()) return;
    // The button is off below the level; a call that comes anyway must not open it early.
    if (Player::FameLevel < UnlockOnLevel) return;
    if (!Wallet::Spend(Player::PlayerCurrentExp, cost)) return;
    Player::TrainingClickPower = Wallet::Add(Player::TrainingClickPower, PowerValue);
    Player::FinishedTrainUpgrades->insert(id);
    if (manager) manager->ClickPowerSet();
    CheckUnlock();
}
