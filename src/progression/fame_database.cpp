// Fame content: loading and checks.
#include "progression/fame_database.h"

#include <set>

#include "engine/content_json.h"

// Everything is parsed into the local `read`, and the members change only through the move at the
// end, so a fault in the last field can't leave new upgrades beside an old trainer.
std::string FameDatabase::Load(const std::string& file) {
    FameDatabase read;
    auto fault = engine::LoadContentFile(file, [&](engine::ContentReader& top) {
        std::set<int32_t> ids;
        top.Each("TrainUpgrades", 1, [&](engine::ContentReader& r, std::size_t) {
            r.Fields({"id", "UnlockOnLevel", "cost", "PowerValue", "Icon"});
            TrainUpgradeData d;
            d.id = r.Int("id", 0);
            // The purchase is saved by id: two upgrades with one id would be bought together.
            if (!ids.insert(d.id).second) r.Fail("id", std::to_string(d.id) + " is used twice");
            // The fame panel raises a fame level below 1 to 1, so an upgrade with 1 here is open
            // from the start.
            d.UnlockOnLevel = r.IntIn("UnlockOnLevel", 1, 1000000);
            d.cost = r.Int("cost", 0);
            // The purchase adds this to the click power; a 0 would take the experience and give
            // nothing.
            d.PowerValue = r.IntIn("PowerValue", 1, 1000000);
            d.Icon = r.String("Icon");
            read.TrainUpgrades.push_back(std::move(d));
        });
        const nlohmann::json& trainer = top.Need("Trainer");
        // The section gets its own reader, with its name appended to the parent's location so that
        // a fault message points into Trainer.
        engine::ContentReader t(trainer, top.where() + ", Trainer");
        t.Fields({"ChanceOnSuccess", "StartTimeOfTraining", "StartCostOfTrainChance", "ChanceParameter",
                  "StartCostOfTrainSpeed"});
        read.Trainer.ChanceOnSuccess = t.IntIn("ChanceOnSuccess", 0, 100);
        read.Trainer.StartTimeOfTraining = t.Float("StartTimeOfTraining", 0, 359999);
        read.Trainer.StartCostOfTrainChance = t.Int("StartCostOfTrainChance", 0);
        read.Trainer.ChanceParameter = t.IntIn("ChanceParameter", 0, 100);
        read.Trainer.StartCostOfTrainSpeed = t.Int("StartCostOfTrainSpeed", 0);
        t.NoUnknownKeys();
    });
    if (!fault.empty()) return fault;
    *this = std::move(read);
    return {};
}
