// Shop content loading.
#include "monetisation/shop_content.h"

#include <set>

#include "engine/content_json.h"
#include "engine/content_reader.h"

// Returns an empty string on success, otherwise the fault's text. Everything is read into a
// separate object that replaces this one only at the end, so a fault in the last pack leaves the
// earlier content untouched.
std::string ShopContent::Load(const std::string& file) {
    nlohmann::json j;
    if (auto err = engine::ReadContentJson(file, j); !err.empty()) return err;
    try {
        const engine::ContentEntry top(j, file + ": ", {"_comment", "Silver", "Packs", "PromoCode"});
        const auto& silver = top.At("Silver");
        const auto& packs = top.At("Packs");
        if (!silver.is_array() || silver.empty()) top.Fail("\"Silver\" must be a non-empty array");
        if (!packs.is_array() || packs.empty()) top.Fail("\"Packs\" must be a non-empty array");
        ShopContent out;
        out.PromoCode = top.String("PromoCode");
        int index = 0;
        for (const auto& e : silver) {
            // The index goes into the message prefix, counted from 0, so a fault names its entry:
            // the second one reads Silver[1].
            const engine::ContentEntry r(
                e, file + ": Silver[" + std::to_string(index++) + "]: ", {"Cost", "Value"});
            out.Silver.push_back({r.Int("Cost", 1, 1000000000), r.Int("Value", 1, 1000000000)});
        }
        std::set<std::string> names;
        index = 0;
        for (const auto& e : packs) {
            const engine::ContentEntry r(e, file + ": Packs[" + std::to_string(index++) + "]: ",
                                         {"name", "type", "isOneTime", "value", "silverValue", "keyValue",
                                          "numberOfRandomCrystals", "GoldCost", "image"});
            ShopPackEntry p;
            p.name = r.String("name");
            // The result is the position in this list, which has to keep the order of
            // CurrShopItem::Type: 2 is founderpack and 3 is crystalpack, as the tests below rely
            // on.
            p.type = r.Enum("type", {"gold", "silver", "founderpack", "crystalpack", "specialpack"});
            // A founder pack counts as one-time unless the content says otherwise.
            p.isOneTime = r.Bool("isOneTime", p.type == 2);
            p.value = r.Int("value", 0, 1000000000, false);
            p.silverValue = r.Int("silverValue", 0, 1000000000, false);
            p.keyValue = r.String("keyValue", false);
            const bool crystals = p.type == 3;
            p.numberOfRandomCrystals = r.Int("numberOfRandomCrystals", 1, 1000000, crystals);
            // A crystal pack is paid in gold; a free one would be a fault of the content.
            p.GoldCost = r.Int("GoldCost", 1, 1000000000, crystals);
            p.image = r.String("image");
            // The set refuses a name it already holds, so the second pack with that name is the
            // one reported.
            if (!names.insert(p.name).second) r.Fail("name " + p.name + " is used twice");
            out.Packs.push_back(std::move(p));
        }
        *this = std::move(out);
    } catch (const engine::ContentEntryFault& fault) {
        return fault.what();
    }
    return {};
}
