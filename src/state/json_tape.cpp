// Parsing JSON text into the flat tape, through nlohmann's event parser.
#include "state/json_tape.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace {

using Json = nlohmann::json;

// Objects up to this many members find repeated names by comparing; larger ones by hashing.
constexpr std::size_t kSmallObject = 16;

}  // namespace

// Receives the parser's events and appends the values to the tape.
class JsonTape::Builder {
  public:
    // Turns JSON text into a flat array of nodes in one pass, with the characters of strings and
    // keys in one shared buffer. Parse drives the Builder through the parser's events: a scalar
    // adds one finished node, while a container's end is filled in when it closes. Readers then
    // move between siblings by jumping to a node's end, so a nested value is skipped in one step.
    // Values and their string views point into the tape, so they must not be used after another
    // Parse.
    explicit Builder(JsonTape& tape) : tape_(tape) {}

    // Set before a handler returns false, which stops the parser; Parse then returns it to its
    // caller.
    std::string fault;

    bool null() { return Leaf(Kind::Null); }
    bool boolean(bool v) {
        if (!Leaf(Kind::Boolean)) return false;
        tape_.nodes_.back().boolean = v;
        return true;
    }
    bool number_integer(Json::number_integer_t v) {
        if (!Leaf(Kind::Integer)) return false;
        tape_.nodes_.back().integer = v;
        return true;
    }
    bool number_unsigned(Json::number_unsigned_t v) {
        if (!Leaf(Kind::Unsigned)) return false;
        tape_.nodes_.back().unsignedInteger = v;
        return true;
    }
    bool number_float(Json::number_float_t v, const std::string&) {
        if (!Leaf(Kind::Float)) return false;
        tape_.nodes_.back().floating = v;
        return true;
    }
    bool string(std::string& v) { return Text(v); }
    bool binary(Json::binary_t&) {
        fault = "binary values are not JSON text";
        return false;
    }
    bool start_object(std::size_t) { return Open(Kind::Object); }
    bool key(std::string& v) { return Text(v); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Kind::Array); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        fault = e.what();
        return false;
    }

  private:
    bool Leaf(Kind kind) {
        // Node indexes and ends are 32-bit, so the count after this addition must still fit.
        if (tape_.nodes_.size() >= std::numeric_limits<uint32_t>::max()) {
            fault = "the text holds too many values";
            return false;
        }
        Node& n = tape_.nodes_.emplace_back();
        n.kind = kind;
        // Final for a scalar; for a container it is provisional until Close overwrites it.
        n.end = static_cast<uint32_t>(tape_.nodes_.size());
        return true;
    }
    bool Text(const std::string& v) {
        if (!Leaf(Kind::String)) return false;
        // The whole text is below 4 GiB (checked by Parse), so its strings are too.
        tape_.nodes_.back().text = {static_cast<uint32_t>(tape_.chars_.size()),
                                    static_cast<uint32_t>(v.size())};
        // Appended only after the span is recorded, since the span's offset is the buffer's size
        // before this text.
        tape_.chars_ += v;
        return true;
    }
    bool Open(Kind kind) {
        if (!Leaf(kind)) return false;
        // An index rather than a pointer, because nodes_ may reallocate while the container is
        // open.
        open_.push_back(static_cast<uint32_t>(tape_.nodes_.size() - 1));
        return true;
    }
    bool Close() {
        // For [1,[2]] the nodes are array, 1, array, 2, and both arrays get end 4.
        tape_.nodes_[open_.back()].end = static_cast<uint32_t>(tape_.nodes_.size());
        open_.pop_back();
        return true;
    }

    JsonTape& tape_;
    std::vector<uint32_t> open_;  // containers not closed yet, innermost last
};

std::optional<std::string> JsonTape::Parse(std::string_view text) {
    nodes_.clear();
    chars_.clear();
    if (text.size() >= std::numeric_limits<uint32_t>::max()) return std::string("the text is too long");
    chars_.reserve(text.size() / 2);
    Builder builder(*this);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const Json::exception& e) {
        builder.fault = e.what();
    }
    if (ok && !nodes_.empty()) return std::nullopt;
    // Drops the values read before the fault, so a failed Parse leaves an empty tape.
    nodes_.clear();
    chars_.clear();
    return builder.fault.empty() ? std::string("the text holds no value") : builder.fault;
}

JsonTape::Value JsonTape::Root() const {
    return {this, 0};
}

double JsonTape::Value::AsDouble() const {
    switch (kind()) {
        case Kind::Integer:
            return static_cast<double>(node().integer);
        case Kind::Unsigned:
            return static_cast<double>(node().unsignedInteger);
        case Kind::Float:
            return node().floating;
        default:
            return 0.0;
    }
}

std::string_view JsonTape::Value::AsString() const {
    // The span shares its storage with the number fields, so it is meaningful only for a String
    // node.
    const Span s = node().text;
    return std::string_view(tape_->chars_).substr(s.offset, s.length);
}

std::vector<JsonTape::Member> JsonTape::Value::Members() const {
    std::vector<Member> members;
    // k is a key and k + 1 its value; the value's end is the next key. In {"a":[1,2],"b":3} the
    // keys sit at 1 and 5, as the array at 2 ends at 5.
    for (uint32_t k = index_ + 1; k < node().end; k = tape_->nodes_[k + 1].end)
        members.emplace_back(Value(tape_, k).AsString(), Value(tape_, k + 1));
    // A repeated name keeps the place of its first appearance and takes the later value.
    std::vector<Member> unique;
    unique.reserve(members.size());
    if (members.size() <= kSmallObject) {
        for (const Member& m : members) {
            auto same = std::find_if(unique.begin(), unique.end(),
                                     [&](const Member& u) { return u.first == m.first; });
            if (same == unique.end())
                unique.push_back(m);
            else
                same->second = m.second;
        }
        return unique;
    }
    std::unordered_map<std::string_view, std::size_t> place;
    place.reserve(members.size());
    for (const Member& m : members) {
        // unique.size() is the position a new member is about to take; for a known name
        // try_emplace keeps the earlier position.
        auto [it, fresh] = place.try_emplace(m.first, unique.size());
        if (fresh)
            unique.push_back(m);
        else
            unique[it->second].second = m.second;
    }
    return unique;
}

std::optional<JsonTape::Value> JsonTape::Value::Find(std::string_view name) const {
    std::optional<Value> found;
    // Runs on after a match so that the last of several equal names wins, in agreement with
    // Members.
    for (uint32_t k = index_ + 1; k < node().end; k = tape_->nodes_[k + 1].end)
        if (Value(tape_, k).AsString() == name) found = Value(tape_, k + 1);
    return found;
}
