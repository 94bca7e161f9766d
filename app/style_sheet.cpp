// The renderer's style table.
#include "style_sheet.h"

namespace app {
namespace {

using engine::Color;

// Fills a table of named looks once, in the constructor, and hands them out by reference. Most
// entries start from this helper, which sets a top colour, a bottom colour and a corner radius and
// leaves the rest at Style's defaults: no border, line or shadow, and not a button. The
// constructor then changes the fields that set one look apart and copies the result into the
// table. Equal top and bottom colours, as in "tabs", give a flat plate.
Style plate(std::uint32_t top, std::uint32_t bottom, float corner) {
    Style s;
    s.fill = Color::Hex(top);
    s.fillBottom = Color::Hex(bottom);
    s.corner = corner;
    return s;
}

// Shares the plate colours and corner of "slot", so a framed item differs from an empty slot only
// in its border and line colour.
Style rarity(std::uint32_t rgb) {
    Style s = plate(0x1B1523, 0x120E18, 8);
    s.border = Color::Hex(rgb);
    s.borderWidth = 2.f;
    s.lineColor = Color::Hex(rgb, 0.35f);
    return s;
}

}  // namespace

// The keys are matched exactly with the names passed to Get; a misspelt one raises no error and
// simply yields the empty style.
StyleSheet::StyleSheet() {
    styles_["background"] = plate(0x1A1524, 0x100D16, 0);

    Style top = plate(kTopBar, 0x1B1424, 0);
    top.line = Style::Line::Bottom;
    top.lineColor = Color::Hex(kGold);
    top.shadow = 6;
    styles_["topbar"] = top;

    Style nav = plate(kNavBar, 0x140F1C, 0);
    nav.line = Style::Line::Top;
    nav.lineColor = Color::Hex(kGold, 0.8f);
    nav.shadow = 6;
    styles_["navbar"] = nav;

    // Does not go through plate, so both fill colours keep alpha 0 and the item stays transparent.
    Style navButton;
    navButton.corner = 10;
    navButton.button = true;
    styles_["navbutton"] = navButton;

    Style tabs = plate(0x15111C, 0x15111C, 10);
    styles_["tabs"] = tabs;

    Style tab = plate(0x3A3049, 0x2C2439, 8);
    tab.border = Color::Hex(0x4F4263);
    tab.borderWidth = 1.f;
    tab.button = true;
    styles_["tab"] = tab;

    // Looks the same as the empty fallback, but having an entry makes Has return true for it.
    styles_["panel"] = Style{};

    Style card = plate(0x2C2438, 0x241D2F, 12);
    card.border = Color::Hex(0x4A3D5C);
    card.borderWidth = 1.f;
    card.shadow = 5;
    styles_["card"] = card;

    Style popup = plate(0x322840, 0x261E31, 16);
    popup.border = Color::Hex(kGold);
    popup.borderWidth = 2.f;
    popup.shadow = 14;
    styles_["popup"] = popup;

    styles_["loading"] = plate(0x0E0B13, 0x16111F, 0);

    Style primary = plate(0xE8B44C, 0xB67D22, 10);
    primary.border = Color::Hex(0xF6D78A);
    primary.borderWidth = 1.f;
    primary.shadow = 3;
    primary.button = true;
    styles_["primary"] = primary;

    Style secondary = plate(0x54476A, 0x3B3150, 10);
    secondary.border = Color::Hex(0x75648F);
    secondary.borderWidth = 1.f;
    secondary.shadow = 3;
    secondary.button = true;
    styles_["secondary"] = secondary;

    Style danger = plate(0xC0404A, 0x8A2430, 10);
    danger.border = Color::Hex(0xE07A80);
    danger.borderWidth = 1.f;
    danger.shadow = 3;
    danger.button = true;
    styles_["danger"] = danger;

    Style chip = plate(0x140F1B, 0x140F1B, 0);
    // The corner is then half the height, whatever `corner` holds: a chip 24 units high gets a
    // radius of 12.
    chip.pill = true;
    chip.border = Color::Hex(0x3E3350);
    chip.borderWidth = 1.f;
    styles_["chip"] = chip;

    Style badge = plate(0xD9453A, 0xA82E28, 0);
    badge.pill = true;
    styles_["badge"] = badge;

    Style bar = plate(0x0B0910, 0x0B0910, 0);
    bar.pill = true;
    bar.border = Color::Hex(0x000000, 0.6f);
    bar.borderWidth = 1.f;
    styles_["bar"] = bar;

    Style portrait = plate(0x1B1523, 0x120E18, 12);
    portrait.border = Color::Hex(kGold);
    portrait.borderWidth = 2.f;
    portrait.shadow = 3;
    styles_["portrait"] = portrait;

    Style slot = plate(0x1B1523, 0x120E18, 8);
    slot.border = Color::Hex(0x3E3350);
    slot.borderWidth = 1.f;
    styles_["slot"] = slot;
    styles_["rarity-common"] = rarity(0xA7A7A7);
    styles_["rarity-rare"] = rarity(0x3F8FE0);
    styles_["rarity-epic"] = rarity(0xA65BE8);
    styles_["rarity-legendary"] = rarity(0xF0A030);

    Style entry = plate(0x231C2D, 0x1E1827, 6);
    entry.line = Style::Line::Left;
    entry.lineColor = Color::Hex(kGold, 0.9f);
    // Wider than the default of 2 that the top and navigation bars keep.
    entry.lineWidth = 3.f;
    styles_["log-entry"] = entry;

    Style input = plate(0x110D16, 0x110D16, 8);
    input.border = Color::Hex(0x4A3F5C);
    input.borderWidth = 1.5f;
    styles_["input"] = input;
}

// The reference points into the sheet, so it must not outlive it. Lookup uses find, so an unknown
// name adds no entry.
const Style& StyleSheet::Get(const std::string& name) const {
    if (name.empty()) return none_;
    auto it = styles_.find(name);
    return it == styles_.end() ? none_ : it->second;
}

}  // namespace app
