// Book list and per-skill book tables: loading and checks.
#include "progression/book_database.h"

#include <set>

#include "engine/content_json.h"

namespace {

// A reading longer than a month is a typo in minutes or hours.
constexpr double kMaxReadSeconds = 30.0 * 24 * 3600;
// Prices are held as doubles, which keep whole numbers exact up to about 9e15, so a silver price
// under this bound loses no unit.
constexpr double kMaxPrice = 1e15;
constexpr int kMaxBonus = 1000000;
// Stays below the largest 32-bit int, 2147483647, because the cost is stored as an int.
constexpr int kMaxCost = 2000000000;

BookData ReadBook(engine::ContentReader& r) {
    r.Fields({"NameKey", "Icon", "ExpBonus", "TimeInSec", "Cost"});
    BookData b;
    b.NameKey = r.String("NameKey");
    b.Icon = r.String("Icon");
    b.ExpBonus = r.IntIn("ExpBonus", 0, kMaxBonus);
    b.TimeInSec = r.Float("TimeInSec", 1, kMaxReadSeconds);
    b.Cost = r.IntIn("Cost", 0, kMaxCost);
    return b;
}

SkillBookData ReadSkillBook(engine::ContentReader& r) {
    r.Fields({"SkillID", "NameKey", "Icon", "TimeToLevelUp", "LevelUpTimeMultiplier", "SilverCostsOnLevel"});
    SkillBookData b;
    b.SkillID = r.String("SkillID");
    b.NameKey = r.String("NameKey");
    b.Icon = r.String("Icon");
    b.TimeToLevelUp = r.Float("TimeToLevelUp", 1, kMaxReadSeconds);
    b.LevelUpTimeMultiplier = r.Float("LevelUpTimeMultiplier", 0, 1e6);
    b.SilverCostsOnLevel = r.Doubles("SilverCostsOnLevel", 1, 0, kMaxPrice);
    return b;
}

}  // namespace

// Linear search by exact ID. The pointer leads into SkillBooks, so a later successful Load, which
// replaces that vector, leaves it dangling; look it up again after loading. An unknown ID gives
// null.
const SkillBookData* BookDatabase::FindSkillBook(const std::string& skillId) const {
    for (const auto& b : SkillBooks)
        if (b.SkillID == skillId) return &b;
    return nullptr;
}

// Both lists are read into locals first and moved into the members only after the whole file has
// passed, so a fault in the last skill book also leaves the old books in place.
std::string BookDatabase::Load(const std::string& file) {
    std::vector<BookData> books;
    std::vector<SkillBookData> skillBooks;
    auto fault = engine::LoadContentFile(file, [&](engine::ContentReader& top) {
        top.Fields({"Books", "SkillBooks"});
        // The last book is never offered, so a list needs two entries to offer anything.
        if (top.Array("Books", 0).size() < 2)
            top.Fail("Books", "needs at least two entries (the last is never offered)");
        top.Each("Books", 2, [&](engine::ContentReader& r, std::size_t) { books.push_back(ReadBook(r)); });
        // IDs must be unique because FindSkillBook stops at the first match, and a second table
        // for the same skill would never be reached.
        std::set<std::string> ids;
        top.Each("SkillBooks", 1, [&](engine::ContentReader& r, std::size_t) {
            SkillBookData b = ReadSkillBook(r);
            if (!ids.insert(b.SkillID).second) r.Fail("SkillID", b.SkillID + " has two books");
            skillBooks.push_back(std::move(b));
        });
    });
    if (!fault.empty()) return fault;
    Books = std::move(books);
    SkillBooks = std::move(skillBooks);
    return {};
}
