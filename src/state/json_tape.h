// A parsed JSON text kept as one flat array of values in document order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Objects and arrays record where their contents end, so walking and freeing the values never
// recurses, parsing takes time in proportion to the text and a hostile text costs memory in
// proportion to its length. Objects keep their members in the order of the text.
class JsonTape {
  public:
    enum class Kind : uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

  private:
    struct Span {
        uint32_t offset;
        uint32_t length;
    };
    struct Node {
        Kind kind = Kind::Null;
        uint32_t end = 0;  // index past this value and everything in it
        union {
            bool boolean;
            int64_t integer;
            uint64_t unsignedInteger;
            double floating;
            Span text;
        };
    };

  public:
    class Value;
    using Member = std::pair<std::string_view, Value>;

    // Parses the whole text; nothing but white space may follow the value. Returns the fault.
    std::optional<std::string> Parse(std::string_view text);

    // The parsed value; only after a successful Parse.
    Value Root() const;

    class Value {
      public:
        Kind kind() const { return node().kind; }
        bool IsNumber() const {
            return kind() == Kind::Integer || kind() == Kind::Unsigned || kind() == Kind::Float;
        }
        bool AsBool() const { return node().boolean; }
        int64_t AsInteger() const { return node().integer; }
        uint64_t AsUnsigned() const { return node().unsignedInteger; }
        // Any number as a double.
        double AsDouble() const;
        std::string_view AsString() const;

        // Elements of an array in order.
        template <class F>
        void ForEachElement(F&& f) const {
            for (uint32_t i = index_ + 1; i < node().end; i = tape_->nodes_[i].end) f(Value(tape_, i));
        }
        // Members of an object in the order of their first appearance; a name given twice has
        // the later value, as a JSON object holds one value per name.
        std::vector<Member> Members() const;
        // The member of that name (the last one when it appears twice), or nothing.
        std::optional<Value> Find(std::string_view name) const;

      private:
        friend class JsonTape;
        Value(const JsonTape* tape, uint32_t index) : tape_(tape), index_(index) {}
        const Node& node() const { return tape_->nodes_[index_]; }
        const JsonTape* tape_;
        uint32_t index_;
    };

  private:
    class Builder;

    std::vector<Node> nodes_;  // an object holds key (String) and value pairs
    std::string chars_;        // the texts of strings and keys, one after another
};
