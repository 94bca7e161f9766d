// Writer and populating reader for the save record's JSON text.
#include "state/save_json.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <type_traits>

#include "state/json_tape.h"
#include "state/record_members.h"
#include "state/save_snapshot.h"

namespace {

using record_members::Image;
using record_members::Members;

// Converts the save record to JSON text and back. Each Write overload goes through a SaveSnapshot,
// whose flat list of tokens WriteText turns into indented text, using a stack of open levels to
// place commas and brackets. For reading, Populate parses the text into a tape, and Reader walks
// the record beside it: Members supplies each field with its name, and the field's type picks the
// Value overload. A mismatch throws LoadFault with the member's path, which Populate returns as a
// message. FormatFloat and the float overload must agree on the spelling of NaN and the
// infinities.
template <class T>
struct IsRecordRef : std::false_type {};
template <class T>
struct IsRecordRef<std::shared_ptr<T>> : std::true_type {};

// ---- writing -------------------------------------------------------------------------------

void AppendHex4(std::string& out, unsigned v) {
    static constexpr char kHex[] = "0123456789abcdef";
    const char escape[6] = {
        '\\', 'u', kHex[(v >> 12) & 0xF], kHex[(v >> 8) & 0xF], kHex[(v >> 4) & 0xF], kHex[v & 0xF]};
    out.append(escape, sizeof escape);
}

// Escapes as the reference writer does: quote, backslash, control characters, and the
// separators U+0085, U+2028, U+2029; everything else is written as it stands, a run at a time.
void AppendQuoted(std::string& out, std::string_view s) {
    out.push_back('"');
    size_t run = 0;  // first character not yet written
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        // C2 and E2 are the lead bytes of the three escaped separators in UTF-8 (C2 85, E2 80 A8,
        // E2 80 A9), so they need a closer look. Other bytes from 0x20 up stay in the current run.
        if (c >= 0x20 && c != '"' && c != '\\' && c != 0xC2 && c != 0xE2) continue;
        std::string_view escape;
        unsigned hex = 0;
        size_t length = 1;
        switch (c) {
            case '"':
                escape = "\\\"";
                break;
            case '\\':
                escape = "\\\\";
                break;
            case '\n':
                escape = "\\n";
                break;
            case '\r':
                escape = "\\r";
                break;
            case '\t':
                escape = "\\t";
                break;
            case '\b':
                escape = "\\b";
                break;
            case '\f':
                escape = "\\f";
                break;
            default:
                if (c < 0x20) {
                    hex = c;
                } else if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x85) {
                    hex = 0x85;
                    length = 2;
                } else if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
                           (static_cast<unsigned char>(s[i + 2]) == 0xA8 ||
                            static_cast<unsigned char>(s[i + 2]) == 0xA9)) {
                    hex = static_cast<unsigned char>(s[i + 2]) == 0xA8 ? 0x2028 : 0x2029;
                    length = 3;
                } else {
                    // Continues the for loop with run unchanged, so the character is copied later
                    // with the text around it.
                    continue;  // another character of two or three bytes
                }
        }
        out.append(s.data() + run, i - run);
        if (escape.empty())
            AppendHex4(out, hex);
        else
            out.append(escape);
        // Skips the rest of a separator; the loop's own ++i steps over its last byte. For E2 80 A8
        // at index 4, i becomes 6 and the next run starts at 7.
        i += length - 1;
        run = i + 1;
    }
    out.append(s.data() + run, s.size() - run);
    out.push_back('"');
}

template <class Integer>
void AppendInteger(std::string& out, Integer v) {
    // A 64-bit integer needs at most 20 characters with its sign, so to_chars cannot run out of
    // room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    out.append(digits, static_cast<size_t>(end - digits));
}

// Digits of |value| to `precision` significant digits in the platform's general format.
std::string FormatGeneral(double value, int precision) {
    char buf[64];
    // Rounding happens before the exponent is read, so a carry is already in it: at precision 7,
    // 9999999.6 prints as 1.000000e+07 and not as seven nines with exponent 6.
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
    // Fixed notation serves exponents from -4 to precision - 1. At precision 7, 10000000 gives
    // 1E+07 and 0.00001 gives 1E-05, while 0.0001 is written out.
    if (exponent >= precision || exponent < -4) {
        out.push_back(digits[0]);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+',
                      exponent < 0 ? -exponent : exponent);
        out += exp;
    } else if (exponent < 0) {
        // The first digit stands -exponent places after the point: 0.00125 has the digits 125 and
        // exponent -3, so two zeros come first.
        out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        // For 1234.5 the digits are 12345 and the exponent is 3, so the point goes after four
        // digits. For 100 the trailing zeros were stripped, and the single digit 1 gets two of
        // them back.
        const size_t intDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits + std::string(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    }
    return out;
}

// The text of a snapshot: a record or dictionary is "{", its members one a line, "}"; a list or
// set the same with brackets; nothing inside gives "{}" or "[]".
std::string WriteText(const SaveSnapshot& snapshot) {
    using Kind = SaveSnapshot::Kind;
    // One open bracket: array chooses the closing character and whether unnamed values start a
    // line, and first stays true until something is written inside, which decides the comma.
    struct Level {
        bool array;
        bool first;
    };
    std::string text;
    text.reserve(snapshot.tokens().size() * 24 + snapshot.size().text);
    std::vector<Level> levels;
    levels.reserve(8);
    // ",", a line end and the indent of any depth the file reaches, appended as one piece.
    static const std::string kBreak = ",\n" + std::string(64, ' ');
    const auto lineEnd = [&](bool comma) {
        const size_t indent = levels.size() * 2;
        // kBreak is 66 characters long, enough for 32 levels. At depth 2 a comma break takes its
        // first 6 characters; without the comma it starts one further on and takes 5. Deeper
        // levels are built piece by piece with the same result.
        if (indent + 2 <= kBreak.size()) {
            text.append(kBreak, comma ? 0 : 1, indent + (comma ? 2 : 1));
        } else {
            text += comma ? ",\n" : "\n";
            text.append(indent, ' ');
        }
    };
    const auto newLine = [&] {
        Level& level = levels.back();
        lineEnd(!level.first);
        level.first = false;
    };
    for (const SaveSnapshot::Token& t : snapshot.tokens()) {
        // A dictionary key comes as its own token and its value as the next one. That value has no
        // name and its level is no array, so it continues on the key's line.
        if (t.kind == Kind::Key) {
            newLine();
            AppendQuoted(text, snapshot.TextOf(t));
            text += ": ";
            continue;
        }
        if (t.kind == Kind::Close) {
            const Level level = levels.back();
            // Popped before the line break so that the bracket lines up with its parent's indent.
            // With nothing written inside there is no break, which gives "{}" or "[]".
            levels.pop_back();
            if (!level.first) lineEnd(false);
            text += level.array ? ']' : '}';
            continue;
        }
        // Member names go out unescaped, unlike dictionary keys, so they must not contain
        // characters that JSON needs escaped.
        if (t.name) {
            newLine();
            text += '"';
            text.append(t.name, t.nameLength);
            text += "\": ";
        } else if (!levels.empty() && levels.back().array) {
            newLine();
        }
        switch (t.kind) {
            case Kind::Object:
            case Kind::Array:
                text += t.kind == Kind::Array ? '[' : '{';
                levels.push_back({t.kind == Kind::Array, true});
                break;
            case Kind::Integer:
                AppendInteger(text, t.integer);
                break;
            case Kind::Boolean:
                text += t.flag ? "true" : "false";
                break;
            case Kind::Float: {
                const std::string f = SaveJson::FormatFloat(t.number);
                // JSON has no number for NaN or the infinities, so they are written as strings,
                // which the float reader accepts.
                if (std::isfinite(t.number))
                    text += f;
                else
                    AppendQuoted(text, f);
                break;
            }
            case Kind::Text:
                AppendQuoted(text, snapshot.TextOf(t));
                break;
            case Kind::Date:
                AppendQuoted(text, engine::DateTime{t.integer, static_cast<engine::DateTimeKind>(t.dateKind),
                                                    static_cast<std::int32_t>(t.length)}
                                       .ToIsoString());
                break;
            case Kind::Null:
            default:
                text += "null";
                break;
        }
    }
    return text;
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
        // Compared as unsigned, because a value above INT64_MAX would turn negative if it were
        // cast first and could then slip under the limit.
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

// Fills an existing record rather than building one. A member absent from the text leaves its
// field as it was, while null clears the fields that can be empty. The path grows on the way down,
// as in "a.b[3].c", so that a fault names the exact place.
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
            // The lookup goes from the record's names to the text, so members in the text that the
            // record does not know are passed over without a fault.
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
            // Converting a double outside the float range is undefined in C++, so the range is
            // tested before the cast: 1e39 becomes Infinity.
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
    // Accepts whatever the text holds for an Image member and leaves the field alone.
    void Value(const JsonValue&, Image&, const std::string&) {}
    template <class E>
    requires std::is_enum_v<E>
    void Value(const JsonValue& j, E& v, const std::string& path) {
        v = static_cast<E>(ReadInteger(j, path, INT32_MIN, INT32_MAX, "an enumeration value"));
    }
    // Serves single records; the list, set and dictionary overloads below are more specialised and
    // win for their types.
    template <class R>
    void Value(const JsonValue& j, std::shared_ptr<R>& r, const std::string& path) {
        if (j.kind() == Kind::Null) {
            r.reset();
            return;
        }
        // A record already there is filled in place, so values the text does not mention survive,
        // and so do other pointers to it.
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
            // An element starts from a new record, unlike a member, which may already have one to
            // fill.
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
            // Appended after whatever the list already held; the text does not replace existing
            // items.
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
            // A key already in the dictionary, or repeated in the text, ends with the value read
            // last.
            dict->insert_or_assign(name, std::move(value));
        }
    }
};

}  // namespace

std::string SaveJson::Write(const SaveSnapshot& snapshot) {
    return WriteText(snapshot);
}
std::string SaveJson::Write(const PlayerSave& save) {
    return WriteText(SaveSnapshot::Of(save));
}
std::string SaveJson::Write(const InventoryItem& item) {
    return WriteText(SaveSnapshot::Of(item));
}
std::string SaveJson::Write(const ExplorerSkillPlayerData& skill) {
    return WriteText(SaveSnapshot::Of(skill));
}
std::string SaveJson::Write(const BookSaveData& book) {
    return WriteText(SaveSnapshot::Of(book));
}
std::string SaveJson::Write(const PlayerMissionData& mission) {
    return WriteText(SaveSnapshot::Of(mission));
}

// Returns nothing on success. After a fault the record keeps the members read before it, so the
// caller should discard it, as ReadSave does. Only LoadFault is caught here; other exceptions pass
// through.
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
    // Seven digits give the shorter text when they read back as the same float; nine are enough
    // for any float. 0.1 stays "0.1", but 16777216 would become 1.677722E+07, which reads as
    // 16777220, so it is formatted again as 16777216.
    if (std::strtof(text.c_str(), nullptr) != value) text = FormatGeneral(value, 9);
    // Marks a whole number as a float: 100 becomes "100.0". Text with an exponent is left as it
    // is.
    if (text.find_first_of(".E") == std::string::npos) text += ".0";
    return text;
}
