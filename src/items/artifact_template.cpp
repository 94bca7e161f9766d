// An artifact grid entry.
#include "items/artifact_template.h"

#include "engine/localization.h"
#include "items/artifact_controller.h"
#include "items/artifact_popup.h"
#include "progression/explorer_skill.h"
#include "progression/explorer_skill_manager.h"

// Opens the purchase window for this entry's artifact, then writes one line per skill boost into
// it. The window goes under the controller's mainParent or, without one, under the controller's
// own node. Controller and data are handed over before OnShow, which works out the price and lock
// state from them.
void ArtifactTemplate::showInfo() {
    if (!controller || !controller->popup || !data) return;
    engine::Node* parent = controller->mainParent ? controller->mainParent : controller->node();
    ArtifactPopup* window = controller->popup(*parent);
    if (!window) return;
    window->controller = controller;
    // The window starts with the picture the grid shows, be it lock, buy mark or artifact; buy
    // later replaces it.
    if (window->icon && currentImage) window->icon->picture = currentImage->picture;
    window->data = data;
    window->OnShow();
    if (!controller->bonusLabel || !window->labelParent) return;
    for (const SkillBoostData& boost : data->skills) {
        engine::Label* line = controller->bonusLabel(*window->labelParent);
        if (!line) continue;
        // A later line stands above an earlier one.
        line->node()->SetAsFirstSibling();
        line->SetParameter("VALUE", std::to_string(boost.levelBoost));
        // Without the skills component the line still shows its value, only the skill's name is
        // not filled in.
        if (!manager) continue;
        for (const ExplorerSkill* skill : manager->SkillsAvaiable)
            if (skill && skill->SkillID == boost.skillID) {
                line->SetParameter("SKILLNAME", engine::Localization::Instance().Translate(skill->SkillName));
                break;
            }
    }
}
