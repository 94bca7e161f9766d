// Portrait list loading.
#include "progression/portrait_database.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/content_json.h"

// Loads the hero portraits from a content file into a list and finds them by index or by id. Load
// checks the entries into a separate list and moves it in only when the whole file passes, so the
// lookups see either the earlier portraits or a full new set. The two lookups fit together: an
// unknown id gives -1 from IndexOf, and PictureOf(-1) gives the first portrait's picture.
const std::string& PortraitDatabase::PictureOf(int index) const {
    static const std::string none;
    if (Avatars.empty()) return none;
    if (index < 0 || static_cast<std::size_t>(index) >= Avatars.size()) return Avatars.front().Portrait;
    return Avatars[static_cast<std::size_t>(index)].Portrait;
}

int PortraitDatabase::IndexOf(const std::string& id) const {
    for (std::size_t i = 0; i < Avatars.size(); ++i)
        if (Avatars[i].id == id) return static_cast<int>(i);
    return -1;
}

std::string PortraitDatabase::Load(const std::string& file) {
    nlohmann::json j;
    if (auto err = engine::ReadContentJson(file, j); !err.empty()) return err;
    if (!j.is_object() || !j.contains("Avatars") || !j["Avatars"].is_array() || j["Avatars"].empty())
        return file + ": needs a non-empty array \"Avatars\"";
    std::vector<Portraits> out;
    std::set<std::string> ids;
    static const std::set<std::string> known = {"id",     "Portrait",  "GoldCost",
                                                "rarity", "isSpecial", "DescKeyIfIsSpecial"};
    int index = 0;
    for (const auto& e : j["Avatars"]) {
        const std::string where = file + ": Avatars[" + std::to_string(index++) + "]: ";
        if (!e.is_object()) return where + "expected an object";
        for (auto it = e.begin(); it != e.end(); ++it)
            if (!known.contains(it.key())) return where + "unknown key \"" + it.key() + "\"";
        // A missing id or Portrait, or a field of the wrong JSON type, makes the library throw;
        // the catch turns that into a message with the entry's position.
        try {
            Portraits p;
            p.id = e.at("id").get<std::string>();
            if (p.id.empty()) return where + "\"id\" must be a non-empty term";
            p.Portrait = e.at("Portrait").get<std::string>();
            p.GoldCost = e.value("GoldCost", 0);
            if (p.GoldCost < 0) return where + "\"GoldCost\" must not be negative";
            // Read as a plain int first, so that 4 or -1 is refused before the cast to the enum.
            const int rarity = e.value("rarity", 0);
            if (rarity < 0 || rarity > 3) return where + "\"rarity\" must be 0 to 3";
            p.rarity = static_cast<Item::Rarity>(rarity);
            p.isSpecial = e.value("isSpecial", false);
            p.DescKeyIfIsSpecial = e.value("DescKeyIfIsSpecial", std::string{});
            if (p.isSpecial && p.DescKeyIfIsSpecial.empty())
                return where + "a special portrait needs \"DescKeyIfIsSpecial\"";
            // insert reports false for an id already seen; IndexOf would only ever find the first
            // of the two.
            if (!ids.insert(p.id).second) return where + "id " + p.id + " is used twice";
            out.push_back(std::move(p));
        } catch (const std::exception& ex) {
            return where + ex.what();
        }
    }
    Avatars = std::move(out);
    return {};
}
