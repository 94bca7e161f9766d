// Taking a save record apart into a snapshot.
#include "state/save_snapshot.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>

#include "state/record_members.h"

// Flattens a record depth first. Members calls operator() for each member, the type of the value
// picks a Value overload, and nested records come back through Record. A list member holding 3 and
// 4 becomes Array, Integer 3, Integer 4, Close, with the member's name on the Array token alone.
class SaveSnapshotBuilder {
  public:
    explicit SaveSnapshotBuilder(SaveSnapshot& snapshot) : s_(snapshot) {}

    // Empties the snapshot and keeps its buffers.
    void Clear() {
        // Old tokens stay in the buffer and are overwritten. Count and text must be reset
        // together, since text tokens hold offsets into text_.
        s_.count_ = 0;
        s_.text_.clear();
    }

    template <class R>
    void Record(const R& record) {
        Push(Kind::Object);
        record_members::Members(const_cast<R&>(record), *this);  // the walk only reads
        Push(Kind::Close);
    }

    // Member names are literals, so their lengths are known here and never counted again.
    template <std::size_t N, class T>
    void operator()(const char (&name)[N], T& value) {
        // N counts the terminating zero: "Dust" has N = 5 and length 4.
        static_assert(N - 1 <= UINT16_MAX);
        name_ = name;
        nameLength_ = static_cast<std::uint16_t>(N - 1);
        Value(value);
    }

  private:
    using Kind = SaveSnapshot::Kind;
    using Token = SaveSnapshot::Token;

    SaveSnapshot& s_;
    const char* name_ = nullptr;  // of the member whose value comes next
    std::uint16_t nameLength_ = 0;

    // The token list grows by hand in large steps and is never cleared: a snapshot is thousands of
    // pushes. The first token after a member name carries it.
    Token& Push(Kind kind) {
        // Capacity goes 0, 1024, 3072, 7168. Growing replaces the array, so the reference returned
        // here is good only until the next Push.
        if (s_.count_ == s_.capacity_) Grow(s_.capacity_ * 2 + 1024);
        Token& t = s_.tokens_[s_.count_++];
        t.kind = kind;
        t.name = name_;
        t.nameLength = nameLength_;
        // Elements and Close must not inherit the name. nameLength_ keeps its old value, so a
        // token's nameLength counts only when its name is not null.
        name_ = nullptr;
        return t;
    }
    void Grow(std::size_t capacity) {
        if (capacity <= s_.capacity_) return;
        // The new tokens start uninitialised; only the first count_ hold values.
        auto grown = std::make_unique_for_overwrite<Token[]>(capacity);
        std::copy_n(s_.tokens_.get(), s_.count_, grown.get());
        s_.tokens_ = std::move(grown);
        s_.capacity_ = capacity;
    }
    // Stores an offset, not a pointer, because text_ may move as it grows. The offset is taken
    // before the append: with "Sword" already stored, "Axe" gets offset 5 and length 3.
    void PushText(Kind kind, std::string_view text) {
        Token& t = Push(kind);
        t.integer = static_cast<std::int64_t>(s_.text_.size());
        t.length = static_cast<std::uint32_t>(text.size());
        s_.text_.append(text);
    }

    void Value(int32_t v) { Push(Kind::Integer).integer = v; }
    void Value(int64_t v) { Push(Kind::Integer).integer = v; }
    void Value(bool v) { Push(Kind::Boolean).flag = v; }
    void Value(float v) { Push(Kind::Float).number = v; }
    // An absent text becomes Null, while an empty one stays a Text of length 0.
    void Value(const NullableString& v) {
        if (v)
            PushText(Kind::Text, *v);
        else
            Push(Kind::Null);
    }
    void Value(const std::string& v) { PushText(Kind::Text, v); }
    void Value(const engine::DateTime& v) {
        Token& t = Push(Kind::Date);
        t.integer = v.ticks;
        t.dateKind = static_cast<std::uint8_t>(v.kind);
    }
    void Value(const record_members::Image&) { Push(Kind::Null); }
    // Enums are stored by number, so renumbering the enumerators changes what existing saves mean.
    template <class E>
    requires std::is_enum_v<E>
    void Value(E v) { Push(Kind::Integer).integer = static_cast<int>(v); }
    // The list, set and dictionary overloads below are more specialised and win over this one. A
    // record reached by two references is written twice, and a cycle of references would never
    // end.
    template <class R>
    void Value(const std::shared_ptr<R>& r) {
        if (r)
            Record(*r);
        else
            Push(Kind::Null);
    }
    template <class T>
    void Value(const std::shared_ptr<std::vector<T>>& list) {
        if (list)
            Array(*list);
        else
            Push(Kind::Null);
    }
    template <class T>
    void Value(const std::shared_ptr<OrderedSet<T>>& set) {
        if (set)
            Array(*set);
        else
            Push(Kind::Null);
    }
    // Each Key is followed at once by its value, which may itself be a whole Object or Array.
    template <class V>
    void Value(const std::shared_ptr<OrderedDict<V>>& dict) {
        if (!dict) {
            Push(Kind::Null);
            return;
        }
        Push(Kind::Object);
        for (const auto& [key, value] : *dict) {
            PushText(Kind::Key, key);
            Value(value);
        }
        Push(Kind::Close);
    }
    // Null elements are written as Null, so the others keep their positions.
    template <class C>
    void Array(const C& items) {
        Push(Kind::Array);
        for (const auto& item : items) Value(item);
        Push(Kind::Close);
    }
};

namespace {

// The snapshot comes in by value: a moved one brings its buffers along, the default starts with
// none.
template <class R>
SaveSnapshot Take(const R& record, SaveSnapshot snapshot = SaveSnapshot()) {
    SaveSnapshotBuilder builder(snapshot);
    builder.Clear();
    builder.Record(record);
    return snapshot;
}

}  // namespace

// Moving the pointer does not reset the plain numbers, so they are exchanged for 0; otherwise
// `other` would claim tokens it no longer has.
SaveSnapshot::SaveSnapshot(SaveSnapshot&& other) noexcept
    : tokens_(std::move(other.tokens_)),
      count_(std::exchange(other.count_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      text_(std::move(other.text_)) {
    // A moved-from string has an unspecified value; clearing it makes size() report 0.
    other.text_.clear();
}

SaveSnapshot& SaveSnapshot::operator=(SaveSnapshot&& other) noexcept {
    // Without this test, a self-move would end by clearing its own text.
    if (this != &other) {
        tokens_ = std::move(other.tokens_);
        count_ = std::exchange(other.count_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        text_ = std::move(other.text_);
        other.text_.clear();
    }
    return *this;
}

SaveSnapshot SaveSnapshot::Of(const PlayerSave& save) {
    return Take(save);
}
SaveSnapshot SaveSnapshot::Of(const PlayerSave& save, SaveSnapshot reuse) {
    return Take(save, std::move(reuse));
}
SaveSnapshot SaveSnapshot::Of(const InventoryItem& item) {
    return Take(item);
}
SaveSnapshot SaveSnapshot::Of(const ExplorerSkillPlayerData& skill) {
    return Take(skill);
}
SaveSnapshot SaveSnapshot::Of(const BookSaveData& book) {
    return Take(book);
}
SaveSnapshot SaveSnapshot::Of(const PlayerMissionData& mission) {
    return Take(mission);
}
