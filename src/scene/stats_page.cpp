// Statistics page: totals and the charts of the last day.
#include "scene/stats_page.h"

#include <algorithm>

#include "engine/clock.h"
#include "engine/runtime.h"
#include "kit/widgets.h"
#include "scene/options_window.h"
#include "session/play_statistics.h"
#include "state/currency_converter.h"
#include "state/player.h"

namespace {

using engine::FontRole;
using engine::Layout;
using engine::Node;
using engine::TextAlign;

// The formatter takes a double, which holds whole numbers exactly up to 2^53, about 9 quadrillion.
// Larger totals may be rounded before they are formatted.
std::string Amount(long long v) {
    return CurrencyConverter::CurrencyToString(static_cast<double>(v));
}

// The caption takes the free width and the value keeps a fixed 130, so the numbers of stacked rows
// line up at the right. The returned label is empty until Populate writes to it.
engine::Label* Line(Node& parent, const std::string& name, const std::string& term, engine::Color color) {
    auto* row = kit::Box(parent, name, Layout::Kind::Horizontal);
    row->layout.spacing = 8;
    kit::Term(*row, "Caption", term, FontRole::Small, kit::colors::Muted)->node()->layout.grow = 1;
    auto* v = kit::Text(*row, "Value", "", FontRole::Number, color, TextAlign::Right);
    v->node()->layout.width = 130;
    return v;
}

// Makes the frame of a chart with flat bars; Fill sets their heights and the peak later. The
// returned struct holds plain pointers to nodes owned by the page's tree.
StatsPage::Chart BuildChart(Node& parent, const std::string& name, const std::string& term,
                            engine::Color color) {
    StatsPage::Chart chart;
    auto* box = kit::Box(parent, name, Layout::Kind::Vertical);
    box->layout.spacing = 4;
    auto* head = kit::Box(*box, "Head", Layout::Kind::Horizontal);
    kit::Term(*head, "Title", term, FontRole::Small, kit::colors::Text)->node()->layout.grow = 1;
    chart.peak =
        kit::Term(*head, "Peak", "STATS_CHART_PEAK", FontRole::Small, kit::colors::Muted, TextAlign::Right);
    auto* bars = kit::Box(*box, "Bars", Layout::Kind::Horizontal);
    bars->layout.height = StatsPage::kChartHeight;
    bars->layout.spacing = 2;
    // Bars rest on the bottom edge, so a taller one grows upwards.
    bars->layout.align = Layout::Align::End;
    bars->layout.background = kit::colors::Panel;
    // One bar per hour, with equal grow so they share the width evenly. Fill pairs bar i with hour
    // i and stops at the shorter list, so this count has to agree with PlayHistory::kHours for the
    // whole day to show.
    for (int i = 0; i < 24; ++i) {
        auto* bar = kit::Box(*bars, "H" + std::to_string(i));
        bar->layout.grow = 1;
        bar->layout.height = 1;
        bar->layout.background = color;
        chart.bars.push_back(bar);
    }
    auto* axis = kit::Box(*box, "Axis", Layout::Kind::Horizontal);
    kit::Term(*axis, "From", "STATS_CHART_FROM", FontRole::Small, kit::colors::Muted)->node()->layout.grow =
        1;
    kit::Term(*axis, "To", "STATS_CHART_NOW", FontRole::Small, kit::colors::Muted, TextAlign::Right);
    return chart;
}

// Scales a chart to its own highest hour, so heights compare hours within one chart, not between
// charts. With a peak of 200 and a chart height of 80, a value of 50 gives 20, a value of 2 gives
// 0.8 and is raised to 3, and 0 gives the flat 1. If the whole day is zero, the share stays 0 and
// nothing is divided by the peak.
template <class Get>
void Fill(StatsPage::Chart& chart, const std::array<PlayHistory::Hour, PlayHistory::kHours>& hours, Get get) {
    long long peak = 0;
    // The type is spelled out because std::max needs both arguments to be of one type, and get may
    // return another kind of integer.
    for (const auto& h : hours) peak = std::max<long long>(peak, get(h));
    for (std::size_t i = 0; i < chart.bars.size() && i < hours.size(); ++i) {
        const long long v = get(hours[i]);
        // An hour with anything at all stays visible.
        const float share = peak > 0 ? static_cast<float>(v) / static_cast<float>(peak) : 0.f;
        chart.bars[i]->layout.height = v > 0 ? std::max(3.f, share * StatsPage::kChartHeight) : 1.f;
    }
    if (chart.peak) chart.peak->SetParameter("VALUE", Amount(peak));
}

}  // namespace

// Fills the page at once, so it does not show old numbers until the next refresh; resetting the
// timer puts that refresh a full interval away.
void StatsPage::OnEnable() {
    sinceRefresh_ = 0;
    Populate();
}

void StatsPage::Update() {
    // Unscaled time keeps the refresh at real seconds, whatever the game's time scale is.
    sinceRefresh_ += engine::Runtime::Current().time().unscaledDeltaTime();
    if (sinceRefresh_ < kRefreshSeconds) return;
    // Reset to zero, not reduced by the interval, so one very long frame causes a single refresh
    // and not a run of them.
    sinceRefresh_ = 0;
    Populate();
}

// Can be called at any time and repeatedly: it overwrites the labels and bars, and adds land rows
// only where they are missing. The totals from Player need no PlayStatistics; deaths, play time,
// currencies and charts are left as they are until one is found.
void StatsPage::Populate() {
    // The search is repeated on each call until it succeeds, then the pointer is kept, so the
    // statistics object must outlive this page.
    if (!statistics) statistics = engine::Runtime::Current().FindObjectOfType<PlayStatistics>();
    const auto set = [](engine::Label* l, long long v) {
        if (l) l->SetText(Amount(v));
    };
    set(kills, Player::MonstersKilled);
    set(items, Player::ItemsCollected);
    set(steps, Player::AllExplorerSteps);
    set(missions, Player::MissionFinished);
    if (statistics) {
        const auto& t = statistics->history().totals;
        set(deaths, t.deaths);
        if (played) played->SetText(OptionsWindow::PlayTimeText(t.playSeconds));
        set(goldEarned, t.goldEarned);
        set(goldSpent, t.goldSpent);
        set(silverEarned, t.silverEarned);
        set(silverSpent, t.silverSpent);
        // Taken once for both charts, so they cover the same hours even if the clock passes a full
        // hour in between.
        const auto hours = statistics->history().LastDay(engine::LocalNow());
        Fill(expChart, hours, [](const PlayHistory::Hour& h) { return h.exp; });
        Fill(killChart, hours, [](const PlayHistory::Hour& h) { return h.kills; });
    }
    // Rows are made the first time a land appears in the state and found again by name afterwards,
    // so a refresh does not add duplicates. A land that drops out of the state keeps its row.
    if (lands && Player::locationData) {
        for (const auto& [name, record] : *Player::locationData) {
            if (!record) continue;
            const std::string rowName = "Land_" + name;
            engine::Label* value = nullptr;
            if (auto* existing = lands->Child(rowName)) {
                // The child is used without a null check: a row with this name comes from the
                // branch below, which gives it a "Value" node. Rename it there and this line
                // breaks.
                value = existing->Child("Value")->Get<engine::Label>();
            } else {
                auto* row = kit::Box(*lands, rowName, Layout::Kind::Horizontal);
                kit::Text(*row, "Caption", name, FontRole::Small, kit::colors::Muted)->node()->layout.grow =
                    1;
                value = kit::Term(*row, "Value", "STATS_BEST_LEVEL", FontRole::Number, kit::colors::Text,
                                  TextAlign::Right);
            }
            // Runs for new and existing rows alike, so a new row shows its level straight away.
            value->SetParameter("LEVEL", Amount(record->maxUnlockedLocation));
        }
    }
}

namespace StatsPageBuilder {

void Build(engine::Node& page) {
    // The hero's statistics and these cards no longer fit a screen: the page scrolls.
    page.layout.kind = Layout::Kind::Scroll;
    // The component is added before its widgets exist and gets their pointers one by one. Populate
    // skips null labels and a null lands box, and Fill has no bars to touch in an empty chart, so
    // a refresh in between would do no harm.
    auto* stats = page.Add<StatsPage>();

    auto* totals = kit::Box(page, "Totals", Layout::Kind::Vertical, "card");
    totals->layout.padding = 14;
    totals->layout.spacing = 6;
    kit::Term(*totals, "Title", "STATS_TOTALS", FontRole::Title, kit::colors::Gold);
    stats->kills = Line(*totals, "Kills", "STATS_KILLS", kit::colors::Text);
    stats->items = Line(*totals, "Items", "STATS_ITEMS", kit::colors::Text);
    stats->steps = Line(*totals, "Steps", "STATS_STEPS", kit::colors::Text);
    stats->missions = Line(*totals, "Missions", "STATS_MISSIONS", kit::colors::Text);
    stats->deaths = Line(*totals, "Deaths", "STATS_DEATHS", kit::colors::Bad);
    stats->played = Line(*totals, "Played", "STATS_PLAYED", kit::colors::Text);
    stats->goldEarned = Line(*totals, "GoldEarned", "STATS_GOLD_EARNED", kit::colors::Gold);
    stats->goldSpent = Line(*totals, "GoldSpent", "STATS_GOLD_SPENT", kit::colors::Gold);
    stats->silverEarned = Line(*totals, "SilverEarned", "STATS_SILVER_EARNED", kit::colors::Silver);
    stats->silverSpent = Line(*totals, "SilverSpent", "STATS_SILVER_SPENT", kit::colors::Silver);
    kit::Term(*totals, "LandsTitle", "STATS_BEST_LEVELS", FontRole::Small, kit::colors::Text);
    // Left empty here, because the lands come from the player's state; Populate adds the rows.
    stats->lands = kit::Box(*totals, "Lands", Layout::Kind::Vertical);
    stats->lands->layout.spacing = 4;

    auto* day = kit::Box(page, "LastDay", Layout::Kind::Vertical, "card");
    day->layout.padding = 14;
    day->layout.spacing = 10;
    kit::Term(*day, "Title", "STATS_LAST_DAY", FontRole::Title, kit::colors::Gold);
    stats->expChart = BuildChart(*day, "Experience", "STATS_EXP_PER_HOUR", kit::colors::Experience);
    stats->killChart = BuildChart(*day, "Kills", "STATS_KILLS_PER_HOUR", kit::colors::Health);
}

}  // namespace StatsPageBuilder
