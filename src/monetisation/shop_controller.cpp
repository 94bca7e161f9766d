// Shop grants and the store's transactions.
#include "monetisation/shop_controller.h"

#include "engine/runtime.h"
#include "state/player.h"
#include "state/wallet.h"
#include "ui/pop_up_manager.h"

// Credits gold and silver to the player's static balances through Wallet::Add, and remembers the
// store transactions seen so that a repeat can be refused.
void ShopController::GetGold(int Gold) {
    Player::PlayerGold = Wallet::Add(Player::PlayerGold, Gold);
}

void ShopController::GetSilver(int Silver) {
    Player::PlayerSilver = Wallet::Add(Player::PlayerSilver, Silver);
}

// Insert tests and records in one step: its second value is false when the set already holds the
// transaction.
bool ShopController::ClaimTransaction(const std::string& transaction) {
    return transactions_.insert(transaction).second;
}

void ShopController::Start() {
    PopUpManager = engine::Runtime::Current().FindObjectOfType<::PopUpManager>();
}
