// Cartography: the income routine, the panel refresh, prices, buying and ascending.
#include "progression/cartogrphy_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log.h"
#include "engine/runtime.h"
#include "progression/cart_skill_manager.h"
#include "progression/cartogrphy_skill.h"
#include "progression/progression_exploration.h"
#include "state/currency_converter.h"
#include "state/player.h"
#include "state/wallet.h"
#include "ui/canvas_manager.h"
#include "ui/game_hooks.h"

namespace {

// A float held within the int range and truncated toward zero: a huge income or price stops at the
// top instead of turning negative.
int TruncToInt(float v) {
    // The negated test also catches a NaN, which compares false with everything: it ends at the
    // int minimum instead of reaching the cast below, which is undefined for it.
    if (!(v > static_cast<float>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    // 2147483648 is 2^31, one above the int maximum. The maximum itself has no exact float, so the
    // bound is the next float up and the test must include equality.
    if (v >= 2147483648.f) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

// Format "0": the value rounded to a whole number.
std::string Whole(float v) {
    // A saved income can make the float larger than any long: the text stops at the long's ends.
    const double r = std::round(static_cast<double>(v));
    // Only a NaN differs from itself; it has no whole number to print.
    if (!(r == r)) return "0";
    // The bound is 2^63, since the largest long long has no exact double. A value equal to it
    // would already overflow the cast, hence >= and not >.
    if (r >= 9223372036854775808.0) return std::to_string(std::numeric_limits<long long>::max());
    if (r <= -9223372036854775808.0) return std::to_string(std::numeric_limits<long long>::min());
    return std::to_string(static_cast<long long>(r));
}

// What ascending adds to the map bonus before the cap, in single precision.
float RawAscendBonus(float nextAscendBonusMultiplier) {
    // Widened to 64 bits before the product, so a high ascension count cannot overflow an int.
    // After 2 ascensions the divisor is 2 * 3000 + 50000 = 56000.
    const std::int64_t divisor =
        static_cast<std::int64_t>(Player::allCartAscend) * CartogrphyManager::kBonusDivisorPerAscension +
        CartogrphyManager::kFirstThreshold;
    // A float division, so points beyond the divisor count in fractions: 75000 points before any
    // ascension, at multiplier 1, give 75000 / 50000 = 1.5 percent.
    return static_cast<float>(Player::ThisAscensionCartographyIncome) /
           (nextAscendBonusMultiplier * static_cast<float>(divisor));
}

}  // namespace

// Safe to call on each opening: the flag keeps a second refresh loop from starting, while the
// entries and the skills page are brought up to date every time.
void CartogrphyManager::Open() {
    // A save from before cartography, or a hand-edited one, may hold no threshold: with 0 every
    // press of the button would ascend for nothing.
    if (Player::MaxThisAscensionCartographyIncome <= 0)
        Player::MaxThisAscensionCartographyIncome = kFirstThreshold;
    if (!refreshing_) {
        refreshing_ = true;
        StartCoroutine(Refresf());
    }
    UpdateData();
    if (cartSkillManager) cartSkillManager->OnOpen();
}

// Kept apart from Open, so the income does not depend on the panel having been shown. A second
// running routine would pay twice per second, which the flag prevents.
void CartogrphyManager::startCorutineIncome() {
    if (earning_) return;
    earning_ = true;
    StartCoroutine(CartographyIncome());
}

// Adds the map bonus as a percentage and drops the fraction: an income of 3 at a bonus of 50 gives
// 1.5 + 3 = 4.5, paid as 4.
int CartogrphyManager::GetIncome() {
    const float income = static_cast<float>(Player::CartographyIncome);
    // A bonus a hand-edited save holds outside 0..100 (or not a number) would drain the points.
    const float bonus = Player::CartMapBonus >= 0.f ? std::min(Player::CartMapBonus, kMaxMapBonus) : 0.f;
    return TruncToInt(bonus / 100.f * income + income);
}

// The price grows linearly with the level and not by compounding. With StartCost 100 and
// Multiplier 0.5, level 0 costs 100 and level 3 costs 0.5 * 300 + 100 = 250.
int CartogrphyManager::SetSkillCost(const CartographyPlayerData& data, const CartData& item) {
    // A level below 0 (a hand-edited save) prices as level 0: a price below 0 would pay the buyer.
    const std::int64_t product = static_cast<std::int64_t>(item.StartCost) * std::max(0, data.level);
    return TruncToInt(item.Multiplier * static_cast<float>(product) + static_cast<float>(item.StartCost));
}

// Changes nothing despite its name; it reads the points gathered since the last ascension.
std::int64_t CartogrphyManager::SetCartographPoints() {
    return Player::ThisAscensionCartographyIncome;
}

// Uses the same formula as GetBonusMaps but writes nothing, so the label can ask for it on each
// refresh. With a raw bonus of 5 and a map bonus of 98, it returns 2.
float CartogrphyManager::AscendPreview(float nextAscendBonusMultiplier) {
    const float raw = RawAscendBonus(nextAscendBonusMultiplier);
    // The inner max keeps the upper bound from dropping below 0 when the saved bonus is above the
    // cap; std::clamp is undefined when its bounds are reversed.
    return std::clamp(raw, 0.f, std::max(0.f, kMaxMapBonus - Player::CartMapBonus));
}

// The index operator adds an empty slot for an unknown key, and the slot is then filled, so
// callers can use the reference without a null test.
CartographyPlayerData& CartogrphyManager::RecordOf(const CartData& item) {
    auto& rec = (*Player::CartographyData)[item.TitleKey];
    if (!rec) rec = std::make_shared<CartographyPlayerData>();
    return *rec;
}

void CartogrphyManager::UpdateData() {
    // The entries are built only while the list is empty; later calls skip this and just refresh
    // the existing ones, so no source appears twice.
    if (Skill.empty() && SkillParent && SkillTemplate) {
        for (const CartData& source : Database.Skills) {
            engine::Node* n = SkillParent->Instantiate(SkillTemplate);
            auto* entry = n ? n->Get<CartogrphySkill>() : nullptr;
            // An instance without the component cannot be bought or refreshed, so it stays out of
            // the list.
            if (!entry) continue;
            n->setName(source.TitleKey);
            if (entry->TitleKey) entry->TitleKey->SetTerm(source.TitleKey);
            if (entry->Icon) entry->Icon->picture = source.Icon;
            entry->Income = source.Income;
            entry->manager = this;
            // The entry holds its own copy of the source, from which prices and the record key are
            // taken later.
            entry->data = source;
            entry->costInt = source.StartCost;
            if (entry->CartIncomPara)
                entry->CartIncomPara->SetParameter("INCOME", std::to_string(source.Income));
            Skill.push_back(entry);
        }
    }
    for (CartogrphySkill* entry : Skill) {
        CartographyPlayerData& rec = RecordOf(entry->data);
        RefreshLevelAndCost(*entry, entry->data);
        if (entry->Level) entry->Level->SetParameter("LEVEL", std::to_string(rec.level));
    }
}

// Besides the entry's own level and price, this redraws the totals shared by the whole panel, so
// one call after a purchase is enough.
void CartogrphyManager::RefreshLevelAndCost(CartogrphySkill& data, const CartData& item) {
    const CartographyPlayerData& rec = RecordOf(item);
    const int price = SetSkillCost(rec, item);
    if (data.Level) data.Level->SetParameter("LEVEL", std::to_string(rec.level));
    if (data.Cost) data.Cost->SetParameter("COST", CurrencyConverter::CurrencyToString(price));
    // ButtonChecker compares the silver with this number, so it has to follow every level change.
    data.costInt = price;
    const double income = static_cast<double>(Player::CartographyIncome);
    // Worked out in double and not through GetIncome, so the value shown is neither truncated nor
    // stopped at the int maximum.
    if (currentIncome)
        currentIncome->SetParameter("INCOME",
                                    CurrencyConverter::CurrencyToString(
                                        static_cast<double>(Player::CartMapBonus / 100.f) * income + income));
    if (CartographPoints) {
        CartographPoints->SetParameter("CURRENT", std::to_string(Player::ThisAscensionCartographyIncome));
        // The threshold is written here and not in RefreshPanel; it changes on an ascension, and
        // Ascend comes back here through UpdateData.
        CartographPoints->SetParameter("MAX", CurrencyConverter::CurrencyToString(static_cast<double>(
                                                  Player::MaxThisAscensionCartographyIncome)));
    }
    if (CurrentBonus) CurrentBonus->SetParameter("BONUS", Whole(Player::CartMapBonus));
}

// Relies on costInt being current. RefreshPanel repeats this check because the silver can change
// without a purchase on this panel.
void CartogrphyManager::ButtonChecker() {
    for (CartogrphySkill* entry : Skill)
        if (entry && entry->buyButton)
            entry->buyButton->interactable = Player::PlayerSilver >= entry->costInt;
}

void CartogrphyManager::AskAscend() {
    if (Player::ThisAscensionCartographyIncome < Player::MaxThisAscensionCartographyIncome) return;
    if (AscendWindow && engine::Runtime::HasCurrent())
        engine::Runtime::Current().root().Instantiate(AscendWindow);
    else
        Ascend();
}

// Tests the threshold again, as it can be called without AskAscend. Levels and income are reset;
// the map bonus, the ascension count and the skill point stay.
void CartogrphyManager::Ascend() {
    if (Player::ThisAscensionCartographyIncome < Player::MaxThisAscensionCartographyIncome) return;
    GameHooks::Call(&GameHooks::beforeAscension);
    // Must come before the resets: the bonus reads the points and the ascension count. A first
    // ascension with 50000 points at multiplier 1 earns 50000 / 50000 = 1; counted afterwards, the
    // divisor would be 53000 and the points 0.
    GetBonusMaps();
    Player::allCartAscend = Wallet::Add(Player::allCartAscend, 1);
    Player::CartUnusedPoints = Wallet::Add(Player::CartUnusedPoints, 1);
    // The income is the running sum of the bought levels, so it has to be cleared together with
    // the levels below, or the sources would keep paying at level 0.
    Player::CartographyIncome = 0;
    Player::ThisAscensionCartographyIncome = 0;
    const float max = static_cast<float>(Player::MaxThisAscensionCartographyIncome);
    // Raises the threshold by a share of itself: with a multiplier of 0.5, 50000 becomes 75000,
    // then 112500. The result is held within the int range.
    Player::MaxThisAscensionCartographyIncome = TruncToInt(NextAscendMaxMultiplier * max + max);
    for (auto& [key, rec] : *Player::CartographyData)
        if (rec) rec->level = 0;
    // After the level reset, so that the prices fall back to their StartCost and the new threshold
    // is drawn.
    UpdateData();
    if (cartSkillManager) cartSkillManager->OnOpen();
    RefreshPanel();
}

// Adds the bonus on every call, so it belongs to one ascension and must not be used as a getter.
float CartogrphyManager::GetBonusMaps() {
    Player::CartMapBonus += RawAscendBonus(NextAscendBonusMultiplier);
    if (Player::CartMapBonus > kMaxMapBonus) Player::CartMapBonus = kMaxMapBonus;
    return Player::CartMapBonus;
}

void CartogrphyManager::ShowStats() {
    CanvasManager::Show(Skills);
    CanvasManager::Hide(Main);
    if (cartSkillManager) cartSkillManager->OnOpen();
}

void CartogrphyManager::ShowMain() {
    CanvasManager::Show(Main);
    CanvasManager::Hide(Skills);
}

// Moves the panel out and stops it from taking input. Neither routine is stopped, so the income
// goes on while the panel is closed.
void CartogrphyManager::Close() {
    CanvasManager::SlideTo(node(), CanvasManager::kCartographyOutX, CanvasManager::kCartographySlideSeconds);
    if (auto* g = node()->Get<engine::Group>()) {
        g->interactable = false;
        g->blocksRaycasts = false;
    }
}

void CartogrphyManager::PayIncome() {
    // Searched for again on each payment until it is found, then kept.
    if (!explore) explore = engine::Runtime::Current().FindObjectOfType<ProgressionExploration>();
    const std::int64_t income = GetIncome();
    if (const std::string* name = explore ? explore->ExploredLocationName() : nullptr) {
        // Without an explored location or a record for it, only the location goes unpaid; both
        // totals below still grow.
        if (auto* rec = Player::locationData->find(*name); rec && *rec)
            (*rec)->currentPoints = Wallet::AddLong((*rec)->currentPoints, income);
    }
    Player::AllCartographyIncome = Wallet::AddLong(Player::AllCartographyIncome, income);
    Player::ThisAscensionCartographyIncome = Wallet::AddLong(Player::ThisAscensionCartographyIncome, income);
    GameHooks::Call(&GameHooks::refreshLocationProgress);
}

engine::Routine CartogrphyManager::CartographyIncome() {
    for (;;) {
        // Waits before paying, so the first payment comes one second after the start.
        co_await engine::wait_seconds(kIncomeSeconds);
        PayIncome();
    }
}

void CartogrphyManager::RefreshPanel() {
    const std::int64_t points = Player::ThisAscensionCartographyIncome;
    const std::int64_t max = Player::MaxThisAscensionCartographyIncome;
    if (AscendLabel) AscendLabel->SetParameter("BONUS", Whole(AscendPreview(NextAscendBonusMultiplier)));
    if (CartographPoints)
        CartographPoints->SetParameter("CURRENT",
                                       CurrencyConverter::CurrencyToString(static_cast<double>(points)));
    // The same comparison as in Ascend, so the button is enabled exactly when a press would be
    // accepted.
    if (AscendButton) AscendButton->interactable = points >= max;
    // Zero or negative values give an empty bar and avoid a division by zero. The share is not
    // capped here: 75000 points of 50000 pass on 1.5.
    const float share = points <= 0 || max <= 0 ? 0.f : static_cast<float>(points) / static_cast<float>(max);
    if (CartographPointsSlider) CartographPointsSlider->SetValue(share, false);
    if (CartographPointsFill) CartographPointsFill->SetFill(share);
    const double income = static_cast<double>(Player::CartographyIncome);
    if (currentIncome)
        currentIncome->SetParameter("INCOME",
                                    CurrencyConverter::CurrencyToString(
                                        static_cast<double>(Player::CartMapBonus / 100.f) * income + income));
    ButtonChecker();
}

engine::Routine CartogrphyManager::Refresf() {
    for (;;) {
        co_await engine::wait_seconds(kRefreshSeconds);
        RefreshPanel();
    }
}
