// Text rules: which names, keys and values pass the checks.
#include "text_rules.h"

#include <gtest/gtest.h>

namespace backend {
namespace {

// Pins down the text checks with tables of samples, each row giving a text and whether it must
// pass. The first table runs several rules through a function pointer, the second holds Unicode
// cases that display names and group names must judge alike. The last test covers group_name_key,
// which turns a name into the form used for comparison: spellings a reader would take for the same
// name must give equal keys. A new rule or sample usually needs only another row.
TEST(TextRules, AcceptAndRefuseByTable) {
    // The rules share one signature, so a plain function pointer lets a single loop run them all.
    // rule_name is there only for the failure message.
    struct Case {
        bool (*rule)(const std::string&);
        const char* rule_name;
        std::string text;
        bool valid;
    };
    // The rows sit on or near the limits: names of 2 and 26 characters and a value of 1001 are
    // refused. An empty value is fine while an empty key is not. The SQL fragment passes as a
    // value because that rule does not judge content as SQL, whereas the quote in O'Brien is
    // enough to refuse a name.
    const Case cases[] = {
        {is_valid_display_name, "name", "Wayfarer", true},
        {is_valid_display_name, "name", "Zażółć Gęślą", true},
        {is_valid_display_name, "name", "Ana-Maria_2.0", true},
        {is_valid_display_name, "name", "Ab", false},
        {is_valid_display_name, "name", std::string(26, 'a'), false},
        {is_valid_display_name, "name", " Lead", false},
        {is_valid_display_name, "name", "Two  Spaces", false},
        {is_valid_display_name, "name", "O'Brien", false},
        {is_valid_display_name, "name", "Robert\"; --", false},
        {is_valid_display_name, "name", "tab\tname", false},
        {is_valid_display_name, "name", "bad\xC3", false},           // cut UTF-8
        {is_valid_display_name, "name", "over\xC0\xAFlong", false},  // overlong '/'
        {is_valid_display_name, "name", "mark\u200Bhere", false},    // zero-width space
        {is_valid_data_key, "key", "ProfilePictureID", true},
        {is_valid_data_key, "key", "", false},
        {is_valid_data_key, "key", "a b", false},
        {is_valid_data_key, "key", "a;b", false},
        {is_valid_data_value, "value", "'); DROP TABLE players; --", true},
        {is_valid_data_value, "value", "", true},
        {is_valid_data_value, "value", std::string(1001, 'x'), false},
        {is_valid_data_value, "value", "line\nbreak", false},
        {is_valid_statistic_name, "statistic", "Best Players", true},
        {is_valid_statistic_name, "statistic", "Best Players ", false},
        {is_valid_statistic_name, "statistic", "platform:x", false},
        {is_valid_device_id, "device", "0123abcd-ef", true},
        {is_valid_device_id, "device", "short", false},
        {is_valid_leaderboard_id, "board", "CgkIw_Murgia-1", true},
        {is_valid_leaderboard_id, "board", "a/b", false},
        {is_valid_identifier, "id", "0123456789ABCDEF", true},
        {is_valid_identifier, "id", "1' OR '1'='1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.rule(c.text), c.valid) << c.rule_name << ": " << c.text;
}

TEST(TextRules, NamesRefuseInvisibleBlankAndLookalikeCharacters) {
    // The what column describes the sample in plain words, since many of these characters would be
    // invisible in a failure message.
    struct Case {
        const char* what;
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"byte order mark (Cf)", "Wayfarer\uFEFF", false},
        {"Arabic letter mark (Cf)", "abc\u061Cdef", false},
        {"zero-width joiner (Cf)", "ab\u200Dcd", false},
        {"tag character (Cf, plane 14)", "abc\U000E0041", false},
        {"Hangul fillers only", "\u3164\u3164\u3164", false},
        {"Hangul choseong filler", "Ana\u115Fx", false},
        {"half-width Hangul filler", "Ana\uFFA0x", false},
        {"Braille blank", "Name\u2800", false},
        {"Khmer invisible vowel", "abc\u17B4", false},
        {"combining grapheme joiner", "ab\u034Fc", false},
        {"no-break space", "ab\u00A0cd", false},
        {"Cyrillic a inside a Latin name", "W\u0430yfarer", false},
        {"Greek capital alpha before Latin", "\u0391lpha", false},
        {"Latin o inside a Cyrillic name", "M\u043Esc\u043Ew", false},
        {"Cyrillic name", "\u041C\u043E\u0441\u043A\u0432\u0430 2024", true},
        {"Greek name", "\u0395\u03BB\u03BB\u03AC\u03B4\u03B1", true},
        {"Latin with diacritics", "\u0141\u00F3d\u017A", true},
        {"combining accent on a letter", "e\u0301cole", true},
        {"combining accent at the start", "\u0301abc", false},
        {"combining accent after a space", "ab \u0301c", false},
        {"Japanese", "\u6771\u4EAC\u306E\u65C5\u4EBA", true},
        {"Korean", "\uAE40\uCCA0\uC218", true},
        {"Devanagari with vowel signs", "\u0928\u092E\u0938\u094D\u0924\u0947", true},
        {"Latin beside Japanese", "Kenji \u6771\u4EAC", true},
        {"emoji", "abc\U0001F600", false},
        {"private use", "\uE000abc", false},
        {"unassigned", "ab\u0378c", false},
    };
    for (const Case& c : cases) {
        // Each sample goes through both rules, so a change to one that leaves the other behind
        // fails here.
        EXPECT_EQ(is_valid_display_name(c.text), c.valid) << c.what;
        EXPECT_EQ(is_valid_group_name(c.text), c.valid) << c.what;
    }
}

TEST(TextRules, GroupNameKeysIgnoreCaseAndWidth) {
    const std::string key = group_name_key("Murgia Rangers");
    // The third spelling writes Murgia in full-width letters, U+FF2D and so on. Lower-casing alone
    // would leave them full-width, so the key also has to fold width.
    for (const char* same :
         {"MURGIA RANGERS", "murgia rangers", "\uFF2D\uFF55\uFF52\uFF47\uFF49\uFF41 Rangers"})
        EXPECT_EQ(group_name_key(same), key) << same;
    // The sharp s folds to "ss", so six letters match seven. Converting case one character at a
    // time could not do this.
    EXPECT_EQ(group_name_key("Stra\u00DFe"), group_name_key("STRASSE"));
    EXPECT_EQ(group_name_key("\u00DCnal"), group_name_key("U\u0308nal"));  // composed and decomposed
    // Folding must not go too far: a missing last letter gives another key, and so does a hyphen
    // in place of the space.
    EXPECT_NE(group_name_key("Murgia Rangers"), group_name_key("Murgia Ranger"));
    EXPECT_NE(group_name_key("Murgia-Rangers"), key);
}

}  // namespace
}  // namespace backend
