// The artifact purchase window.
#include "items/artifact_popup.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "items/artifact_controller.h"
#include "progression/explorer_skill_manager.h"
#include "state/crystals.h"
#include "state/player.h"

// Sells one artifact for crystals. The opener sets the data, then OnShow fills the window from
// ownership, hero level and prices. A purchase repeats the check, takes the crystals, records the
// nameKey and adds the skill levels before the grid and the skills are refreshed. The set of
// unlocked artifacts is shared with the grid and is what stops a second payment.
bool ArtifactPopup::Bought() const {
    return data && Player::Unlocked_Artifacts && Player::Unlocked_Artifacts->contains(data->nameKey);
}

void ArtifactPopup::OnShow() {
    if (!data) return;
    const bool locked = Player::PlayerLevel < data->playerLevel;
    if (buyButton) {
        buyButton->node()->SetActive(!Bought());
        // Leaves its answer in canBuy, so it has to run before the button reads that field.
        IsPlayerCanBuy();
        buyButton->interactable = canBuy;
    }
    if (lockLabel) {
        lockLabel->node()->SetActive(!Bought() && locked);
        lockLabel->SetParameter("LEVEL", std::to_string(data->playerLevel));
    }
    if (artifactNameLabel) artifactNameLabel->SetTerm(data->nameKey);
    SetCost();
}

void ArtifactPopup::IsPlayerCanBuy() {
    canBuy = false;
    if (!data || data->cost.empty() || Bought()) return;
    // The grid shows a locked artifact with a lock: the window keeps it out of reach as well.
    if (Player::PlayerLevel < data->playerLevel) return;
    // Each price is compared with the full amount collected, which is enough because the loader
    // refuses two prices in one crystal. Otherwise two prices of 5 would both pass with 7
    // collected.
    for (const ArtifactDataCost& c : data->cost)
        if (::Crystals::Collected(::Crystals::Names.at(c.crystalType)) < c.cost) return;
    canBuy = true;
}

void ArtifactPopup::SetCost() {
    if (!data) return;
    engine::Node* groups[] = {Green, Red, Blue, Gold};
    engine::Label* labels[] = {GreenLabel, RedLabel, BlueLabel, GoldLabel};
    for (const ArtifactDataCost& c : data->cost) {
        // The type picks the slot in both arrays: 0 is Green, 1 Red, 2 Blue and 3 Gold. Groups are
        // only ever shown here, so those without a price keep the state they were created in.
        if (c.crystalType < 0 || c.crystalType > 3) continue;
        if (groups[c.crystalType]) groups[c.crystalType]->Show();
        if (labels[c.crystalType]) labels[c.crystalType]->SetText(std::to_string(c.cost));
    }
}

void ArtifactPopup::buy() {
    // Checked again here: the crystals or the level may have changed since the window opened.
    IsPlayerCanBuy();
    if (!canBuy) return;
    // Every cost is covered: take them all, then grant, with nothing in between that can stop.
    for (const ArtifactDataCost& c : data->cost)
        ::Crystals::Record(::Crystals::Names.at(c.crystalType)).collected -= c.cost;
    // The set may not exist before the first purchase.
    if (!Player::Unlocked_Artifacts) Player::Unlocked_Artifacts = NewSet<std::string>();
    Player::Unlocked_Artifacts->insert(data->nameKey);
    if (icon) icon->picture = data->Icon;
    AddBonus();
    if (controller) controller->Populate();
    // Comes after AddBonus, so the refresh runs with the new ArtifactLevels already in the
    // records.
    if (auto* skills = engine::Runtime::Current().FindObjectOfType<ExplorerSkillManager>())
        skills->RefreshLevel();
    canBuy = false;
    if (buyButton) buyButton->node()->Hide();
    if (lockLabel) lockLabel->node()->Hide();
}

void ArtifactPopup::AddBonus() {
    if (!data) return;
    for (const SkillBoostData& boost : data->skills) {
        auto* db = Player::ExplorerSkillDatabase.get();
        if (!db || !db->contains(boost.skillID) || !db->at(boost.skillID)) {
            engine::Log::Warning("Artifact " + data->nameKey + ": no record of skill " + boost.skillID);
            continue;
        }
        auto& record = *db->at(boost.skillID);
        // Adds to the levels instead of setting them, so artifacts stack: boosts of 2 and 3 on one
        // skill give 5. Running this twice would grant twice; the ownership check in buy prevents
        // that.
        record.ArtifactLevels += boost.levelBoost;
    }
}

void ArtifactPopup::close() {
    node()->Destroy();
}
