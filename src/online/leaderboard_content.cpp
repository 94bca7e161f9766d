// Loading and checking the online boards' content.
#include "online/leaderboard_content.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/content_json.h"

namespace {

using nlohmann::json;

// A whole number in [lo, hi] under `key`, or the fault.
std::string Whole(const json& e, const char* key, long long lo, long long hi, long long& out, bool required) {
    // An absent optional key is no fault and leaves `out` untouched, so whatever the caller put
    // there beforehand serves as the default.
    if (!e.contains(key)) {
        if (required) return std::string("\"") + key + "\" is missing";
        return {};
    }
    // The type test comes first, so the number is read only from a JSON integer: 5.0 parses as a
    // float and is refused, and so is null. Both bounds are inclusive.
    if (!e[key].is_number_integer() || e[key].get<long long>() < lo || e[key].get<long long>() > hi)
        return std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) + " to " +
               std::to_string(hi);
    out = e[key].get<long long>();
    return {};
}

// Fills `item` field by field and stops at the first fault, so after an error it may be half
// filled; Load then returns without keeping it.
std::string Item(const json& e, InventoryItem& item) {
    if (!e.is_object()) return "\"item\" must be an object";
    if (!e.contains("name") || !e["name"].is_string() || !e.contains("IconName") ||
        !e["IconName"].is_string())
        return "\"item\" needs the text fields \"name\" and \"IconName\"";
    item.name = e["name"].get<std::string>();
    item.IconName = e["IconName"].get<std::string>();
    // Optional and lenient: an IconPath of another type is skipped without a fault, unlike the
    // numbers below, where a wrong type stops the load.
    if (e.contains("IconPath") && e["IconPath"].is_string()) item.IconPath = e["IconPath"].get<std::string>();
    long long v = 0;
    // Pairs each optional key with its upper limit and the field it fills. The largest limit,
    // 1000000000, is below the int32_t maximum of 2147483647, so the narrowing cast loses nothing.
    const struct {
        const char* key;
        long long hi;
        int32_t* field;
    } numbers[] = {
        {"itemLevel", 1000000, &item.itemLevel},     {"SellCostInSilver", 1000000000, &item.SellCostInSilver},
        {"DamageBonus", 1000000, &item.DamageBonus}, {"ArmorBonus", 1000000, &item.ArmorBonus},
        {"SpeedBonus", 1000000, &item.SpeedBonus},   {"LifeBonus", 1000000, &item.LifeBonus},
        {"LuckBonus", 1000000, &item.LuckBonus},     {"IntelectBonus", 1000000, &item.IntelectBonus}};
    for (const auto& n : numbers) {
        // Reset for every row, because Whole leaves `v` alone when the key is absent; without it a
        // missing SellCostInSilver would take the itemLevel read just before.
        v = 0;
        if (auto err = Whole(e, n.key, 0, n.hi, v, false); !err.empty()) return "item: " + err;
        *n.field = static_cast<int32_t>(v);
    }
    // The assignment in the argument sets the default and passes `v` itself by reference: an item
    // without "type" gets 1, while a missing "rarity" or "genre" below gets 0. The ranges keep the
    // casts to the enums within the accepted numbers.
    if (auto err = Whole(e, "type", 0, 7, v = 1, false); !err.empty()) return "item: " + err;
    item.type = static_cast<Item::Type>(v);
    if (auto err = Whole(e, "rarity", 0, 3, v = 0, false); !err.empty()) return "item: " + err;
    item.rarity = static_cast<Item::Rarity>(v);
    if (auto err = Whole(e, "genre", 0, 12, v = 0, false); !err.empty()) return "item: " + err;
    item.genre = static_cast<Item::Genre>(v);
    // Id 0 marks an empty slot.
    item.id = 1;
    return {};
}

// The "typ" text picks the branch, and just that branch's fields are read; the rest keep their
// defaults, so a "silverRew" inside a gold reward is ignored.
std::string Reward(const json& e, LeaderReward& r) {
    if (!e.is_object() || !e.contains("typ") || !e["typ"].is_string()) return "needs a text \"typ\"";
    const std::string typ = e["typ"].get<std::string>();
    long long v = 0;
    // Starts from 0, so an absent optional amount stores 0. The field is written even on a fault,
    // but the returned error ends the load.
    auto amount = [&](const char* key, int32_t& field, bool required) {
        v = 0;
        auto err = Whole(e, key, 0, 1000000000, v, required);
        field = static_cast<int32_t>(v);
        return err;
    };
    if (typ == "gold") {
        r.typ = LeaderReward::type::gold;
        return amount("goldRew", r.goldRew, true);
    }
    if (typ == "silver") {
        r.typ = LeaderReward::type::silver;
        return amount("silverRew", r.silverRew, true);
    }
    if (typ == "parameter") {
        r.typ = LeaderReward::type::parameter;
        // Each of the four amounts is optional: {"typ": "parameter", "attackRew": 5} gives 5
        // attack and 0 for the other three.
        for (auto [key, field] :
             {std::pair{"attackRew", &r.attackRew}, std::pair{"speedRew", &r.speedRew},
              std::pair{"defenseRew", &r.defenseRew}, std::pair{"healthRew", &r.healthRew}})
            if (auto err = amount(key, *field, false); !err.empty()) return err;
        return {};
    }
    if (typ == "item") {
        r.typ = LeaderReward::type::item;
        if (!e.contains("item")) return "\"item\" is missing";
        return Item(e["item"], r.item);
    }
    return "\"typ\" must be gold, silver, parameter or item";
}

}  // namespace

std::string LeaderboardContent::Load(const std::string& file) {
    json j;
    if (auto err = engine::ReadContentJson(file, j); !err.empty()) return err;
    if (!j.is_object()) return file + ": expected an object";
    // Everything is built in this local copy and moved into the object after the last check, so a
    // fault anywhere leaves the earlier content as it was.
    LeaderboardContent c;

    if (!j.contains("FameRewardList") || !j["FameRewardList"].is_array() || j["FameRewardList"].empty())
        return file + ": needs a list \"FameRewardList\" of at least one tier";
    // Counts entries from 0 for the fault text: an error in the second tier reads
    // "FameRewardList[1]".
    int i = 0;
    for (const auto& t : j["FameRewardList"]) {
        const std::string where = file + ": FameRewardList[" + std::to_string(i++) + "]: ";
        if (!t.is_object()) return where + "expected an object";
        long long req = 0, reward = 0;
        if (auto err = Whole(t, "MonsterKillReq", 0, 1000000000, req, true); !err.empty()) return where + err;
        if (auto err = Whole(t, "Reward", 0, 1000000, reward, true); !err.empty()) return where + err;
        // Tiers keep the file's order, with no sorting and no check for repeated thresholds; the
        // fame calculation adds up the reached tiers, so order does not matter to it.
        c.FameRewardList.push_back({static_cast<int32_t>(req), static_cast<int32_t>(reward)});
    }

    // Rows of players without a portrait take one of the first 20 names.
    if (!j.contains("PlayerBots") || !j["PlayerBots"].is_array() || j["PlayerBots"].size() < 20)
        return file + ": needs a list \"PlayerBots\" of at least 20 names";
    for (const auto& n : j["PlayerBots"]) {
        if (!n.is_string() || n.get<std::string>().empty())
            return file + ": PlayerBots: every name must be text";
        c.PlayerBots.push_back(n.get<std::string>());
    }

    if (!j.contains("Milestones") || !j["Milestones"].is_array() || j["Milestones"].empty())
        return file + ": needs a list \"Milestones\" of at least one milestone";
    // Ids must be unique because a claim is recorded by id: with two milestones sharing one,
    // claiming the first would mark the second as claimed too.
    std::set<std::string> ids;
    i = 0;
    for (const auto& m : j["Milestones"]) {
        const std::string where = file + ": Milestones[" + std::to_string(i++) + "]: ";
        if (!m.is_object()) return where + "expected an object";
        MilestoneData d;
        if (!m.contains("id") || !m["id"].is_string() || m["id"].get<std::string>().empty())
            return where + "needs a text \"id\"";
        d.id = m["id"].get<std::string>();
        if (!ids.insert(d.id).second) return where + "the id \"" + d.id + "\" is used twice";
        long long kills = 0;
        // The minimum is 1, so no milestone is already reached at zero kills.
        if (auto err = Whole(m, "MonsterKillToUnlock", 1, 1000000000, kills, true); !err.empty())
            return where + err;
        d.MonsterKillToUnlock = kills;
        // The entry shows the gold of its first reward, so it needs one.
        if (!m.contains("rewards") || !m["rewards"].is_array() || m["rewards"].empty())
            return where + "needs a list \"rewards\" of at least one reward";
        // Raised after a reward passes, so on a fault it still holds the index of the failing one.
        int k = 0;
        for (const auto& r : m["rewards"]) {
            LeaderReward reward;
            if (auto err = Reward(r, reward); !err.empty())
                return where + "rewards[" + std::to_string(k) + "]: " + err;
            ++k;
            d.rewards.push_back(reward);
        }
        c.Milestones.push_back(std::move(d));
    }
    *this = std::move(c);
    return {};
}
