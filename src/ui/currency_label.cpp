// Currency labels.
#include "ui/currency_label.h"

#include <string>

#include "state/player.h"

// Reads the chosen Player currency on each update and rewrites the label only when it differs from
// shown_, whose INT64_MIN start gets even a first amount of 0 written.
void CurrencyLabel::Update() {
    if (!label) return;
    int64_t now = 0;
    switch (currency) {
        case Currency::Gold:
            now = Player::PlayerGold;
            break;
        case Currency::Silver:
            now = Player::PlayerSilver;
            break;
        case Currency::Dust:
            now = Player::Dust;
            break;
    }
    if (now == shown_) return;
    shown_ = now;
    label->SetText(std::to_string(now));
}
