// Content file reading and the field reader of every content loader.
#include "engine/content_json.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

namespace engine {

namespace {

using nlohmann::json;

// A bound as a content author wrote it: 0.3, 3600, 1e+15.
std::string Number(double v) {
    char buf[32];
    // Ten significant digits hide the rounding noise of a double: 0.30000000000000004 is shown as
    // 0.3.
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

std::string Entries(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " entry" : " entries");
}

}  // namespace

std::string ReadContentJson(const std::string& file, nlohmann::json& out) {
    std::ifstream in(file);
    if (!in) return file + ": cannot be read";
    try {
        in >> out;
    } catch (const std::exception& e) {
        return file + ": not valid JSON: " + e.what();
    }
    return {};
}

// The reader keeps a reference to the object, so the JSON must outlive it.
ContentReader::ContentReader(const json& object, std::string where) : obj_(object), where_(std::move(where)) {
    if (!obj_.is_object()) Fail("", "expected an object");
}

void ContentReader::Fail(const std::string& field, const std::string& what) const {
    // With where_ "a.json, items[2]", field "cost" and "missing" this gives: a.json, items[2],
    // field "cost": missing. An empty field leaves that part out, for faults of the entry as a
    // whole.
    throw ContentError(where_ + (field.empty() ? "" : ", field \"" + field + "\"") + ": " + what);
}

std::string ContentReader::Entry(const char* key, std::size_t i) const {
    return where_ + ", " + key + "[" + std::to_string(i) + "]";
}

void ContentReader::Fields(std::initializer_list<const char*> keys) {
    // The keys count as known from here on, so the final check no longer reports one that the
    // loader lists but does not read.
    for (const char* k : keys) known_.insert(k);
    NoUnknownKeys();
}

const json* ContentReader::Find(const char* key) {
    // Asking for a key makes it known even when it is absent; this is how NoUnknownKeys learns
    // what the loader reads.
    known_.insert(key);
    auto it = obj_.find(key);
    return it == obj_.end() ? nullptr : &*it;
}

const json& ContentReader::Need(const char* key) {
    const json* v = Find(key);
    if (!v) Fail(key, "missing");
    return *v;
}

int ContentReader::Int(const char* key, int minimum, bool required, int fallback) {
    // The largest int as maximum tells IntIn that the caller set no upper end, which changes the
    // wording of the fault.
    return IntIn(key, minimum, std::numeric_limits<int>::max(), required, fallback);
}

int ContentReader::IntIn(const char* key, int minimum, int maximum, bool required, int fallback) {
    // Need throws for a missing key, so null can only mean an optional field that was left out.
    // The fallback is returned without a range check.
    const json* v = required ? &Need(key) : Find(key);
    if (!v) return fallback;
    // Goes by how the number is written: 3 passes, while 3.0 is parsed as floating point and is
    // refused.
    if (!v->is_number_integer()) Fail(key, "expected a whole number");
    // An unsigned value beyond the long long range reads as a negative one, out of range either way.
    const long long n = v->is_number_unsigned() && v->get<unsigned long long>() > 0x7fffffffffffffffULL
                            ? std::numeric_limits<long long>::max()
                            : v->get<long long>();
    // With a minimum of 1 and no upper end, 0 gives "must be at least 1", while 3000000000 goes on
    // to the next check and gets both bounds.
    if (n < minimum && maximum == std::numeric_limits<int>::max())
        Fail(key, "must be at least " + std::to_string(minimum));
    if (n < minimum || n > maximum)
        Fail(key, "must lie between " + std::to_string(minimum) + " and " + std::to_string(maximum));
    // The range check above makes this cast lossless.
    return static_cast<int>(n);
}

float ContentReader::Float(const char* key, float minimum, float maximum, bool required, float fallback) {
    // The range is checked in double precision first, so the narrowing only sees values within the
    // float bounds.
    return static_cast<float>(Double(key, minimum, maximum, required, fallback));
}

double ContentReader::Double(const char* key, double minimum, double maximum, bool required,
                             double fallback) {
    const json* v = required ? &Need(key) : Find(key);
    if (!v) return fallback;
    if (!v->is_number()) Fail(key, "expected a number");
    const double d = v->get<double>();
    // Written as a negation so that a NaN, for which both comparisons are false, is refused too.
    if (!(d >= minimum && d <= maximum)) {
        // A maximum at or above the largest float stands for no upper end, so only the minimum is
        // named.
        if (d < minimum && maximum >= std::numeric_limits<float>::max())
            Fail(key, "must be at least " + Number(minimum));
        Fail(key, "must lie between " + Number(minimum) + " and " + Number(maximum));
    }
    return d;
}

bool ContentReader::Bool(const char* key, bool fallback) {
    const json* v = Find(key);
    if (!v) return fallback;
    // The numbers 0 and 1 are not taken as truth values.
    if (!v->is_boolean()) Fail(key, "expected true or false");
    return v->get<bool>();
}

std::string ContentReader::String(const char* key, bool required, bool mayBeEmpty) {
    const json* v = required ? &Need(key) : Find(key);
    // A missing optional text comes back empty even when mayBeEmpty is false; that flag only
    // concerns a text that is present.
    if (!v) return {};
    if (!v->is_string()) Fail(key, mayBeEmpty ? "expected a text" : "expected a non-empty text");
    if (!mayBeEmpty && v->get_ref<const std::string&>().empty()) Fail(key, "expected a non-empty text");
    return v->get<std::string>();
}

std::vector<std::string> ContentReader::Strings(const char* key, std::size_t minimum, bool distinct) {
    const json& v = Array(key, minimum);
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_string() || v[i].get_ref<const std::string&>().empty())
            Fail(key, "entry " + std::to_string(i) + " must be a non-empty text");
        const auto& s = v[i].get_ref<const std::string&>();
        // Insertion reports false for a text already seen; without distinct the set stays empty
        // and repeats are kept.
        if (distinct && !seen.insert(s).second)
            Fail(key, "entry " + std::to_string(i) + " \"" + s + "\" is listed twice");
        out.push_back(s);
    }
    return out;
}

std::vector<double> ContentReader::Doubles(const char* key, std::size_t minimum, double lo, double hi) {
    const json& v = Array(key, minimum);
    std::vector<double> out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The type is tested first because get would throw the JSON library's own exception on a
        // text, not a ContentError naming the entry.
        if (!v[i].is_number() || !(v[i].get<double>() >= lo && v[i].get<double>() <= hi))
            Fail(key,
                 "entry " + std::to_string(i) + " must be a number from " + Number(lo) + " to " + Number(hi));
        out.push_back(v[i].get<double>());
    }
    return out;
}

const json& ContentReader::Array(const char* key, std::size_t minimum, bool required) {
    // Static because a reference to it is returned. An optional list that is absent yields this
    // empty one without being held to the minimum.
    static const json kEmpty = json::array();
    const json* v = required ? &Need(key) : Find(key);
    if (!v) return kEmpty;
    if (!v->is_array()) Fail(key, "expected a list");
    if (v->size() < minimum) Fail(key, "needs at least " + Entries(minimum));
    return *v;
}

void ContentReader::Each(const char* key, std::size_t minimum,
                         const std::function<void(ContentReader&, std::size_t)>& read, bool required) {
    const json& list = Array(key, minimum, required);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Every entry gets its own reader with its own set of known keys, so a key read in one
        // entry does not excuse it in the next.
        ContentReader entry(list[i], Entry(key, i));
        read(entry, i);
        // Runs after the callback, which therefore need not make this check itself.
        entry.NoUnknownKeys();
    }
}

void ContentReader::NoUnknownKeys() const {
    for (auto it = obj_.begin(); it != obj_.end(); ++it) {
        if (it.key().starts_with("_")) continue;  // comments
        // Only the first unknown key is reported, as Fail throws.
        if (!known_.contains(it.key())) Fail(it.key(), "unknown field");
    }
}

std::string LoadContentFile(const std::string& file, const std::function<void(ContentReader&)>& read) {
    json j;
    if (auto err = ReadContentJson(file, j); !err.empty()) return err;
    // Only content faults become a returned message; another exception thrown by read passes on to
    // the caller.
    try {
        ContentReader top(j, file);
        read(top);
        // Must follow read, since keys become known only as they are asked for.
        top.NoUnknownKeys();
    } catch (const ContentError& e) {
        return e.what();
    }
    return {};
}

}  // namespace engine
