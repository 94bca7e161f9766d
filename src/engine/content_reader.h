// Reads the fields of one entry of a content file, with messages that name the entry and the field.
#pragma once

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>

namespace engine {

// A fault in one entry; its message already names the entry.
struct ContentEntryFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Checks one JSON object at construction, then hands out its fields by key. The constructor
// refuses a non-object or an unknown key, so the getters can look keys up without testing the
// shape again; the typed ones check the value before converting it. Faults go through Fail, which
// throws with where_ in front, while fallbacks are returned unchecked. The object is held by
// reference and must outlive the entry.
class ContentEntry {
  public:
    // Checks that `object` is an object whose keys are all among `known`.
    ContentEntry(const nlohmann::json& object, std::string where, std::initializer_list<const char*> known)
        : obj_(object), where_(std::move(where)) {
        if (!obj_.is_object()) Fail("expected an object");
        std::set<std::string> keys(known.begin(), known.end());
        // A misspelled optional key would otherwise count as absent and silently give its
        // fallback.
        for (auto it = obj_.begin(); it != obj_.end(); ++it)
            if (!keys.contains(it.key())) Fail("unknown key \"" + it.key() + "\"");
    }

    bool Has(const char* key) const { return obj_.contains(key); }
    const nlohmann::json& At(const char* key) const {
        if (!Has(key)) Fail("needs \"" + std::string(key) + "\"");
        return obj_.at(key);
    }

    int Int(const char* key, int minimum, int maximum, bool required = true, int fallback = 0) const {
        if (!Has(key)) {
            if (required) Fail("needs \"" + std::string(key) + "\"");
            return fallback;
        }
        const auto& v = obj_.at(key);
        // Compared as long long, so a value beyond int meets the limits before the narrowing cast.
        // 2.0 is refused, since JSON keeps it as a floating number.
        if (!v.is_number_integer() || v.get<long long>() < minimum || v.get<long long>() > maximum)
            Fail("\"" + std::string(key) + "\" must be a whole number from " + std::to_string(minimum) +
                 " to " + std::to_string(maximum));
        return static_cast<int>(v.get<long long>());
    }
    float Float(const char* key, float minimum, float maximum, bool required = true,
                float fallback = 0) const {
        if (!Has(key)) {
            if (required) Fail("needs \"" + std::string(key) + "\"");
            return fallback;
        }
        const auto& v = obj_.at(key);
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < minimum ||
            v.get<double>() > maximum)
            Fail("\"" + std::string(key) + "\" must be a number from " + std::to_string(minimum) + " to " +
                 std::to_string(maximum));
        return v.get<float>();
    }
    std::string String(const char* key, bool required = true) const {
        if (!Has(key)) {
            if (required) Fail("needs \"" + std::string(key) + "\"");
            return {};
        }
        const auto& v = obj_.at(key);
        // Only a required text has to hold something; an optional one may be present and empty,
        // which the caller cannot tell from an absent one.
        if (!v.is_string() || (required && v.get<std::string>().empty()))
            Fail("\"" + std::string(key) + "\" must be a non-empty text");
        return v.get<std::string>();
    }
    bool Bool(const char* key, bool fallback = false) const {
        if (!Has(key)) return fallback;
        if (!obj_.at(key).is_boolean()) Fail("\"" + std::string(key) + "\" must be true or false");
        return obj_.at(key).get<bool>();
    }
    // One of `names`, given by name; returns its index.
    int Enum(const char* key, std::initializer_list<const char*> names, bool required = true,
             int fallback = 0) const {
        if (!Has(key) && !required) return fallback;
        // String runs with its default here, so a key that is present must not be empty even where
        // Enum is optional.
        const std::string v = String(key);
        int i = 0;
        std::string all;
        for (const char* n : names) {
            if (v == n) return i;
            // i is both the index to return and the test for a comma: with names a, b, c, the text
            // c returns 2, and x leaves "a, b, c" for the message.
            all += (i++ ? ", " : "") + std::string(n);
        }
        Fail("\"" + std::string(key) + "\" must be one of " + all);
    }

    // No separator is added, so where_ has to end with its own.
    [[noreturn]] void Fail(const std::string& what) const { throw ContentEntryFault(where_ + what); }
    const std::string& where() const { return where_; }

  private:
    const nlohmann::json& obj_;
    std::string where_;
};

}  // namespace engine
