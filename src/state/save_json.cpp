// Writer and populating reader for the save record's JSON text.
#include "state/save_json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <type_traits>

namespace {

using Json = nlohmann::ordered_json;

// An image member: written as null, never read.
struct Image {
    std::string& path;
};

// Member lists of the records, in declaration order. A derived record lists its own members
// first and then the base record's, the order the reference writer uses; readers go by name.
template <class V>
void Members(InventoryItem& r, V& v) {
    v("type", r.type);
    v("rarity", r.rarity);
    v("genre", r.genre);
    v("itemLevel", r.itemLevel);
    v("id", r.id);
    v("name", r.name);
    v("secoundPartOfName", r.secoundPartOfName);
    v("IconName", r.IconName);
    v("IconPath", r.IconPath);
    v("SellCostInSilver", r.SellCostInSilver);
    v("DamageBonus", r.DamageBonus);
    v("ArmorBonus", r.ArmorBonus);
    v("IntelectBonus", r.IntelectBonus);
    v("SpeedBonus", r.SpeedBonus);
    v("LuckBonus", r.LuckBonus);
    v("LifeBonus", r.LifeBonus);
    v("SpeedMultiplier", r.SpeedMultiplier);
}

template <class V>
void Members(LocationSaveData& r, V& v) {
    v("ID", r.ID);
    v("allLocation", r.allLocation);
    v("maxUnlockedLocation", r.maxUnlockedLocation);
    v("currentLocation", r.currentLocation);
    v("currentPoints", r.currentPoints);
    v("currentMaxPoints", r.currentMaxPoints);
    v("rewardTaken", r.rewardTaken);
}

template <class V>
void Members(ExplorerSkillUpgrade& r, V& v) {
    v("isUnlocked", r.isUnlocked);
    v("ExplorerUpgradeID", r.ExplorerUpgradeID);
    v("boost", r.boost);
    Image icon{r.Icon};
    v("Icon", icon);
    v("Cost", r.Cost);
    v("LevelToUnlock", r.LevelToUnlock);
}

template <class V>
void Members(ExplorerSkillPlayerData& r, V& v) {
    v("level", r.level);
    v("booklevel", r.booklevel);
    v("currentCost", r.currentCost);
    v("isFirstLoad", r.isFirstLoad);
    v("Upgrades", r.Upgrades);
    v("UpgradeBoost", r.UpgradeBoost);
    v("ArtifactLevels", r.ArtifactLevels);
}

template <class V>
void Members(CartographyPlayerData& r, V& v) {
    v("level", r.level);
}

template <class V>
void Members(CartSkillData& r, V& v) {
    v("Level", r.Level);
}

template <class V>
void Members(CrystalData& r, V& v) {
    v("NameKey", r.NameKey);
    v("collected", r.collected);
}

template <class V>
void Members(EnemyKilledList& r, V& v) {
    v("id", r.id);
    v("DeathCounter", r.DeathCounter);
}

template <class V>
void Members(Quest& r, V& v) {
    v("id", r.id);
    v("Title", r.Title);
    v("counter", r.counter);
}

template <class V>
void Members(BookSaveData& r, V& v) {
    v("id", r.id);
    v("StartTime", r.StartTime);
    v("isStart", r.isStart);
    v("isFinished", r.isFinished);
    v("NameKey", r.NameKey);
    Image icon{r.Icon};
    v("Icon", icon);
    v("ExpBonus", r.ExpBonus);
    v("TimeInSec", r.TimeInSec);
    v("Cost", r.Cost);
}

template <class V>
void Members(PlayerMissionData& r, V& v) {
    v("isComplete", r.isComplete);
    v("isStart", r.isStart);
    v("isVisible", r.isVisible);
    v("CurrentTime", r.CurrentTime);
    v("StartTime", r.StartTime);
    v("FinishTime", r.FinishTime);
    v("TitleKey", r.TitleKey);
    v("DescriptionKey", r.DescriptionKey);
    v("id", r.id);
    v("LevelToUnlock", r.LevelToUnlock);
    v("LocationLevelToUnlock", r.LocationLevelToUnlock);
    v("Time", r.Time);
    v("ExpReward", r.ExpReward);
    v("SilverReward", r.SilverReward);
    v("GoldReward", r.GoldReward);
}

template <class V>
void Members(LeaderboardData& r, V& v) {
    v("RewardData", r.RewardData);
    v("type", r.type);
    v("Reward", r.Reward);
}

template <class V>
void Members(MountData& r, V& v) {
    v("nameKey", r.nameKey);
    v("type", r.type);
    v("rarity", r.rarity);
    Image icon{r.icon};
    v("icon", icon);
    v("speedMultiplier", r.speedMultiplier);
    v("isSpecial", r.isSpecial);
    v("goldCost", r.goldCost);
    v("silverCost", r.silverCost);
}

template <class V>
void Members(PlayerSave& r, V& v) {
#define WAYFARER_VISIT_MEMBER(name) v(#name, r.name);
    WAYFARER_PLAYER_SAVE_MEMBERS(WAYFARER_VISIT_MEMBER)
#undef WAYFARER_VISIT_MEMBER
}

template <class T>
struct IsRecordRef : std::false_type {};
template <class T>
struct IsRecordRef<std::shared_ptr<T>> : std::true_type {};

// ---- writing -------------------------------------------------------------------------------

void AppendHex4(std::string& out, unsigned v) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(v >> shift) & 0xF]);
}

// Escapes as the reference writer does: quote, backslash, control characters, and the
// separators U+0085, U+2028, U+2029; everything else is written as it stands.
void AppendQuoted(std::string& out, std::string_view s) {
    out.push_back('"');
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\t':
                out += "\\t";
                continue;
            case '\b':
                out += "\\b";
                continue;
            case '\f':
                out += "\\f";
                continue;
            default:
                break;
        }
        if (c < 0x20) {
            AppendHex4(out, c);
        } else if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x85) {
            AppendHex4(out, 0x85);
            ++i;
        } else if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(s[i + 2]) == 0xA8 ||
                    static_cast<unsigned char>(s[i + 2]) == 0xA9)) {
            AppendHex4(out, static_cast<unsigned char>(s[i + 2]) == 0xA8 ? 0x2028 : 0x2029);
            i += 2;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    out.push_back('"');
}

// Digits of |value| to `precision` significant digits in the platform's general format.
std::string FormatGeneral(double value, int precision) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
    std::string text(buf);
    const size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string sign;
    std::string digits;
    for (size_t i = 0; i < e; ++i) {
        if (text[i] == '-')
            sign = "-";
        else if (text[i] >= '0' && text[i] <= '9')
            digits.push_back(text[i]);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = sign;
    if (exponent >= precision || exponent < -4) {
        out.push_back(digits[0]);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+',
                      exponent < 0 ? -exponent : exponent);
        out += exp;
    } else if (exponent < 0) {
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        const size_t intDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits + std::string(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    }
    return out;
}

class Writer {
  public:
    std::string text;

    template <class T>
    void operator()(const char* name, T& value) {
        text += first_ ? "\n" : ",\n";
        first_ = false;
        Indent();
        AppendQuoted(text, name);
        text += ": ";
        Value(value);
    }

    template <class R>
    void Record(R& record) {
        const bool wasFirst = first_;
        first_ = true;
        text += "{";
        ++depth_;
        Members(record, *this);
        --depth_;
        if (!first_) {
            text += "\n";
            Indent();
        }
        text += "}";
        first_ = wasFirst;
    }

  private:
    int depth_ = 0;
    bool first_ = true;

    void Indent() { text.append(static_cast<size_t>(depth_) * 2, ' '); }

    void Value(int32_t v) { text += std::to_string(v); }
    void Value(int64_t v) { text += std::to_string(v); }
    void Value(bool v) { text += v ? "true" : "false"; }
    void Value(float v) {
        const std::string s = SaveJson::FormatFloat(v);
        if (std::isfinite(v))
            text += s;
        else
            AppendQuoted(text, s);
    }
    void Value(const NullableString& v) {
        if (v)
            AppendQuoted(text, *v);
        else
            text += "null";
    }
    void Value(const std::string& v) { AppendQuoted(text, v); }
    void Value(const engine::DateTime& v) { AppendQuoted(text, v.ToIsoString()); }
    void Value(const Image&) { text += "null"; }
    template <class E>
    requires std::is_enum_v<E>
    void Value(E v) { text += std::to_string(static_cast<int>(v)); }
    template <class R>
    void Value(const std::shared_ptr<R>& r) {
        if (!r)
            text += "null";
        else
            Record(*r);
    }
    template <class T>
    void Value(const std::shared_ptr<std::vector<T>>& list) {
        if (!list)
            text += "null";
        else
            Array(*list);
    }
    template <class T>
    void Value(const std::shared_ptr<OrderedSet<T>>& set) {
        if (!set)
            text += "null";
        else
            Array(*set);
    }
    template <class V>
    void Value(const std::shared_ptr<OrderedDict<V>>& dict) {
        if (!dict) {
            text += "null";
            return;
        }
        if (dict->empty()) {
            text += "{}";
            return;
        }
        text += "{";
        ++depth_;
        bool first = true;
        for (const auto& [key, value] : *dict) {
            text += first ? "\n" : ",\n";
            first = false;
            Indent();
            AppendQuoted(text, key);
            text += ": ";
            Value(value);
        }
        --depth_;
        text += "\n";
        Indent();
        text += "}";
    }
    template <class C>
    void Array(const C& items) {
        if (items.begin() == items.end()) {
            text += "[]";
            return;
        }
        text += "[";
        ++depth_;
        bool first = true;
        for (const auto& item : items) {
            text += first ? "\n" : ",\n";
            first = false;
            Indent();
            Value(item);
        }
        --depth_;
        text += "\n";
        Indent();
        text += "]";
    }
};

template <class R>
std::string WriteRecord(const R& record) {
    Writer w;
    w.Record(const_cast<R&>(record));  // the writer only reads
    return std::move(w.text);
}

// ---- reading -------------------------------------------------------------------------------

struct LoadFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const char* KindOf(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number with a fraction";
        default:
            return "an unexpected value";
    }
}

[[noreturn]] void Fail(const std::string& path, const char* expected, const Json& j) {
    throw LoadFault("member " + path + ": expected " + expected + ", found " + KindOf(j));
}

int64_t ReadInteger(const Json& j, const std::string& path, int64_t lo, int64_t hi, const char* what) {
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi))
            throw LoadFault("member " + path + ": " + std::to_string(u) + " is out of range for " + what);
        return static_cast<int64_t>(u);
    }
    if (!j.is_number_integer()) Fail(path, what, j);
    const int64_t v = j.get<int64_t>();
    if (v < lo || v > hi)
        throw LoadFault("member " + path + ": " + std::to_string(v) + " is out of range for " + what);
    return v;
}

class Reader {
  public:
    template <class R>
    void Record(const Json& j, R& record, const std::string& path) {
        if (!j.is_object()) Fail(path.empty() ? std::string("(top level)") : path, "an object", j);
        MemberReader mr{*this, j, path};
        Members(record, mr);
    }

  private:
    struct MemberReader {
        Reader& reader;
        const Json& object;
        const std::string& path;

        template <class T>
        void operator()(const char* name, T& field) {
            auto it = object.find(name);
            if (it == object.end()) return;
            reader.Value(*it, field, path.empty() ? std::string(name) : path + "." + name);
        }
    };

    void Value(const Json& j, int32_t& v, const std::string& path) {
        v = static_cast<int32_t>(ReadInteger(j, path, INT32_MIN, INT32_MAX, "a 32-bit integer"));
    }
    void Value(const Json& j, int64_t& v, const std::string& path) {
        v = ReadInteger(j, path, INT64_MIN, INT64_MAX, "a 64-bit integer");
    }
    void Value(const Json& j, bool& v, const std::string& path) {
        if (!j.is_boolean()) Fail(path, "true or false", j);
        v = j.get<bool>();
    }
    void Value(const Json& j, float& v, const std::string& path) {
        if (j.is_number()) {
            v = static_cast<float>(j.get<double>());
            return;
        }
        if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            if (s == "NaN") {
                v = std::nanf("");
                return;
            }
            if (s == "Infinity") {
                v = INFINITY;
                return;
            }
            if (s == "-Infinity") {
                v = -INFINITY;
                return;
            }
        }
        Fail(path, "a number", j);
    }
    void Value(const Json& j, NullableString& v, const std::string& path) {
        if (j.is_null())
            v.reset();
        else if (j.is_string())
            v = j.get<std::string>();
        else
            Fail(path, "a string or null", j);
    }
    void Value(const Json& j, std::string& v, const std::string& path) {
        if (!j.is_string()) Fail(path, "a string", j);
        v = j.get<std::string>();
    }
    void Value(const Json& j, engine::DateTime& v, const std::string& path) {
        if (!j.is_string()) Fail(path, "a date-time string", j);
        const auto parsed = engine::DateTime::ParseIso(j.get_ref<const std::string&>());
        if (!parsed)
            throw LoadFault("member " + path + ": \"" + j.get<std::string>() + "\" is not a date-time");
        v = *parsed;
    }
    void Value(const Json&, Image&, const std::string&) {}
    template <class E>
    requires std::is_enum_v<E>
    void Value(const Json& j, E& v, const std::string& path) {
        v = static_cast<E>(ReadInteger(j, path, INT32_MIN, INT32_MAX, "an enumeration value"));
    }
    template <class R>
    void Value(const Json& j, std::shared_ptr<R>& r, const std::string& path) {
        if (j.is_null()) {
            r.reset();
            return;
        }
        if (!r) r = std::make_shared<R>();
        Record(j, *r, path);
    }
    template <class T>
    void Element(const Json& j, T& out, const std::string& path) {
        if constexpr (IsRecordRef<T>::value) {
            if (j.is_null()) {
                out = nullptr;
                return;
            }
            out = std::make_shared<typename T::element_type>();
            Record(j, *out, path);
        } else {
            Value(j, out, path);
        }
    }
    template <class T>
    void Value(const Json& j, std::shared_ptr<std::vector<T>>& list, const std::string& path) {
        if (j.is_null()) {
            list.reset();
            return;
        }
        if (!j.is_array()) Fail(path, "an array or null", j);
        if (!list) list = NewList<T>();
        size_t i = 0;
        for (const Json& e : j) {
            T item{};
            Element(e, item, path + "[" + std::to_string(i++) + "]");
            list->push_back(std::move(item));
        }
    }
    template <class T>
    void Value(const Json& j, std::shared_ptr<OrderedSet<T>>& set, const std::string& path) {
        if (j.is_null()) {
            set.reset();
            return;
        }
        if (!j.is_array()) Fail(path, "an array or null", j);
        if (!set) set = NewSet<T>();
        size_t i = 0;
        for (const Json& e : j) {
            T item{};
            Value(e, item, path + "[" + std::to_string(i++) + "]");
            set->insert(item);
        }
    }
    template <class V>
    void Value(const Json& j, std::shared_ptr<OrderedDict<V>>& dict, const std::string& path) {
        if (j.is_null()) {
            dict.reset();
            return;
        }
        if (!j.is_object()) Fail(path, "an object or null", j);
        if (!dict) dict = NewDict<V>();
        for (auto it = j.begin(); it != j.end(); ++it) {
            V value{};
            Element(it.value(), value, path + "[\"" + it.key() + "\"]");
            dict->insert_or_assign(it.key(), std::move(value));
        }
    }
};

}  // namespace

std::string SaveJson::Write(const PlayerSave& save) {
    return WriteRecord(save);
}
std::string SaveJson::Write(const InventoryItem& item) {
    return WriteRecord(item);
}
std::string SaveJson::Write(const ExplorerSkillPlayerData& skill) {
    return WriteRecord(skill);
}
std::string SaveJson::Write(const BookSaveData& book) {
    return WriteRecord(book);
}
std::string SaveJson::Write(const PlayerMissionData& mission) {
    return WriteRecord(mission);
}

std::optional<std::string> SaveJson::Populate(std::string_view text, PlayerSave& save) {
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        return std::string("not valid JSON: ") + e.what();
    }
    try {
        Reader().Record(root, save, "");
    } catch (const LoadFault& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

std::string SaveJson::FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f) return "0.0";
    std::string text = FormatGeneral(value, 7);
    if (std::strtof(text.c_str(), nullptr) != value) text = FormatGeneral(value, 9);
    if (text.find_first_of(".E") == std::string::npos) text += ".0";
    return text;
}
