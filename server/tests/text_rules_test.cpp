// Text rules: which names, keys and values pass the checks.
#include "text_rules.h"

#include <gtest/gtest.h>

namespace backend {
namespace {

TEST(TextRules, AcceptAndRefuseByTable) {
    struct Case {
        bool (*rule)(const std::string&);
        const char* rule_name;
        std::string text;
        bool valid;
    };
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

}  // namespace
}  // namespace backend
