// Writer and populating reader for the save record's JSON text.
#include "state/save_json.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <type_traits>

#include "state/json_tape.h"

namespace {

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
        const auto c = static_cast<unsigned char>(s[i]);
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

using JsonValue = JsonTape::Value;
using Kind = JsonTape::Kind;

const char* KindOf(const JsonValue& j) {
    switch (j.kind()) {
        case Kind::Null:
            return "null";
        case Kind::Object:
            return "an object";
        case Kind::Array:
            return "an array";
        case Kind::String:
            return "a string";
        case Kind::Boolean:
            return "a boolean";
        case Kind::Integer:
        case Kind::Unsigned:
            return "an integer";
        case Kind::Float:
            return "a number with a fraction";
    }
    return "an unexpected value";
}

[[noreturn]] void Fail(const std::string& path, const char* expected, const JsonValue& j) {
    throw LoadFault("member " + path + ": expected " + expected + ", found " + KindOf(j));
}

int64_t ReadInteger(const JsonValue& j, const std::string& path, int64_t lo, int64_t hi, const char* what) {
    if (j.kind() == Kind::Unsigned) {
        const uint64_t u = j.AsUnsigned();
        if (u > static_cast<uint64_t>(hi))
            throw LoadFault("member " + path + ": " + std::to_string(u) + " is out of range for " + what);
        return static_cast<int64_t>(u);
    }
    if (j.kind() != Kind::Integer) Fail(path, what, j);
    const int64_t v = j.AsInteger();
    if (v < lo || v > hi)
        throw LoadFault("member " + path + ": " + std::to_string(v) + " is out of range for " + what);
    return v;
}

class Reader {
  public:
    template <class R>
    void Record(const JsonValue& j, R& record, const std::string& path) {
        if (j.kind() != Kind::Object) Fail(path.empty() ? std::string("(top level)") : path, "an object", j);
        MemberReader mr{*this, j, path};
        Members(record, mr);
    }

  private:
    struct MemberReader {
        Reader& reader;
        const JsonValue& object;
        const std::string& path;

        template <class T>
        void operator()(const char* name, T& field) {
            const std::optional<JsonValue> member = object.Find(name);
            if (!member) return;
            reader.Value(*member, field, path.empty() ? std::string(name) : path + "." + name);
        }
    };

    void Value(const JsonValue& j, int32_t& v, const std::string& path) {
        v = static_cast<int32_t>(ReadInteger(j, path, INT32_MIN, INT32_MAX, "a 32-bit integer"));
    }
    void Value(const JsonValue& j, int64_t& v, const std::string& path) {
        v = ReadInteger(j, path, INT64_MIN, INT64_MAX, "a 64-bit integer");
    }
    void Value(const JsonValue& j, bool& v, const std::string& path) {
        if (j.kind() != Kind::Boolean) Fail(path, "true or false", j);
        v = j.AsBool();
    }
    void Value(const JsonValue& j, float& v, const std::string& path) {
        if (j.IsNumber()) {
            // Beyond the float range the value is an infinity, as a narrowing conversion gives.
            const double d = j.AsDouble();
            v = std::fabs(d) <= FLT_MAX ? static_cast<float>(d) : (d > 0 ? INFINITY : -INFINITY);
            return;
        }
        if (j.kind() == Kind::String) {
            const std::string_view s = j.AsString();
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
    void Value(const JsonValue& j, NullableString& v, const std::string& path) {
        if (j.kind() == Kind::Null)
            v.reset();
        else if (j.kind() == Kind::String)
            v = std::string(j.AsString());
        else
            Fail(path, "a string or null", j);
    }
    void Value(const JsonValue& j, std::string& v, const std::string& path) {
        if (j.kind() != Kind::String) Fail(path, "a string", j);
        v = std::string(j.AsString());
    }
    void Value(const JsonValue& j, engine::DateTime& v, const std::string& path) {
        if (j.kind() != Kind::String) Fail(path, "a date-time string", j);
        const std::string text(j.AsString());
        const auto parsed = engine::DateTime::ParseIso(text);
        if (!parsed) throw LoadFault("member " + path + ": \"" + text + "\" is not a date-time");
        v = *parsed;
    }
    void Value(const JsonValue&, Image&, const std::string&) {}
    template <class E>
    requires std::is_enum_v<E>
    void Value(const JsonValue& j, E& v, const std::string& path) {
        v = static_cast<E>(ReadInteger(j, path, INT32_MIN, INT32_MAX, "an enumeration value"));
    }
    template <class R>
    void Value(const JsonValue& j, std::shared_ptr<R>& r, const std::string& path) {
        if (j.kind() == Kind::Null) {
            r.reset();
            return;
        }
        if (!r) r = std::make_shared<R>();
        Record(j, *r, path);
    }
    template <class T>
    void Element(const JsonValue& j, T& out, const std::string& path) {
        if constexpr (IsRecordRef<T>::value) {
            if (j.kind() == Kind::Null) {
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
    void Value(const JsonValue& j, std::shared_ptr<std::vector<T>>& list, const std::string& path) {
        if (j.kind() == Kind::Null) {
            list.reset();
            return;
        }
        if (j.kind() != Kind::Array) Fail(path, "an array or null", j);
        if (!list) list = NewList<T>();
        size_t i = 0;
        j.ForEachElement([&](const JsonValue& e) {
            T item{};
            Element(e, item, path + "[" + std::to_string(i++) + "]");
            list->push_back(std::move(item));
        });
    }
    template <class T>
    void Value(const JsonValue& j, std::shared_ptr<OrderedSet<T>>& set, const std::string& path) {
        if (j.kind() == Kind::Null) {
            set.reset();
            return;
        }
        if (j.kind() != Kind::Array) Fail(path, "an array or null", j);
        if (!set) set = NewSet<T>();
        size_t i = 0;
        j.ForEachElement([&](const JsonValue& e) {
            T item{};
            Value(e, item, path + "[" + std::to_string(i++) + "]");
            set->insert(item);
        });
    }
    template <class V>
    void Value(const JsonValue& j, std::shared_ptr<OrderedDict<V>>& dict, const std::string& path) {
        if (j.kind() == Kind::Null) {
            dict.reset();
            return;
        }
        if (j.kind() != Kind::Object) Fail(path, "an object or null", j);
        if (!dict) dict = NewDict<V>();
        for (const auto& [key, member] : j.Members()) {
            const std::string name(key);
            V value{};
            Element(member, value, path + "[\"" + name + "\"]");
            dict->insert_or_assign(name, std::move(value));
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
    JsonTape tape;
    if (auto fault = tape.Parse(text)) return "not valid JSON: " + *fault;
    try {
        Reader().Record(tape.Root(), save, "");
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
