// JSON of a run summary and CSV of the hourly table.
#include "sim/run_summary.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

namespace sim {
namespace {

using nlohmann::json;

// Turns a run summary into indented JSON and back, and hourly rows into CSV lines and back.
// RowJson and RowFrom mirror each other key for key and carry the summary's last row, while
// CsvHeader, CsvLine and ReadCsv share one column order. Both readers fill local objects and hand
// them over only after the last field has been read, so a failed read leaves the caller's data as
// it was and returns a message. A field added to HourRow has to go into all five functions, and
// into the field count that ReadCsv checks.
json RowJson(const HourRow& r) {
    return {{"hours", r.hours},           {"heroLevel", r.heroLevel}, {"land", r.land},
            {"landIndex", r.landIndex},   {"level", r.level},         {"kills", r.kills},
            {"deaths", r.deaths},         {"fights", r.fights},       {"itemsFound", r.itemsFound},
            {"itemsInBag", r.itemsInBag}, {"silver", r.silver},       {"gold", r.gold},
            {"experience", r.experience}, {"damage", r.damage},       {"defence", r.defence},
            {"health", r.health},         {"maxHealth", r.maxHealth}, {"restSeconds", r.restSeconds}};
}

// Each key is required: at() throws when it is missing, and get() when its value is of the wrong
// kind. The exception passes through to FromJson, whose catch turns it into a message; a
// half-filled row is dropped there with the local summary it belongs to.
void RowFrom(const json& j, HourRow& r) {
    r.hours = j.at("hours").get<double>();
    r.heroLevel = j.at("heroLevel").get<int>();
    r.land = j.at("land").get<std::string>();
    r.landIndex = j.at("landIndex").get<int>();
    r.level = j.at("level").get<int>();
    r.kills = j.at("kills").get<std::int64_t>();
    r.deaths = j.at("deaths").get<std::int64_t>();
    r.fights = j.at("fights").get<std::int64_t>();
    r.itemsFound = j.at("itemsFound").get<std::int64_t>();
    r.itemsInBag = j.at("itemsInBag").get<int>();
    r.silver = j.at("silver").get<std::int64_t>();
    r.gold = j.at("gold").get<std::int64_t>();
    r.experience = j.at("experience").get<std::int64_t>();
    r.damage = j.at("damage").get<int>();
    r.defence = j.at("defence").get<int>();
    r.health = j.at("health").get<int>();
    r.maxHealth = j.at("maxHealth").get<int>();
    r.restSeconds = j.at("restSeconds").get<double>();
}

}  // namespace

// Strategy "careful", a new game and seed 7 give "careful-new-s7". Runs that agree in these three
// parts share a stem, however many hours they played.
std::string RunSummary::Stem() const {
    return strategy + "-" + start + "-s" + std::to_string(seed);
}

std::string RunSummary::ToJson() const {
    // This json type keeps the keys of an object sorted, so the text lists them alphabetically
    // whatever the order of the assignments below.
    json j;
    j["strategy"] = strategy;
    j["seed"] = seed;
    j["start"] = start;
    j["hours"] = hours;
    j["wallSeconds"] = wallSeconds;
    j["checkIns"] = checkIns;
    j["presses"] = presses;
    j["refusedPresses"] = refusedPresses;
    j["firstSkill"] = firstSkill;
    j["autoExplore"] = autoExplore;
    // JSON keys are strings, so level 12 reached at 5400 s becomes "12": 5400.0. Starting from an
    // explicit object writes {} instead of null when no level was reached.
    json levels = json::object();
    for (const auto& [level, at] : heroLevelAt) levels[std::to_string(level)] = at;
    j["heroLevelAt"] = levels;
    // Starts as an array so that no lands give [] instead of null. killsPerHour is derived for
    // whoever reads the file: 30 kills in 1800 s are written as 60. FromJson leaves it out, since
    // LandStats computes it again from kills and seconds.
    json lands = json::array();
    for (const auto& l : this->lands)
        lands.push_back({{"name", l.name},
                         {"index", l.index},
                         {"arrival", l.arrival},
                         {"seconds", l.seconds},
                         {"kills", l.kills},
                         {"deaths", l.deaths},
                         {"fights", l.fights},
                         {"deepestLevel", l.deepestLevel},
                         {"killsPerHour", l.killsPerHour()}});
    j["lands"] = lands;
    json currencies = json::array();
    for (const auto& c : this->currencies)
        currencies.push_back({{"name", c.name},
                              {"start", c.start},
                              {"min", c.min},
                              {"max", c.max},
                              {"firstNegative", c.firstNegative}});
    j["currencies"] = currencies;
    j["longestDefeatStreak"] = longestDefeatStreak;
    j["pathfindingAtFloor"] = pathfindingAtFloor;
    j["kills"] = kills;
    j["deaths"] = deaths;
    j["last"] = RowJson(last);
    json events = json::array();
    // A braced list whose entries are all pairs led by a string becomes an object, so each event
    // is written as one with "at" and "what". The array keeps the order of the vector.
    for (const auto& [at, what] : this->events) events.push_back({{"at", at}, {"what", what}});
    j["events"] = events;
    return j.dump(2) + "\n";
}

// Parsing, key lookup, conversion and std::stoi all report failure by throwing, so the one catch
// covers every way the text can be wrong. Keys that are not asked for are ignored.
std::string RunSummary::FromJson(const std::string& text, RunSummary& out) {
    try {
        const json j = json::parse(text);
        RunSummary s;
        s.strategy = j.at("strategy").get<std::string>();
        s.seed = j.at("seed").get<std::uint64_t>();
        s.start = j.at("start").get<std::string>();
        s.hours = j.at("hours").get<double>();
        s.wallSeconds = j.at("wallSeconds").get<double>();
        s.checkIns = j.at("checkIns").get<int>();
        s.presses = j.at("presses").get<int>();
        s.refusedPresses = j.at("refusedPresses").get<int>();
        s.firstSkill = j.at("firstSkill").get<double>();
        s.autoExplore = j.at("autoExplore").get<double>();
        // The keys come sorted as text, "10" before "2"; std::stoi and the integer map put the
        // levels back in number order.
        for (const auto& [level, at] : j.at("heroLevelAt").items())
            s.heroLevelAt[std::stoi(level)] = at.get<double>();
        // Designated initializers must follow the order in which LandStats declares its fields, so
        // reordering the struct means reordering these too.
        for (const auto& l : j.at("lands"))
            s.lands.push_back(LandStats{.name = l.at("name").get<std::string>(),
                                        .index = l.at("index").get<int>(),
                                        .arrival = l.at("arrival").get<double>(),
                                        .seconds = l.at("seconds").get<double>(),
                                        .kills = l.at("kills").get<std::int64_t>(),
                                        .deaths = l.at("deaths").get<std::int64_t>(),
                                        .fights = l.at("fights").get<std::int64_t>(),
                                        .deepestLevel = l.at("deepestLevel").get<int>()});
        for (const auto& c : j.at("currencies"))
            s.currencies.push_back(CurrencyWatch{.name = c.at("name").get<std::string>(),
                                                 .start = c.at("start").get<std::int64_t>(),
                                                 .min = c.at("min").get<std::int64_t>(),
                                                 .max = c.at("max").get<std::int64_t>(),
                                                 .firstNegative = c.at("firstNegative").get<double>()});
        s.longestDefeatStreak = j.at("longestDefeatStreak").get<int>();
        s.pathfindingAtFloor = j.at("pathfindingAtFloor").get<int>();
        s.kills = j.at("kills").get<std::int64_t>();
        s.deaths = j.at("deaths").get<std::int64_t>();
        RowFrom(j.at("last"), s.last);
        for (const auto& e : j.at("events"))
            s.events.emplace_back(e.at("at").get<double>(), e.at("what").get<std::string>());
        // The first write to `out`: nothing after this line can fail on the input.
        out = std::move(s);
        return {};
    } catch (const std::exception& e) {
        return std::string("not a run summary: ") + e.what();
    }
}

// The 18 names stand in the order CsvLine writes and ReadCsv indexes. The line end is part of the
// text, which the comparison in ReadCsv counts on.
std::string CsvHeader() {
    return "hours,hero_level,land,land_index,level,kills,deaths,fights,items_found,items_in_bag,silver,gold,"
           "experience,damage,defence,health,max_health,rest_seconds\n";
}

// Hours keep four decimals, a step of 0.36 s, and rest one: 5415 s are 1.50416... hours and come
// out as "1.5042". A row read back from CSV is therefore rounded, while one read from the JSON is
// not.
std::string CsvLine(const HourRow& r) {
    char hours[32], rest[32];
    std::snprintf(hours, sizeof hours, "%.4f", r.hours);
    std::snprintf(rest, sizeof rest, "%.1f", r.restSeconds);
    std::ostringstream s;
    s << hours << ',' << r.heroLevel << ',' << r.land << ',' << r.landIndex << ',' << r.level << ','
      << r.kills << ',' << r.deaths << ',' << r.fights << ',' << r.itemsFound << ',' << r.itemsInBag << ','
      << r.silver << ',' << r.gold << ',' << r.experience << ',' << r.damage << ',' << r.defence << ','
      << r.health << ',' << r.maxHealth << ',' << rest << '\n';
    return s.str();
}

// Takes only text with exactly the header of CsvHeader, so a table with other columns is refused
// before any cell is read. A header without rows is a success and leaves `rows` empty.
std::string ReadCsv(const std::string& text, std::vector<HourRow>& rows) {
    std::istringstream in(text);
    std::string line;
    // std::getline drops the line end, so it is put back before comparing with the header.
    if (!std::getline(in, line) || line + "\n" != CsvHeader())
        return "not an hourly table: unexpected header";
    int lineNo = 1;
    std::vector<HourRow> out;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        std::vector<std::string> f;
        std::string cell;
        std::istringstream cells(line);
        while (std::getline(cells, cell, ',')) f.push_back(cell);
        // Guards the fixed indices 0 to 17 below. An empty last cell yields no field when the line
        // is split, so a line ending in a comma after 17 cells is refused here.
        if (f.size() != 18) return "hourly table line " + std::to_string(lineNo) + ": expected 18 fields";
        try {
            // The columns are read by position, in the order of CsvHeader. std::stoi and its kin
            // throw both for text that does not start with a number and for one too large for the
            // type; either way the whole table is refused.
            HourRow r;
            r.hours = std::stod(f[0]);
            r.heroLevel = std::stoi(f[1]);
            r.land = f[2];
            r.landIndex = std::stoi(f[3]);
            r.level = std::stoi(f[4]);
            r.kills = std::stoll(f[5]);
            r.deaths = std::stoll(f[6]);
            r.fights = std::stoll(f[7]);
            r.itemsFound = std::stoll(f[8]);
            r.itemsInBag = std::stoi(f[9]);
            r.silver = std::stoll(f[10]);
            r.gold = std::stoll(f[11]);
            r.experience = std::stoll(f[12]);
            r.damage = std::stoi(f[13]);
            r.defence = std::stoi(f[14]);
            r.health = std::stoi(f[15]);
            r.maxHealth = std::stoi(f[16]);
            r.restSeconds = std::stod(f[17]);
            out.push_back(std::move(r));
        } catch (const std::exception&) {
            return "hourly table line " + std::to_string(lineNo) + ": a field is not a number";
        }
    }
    rows = std::move(out);
    return {};
}

}  // namespace sim
