// Promo code redemption.
#include "monetisation/promo_code.h"

#include "engine/runtime.h"
#include "state/player.h"
#include "state/wallet.h"
#include "ui/pop_up_manager.h"

// An empty Code disables redemption. A wrong entry stays in the field, which is cleared only after
// a grant.
void PromoCode::CheckCode() {
    if (!PromoField || Code.empty() || PromoField->text() != Code) return;
    if (!Player::PromoCodes) Player::PromoCodes = NewSet<std::string>();
    // The insert is both check and record: it fails for a code already redeemed, before anything
    // is paid.
    if (!Player::PromoCodes->insert(Code)) return;
    Player::PlayerSilver = Wallet::Add(Player::PlayerSilver, 5000);
    Player::PlayerCurrentExp = Wallet::AddLong(Player::PlayerCurrentExp, 25000);
    Player::isTutorialFinish = true;
    PromoField->SetText("", false);
    if (auto* p = engine::Runtime::Current().FindObjectOfType<PopUpManager>())
        p->ShowReward("REWARD_PANEL_TITLE_BASE", "UI/Shop/Promo", 0, "PROMO_CODE_REDEEMED");
}
