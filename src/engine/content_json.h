// Reading content files: the JSON text, and the reader that checks every field a loader takes
// with one form of fault message, "<file>, <entry>, field "<key>": <what is wrong>".
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// Empty on success; otherwise "<file>: cannot be read" or "<file>: not valid JSON: <where>".
std::string ReadContentJson(const std::string& file, nlohmann::json& out);

// A content fault; the message already names the file, the entry and the field.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the fields of one JSON object, naming the entry in every fault, and refuses keys that
// nothing reads (a misspelt key would otherwise silently keep its default). Keys starting with
// "_" are comments.
class ContentReader {
  public:
    ContentReader(const nlohmann::json& object, std::string where);

    [[noreturn]] void Fail(const std::string& field, const std::string& what) const;
    const std::string& where() const { return where_; }
    // "<where>, <key>[<i>]": the name of an entry of the list at key.
    std::string Entry(const char* key, std::size_t i) const;

    // Refuses at once any key but these: a misspelt key is then named itself, not as the field it
    // leaves missing.
    void Fields(std::initializer_list<const char*> keys);

    const nlohmann::json* Find(const char* key);
    const nlohmann::json& Need(const char* key);

    // A whole number of at least minimum (within the int range).
    int Int(const char* key, int minimum, bool required = true, int fallback = 0);
    // A whole number from minimum to maximum.
    int IntIn(const char* key, int minimum, int maximum, bool required = true, int fallback = 0);
    // A number from minimum to maximum (no upper end when maximum is the float's largest).
    float Float(const char* key, float minimum, float maximum, bool required = true, float fallback = 0);
    double Double(const char* key, double minimum, double maximum, bool required = true, double fallback = 0);
    bool Bool(const char* key, bool fallback);
    // A text; empty only where mayBeEmpty says so (a missing optional text is empty).
    std::string String(const char* key, bool required = true, bool mayBeEmpty = false);
    // A list of at least minimum non-empty texts; distinct refuses one listed twice.
    std::vector<std::string> Strings(const char* key, std::size_t minimum, bool distinct = false);
    // A list of at least minimum numbers from lo to hi.
    std::vector<double> Doubles(const char* key, std::size_t minimum, double lo, double hi);
    const nlohmann::json& Array(const char* key, std::size_t minimum, bool required = true);

    // One of names, as the index of the enumerator.
    template <class E>
    E Enum(const char* key, std::initializer_list<const char*> names) {
        const std::string s = String(key);
        int i = 0;
        for (const char* n : names) {
            if (s == n) return static_cast<E>(i);
            ++i;
        }
        std::string all;
        for (const char* n : names) all += (all.empty() ? "" : ", ") + std::string(n);
        Fail(key, "unknown value \"" + s + "\" (expected one of " + all + ")");
    }

    // Reads each entry of the list at key (at least minimum of them) with read(entry, index), then
    // refuses the keys of the entry that read did not take.
    void Each(const char* key, std::size_t minimum,
              const std::function<void(ContentReader& entry, std::size_t index)>& read, bool required = true);

    // Call after reading every field.
    void NoUnknownKeys() const;

  private:
    const nlohmann::json& obj_;
    std::string where_;
    std::set<std::string> known_;
};

// Reads the content file, whose top is an object, with read; then refuses the top-level keys read
// did not take. Empty on success, otherwise the first fault. read fills local values that the
// loader takes only on success, so that a refused file changes nothing.
std::string LoadContentFile(const std::string& file, const std::function<void(ContentReader& top)>& read);

}  // namespace engine
