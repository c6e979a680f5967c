/*
 * Reads typed values out of a flat array of nodes, and builds such an array from a Value. A Ref
 * pairs a node with the tree's text, and a string or name is looked up there by offset, in one of
 * two buffers picked by a flag on the node. ValueWriter goes the other way: it appends each value
 * before its contents, then goes back to record how many nodes lie inside. Iteration depends on
 * that number to step over nested values.
 */
#include "host/json_tree.h"

#include "host/failure.h"

namespace host {

static_assert(sizeof(JsonTree::Ref) == 2 * sizeof(void*));

namespace {
[[noreturn]] void wrong_type(const JsonTree::Ref& v, const char* wanted) {
    throw Failure(FailureKind::BadValue, std::string("expected ") + wanted + ", found " + v.type_name());
}
}  // namespace

// Even an empty tree has one node, so root() always has something to point at. The text sits
// behind a pointer so its address stays the same when the tree is moved.
JsonTree::JsonTree() : text_(std::make_unique<Text>()), nodes_(1) {
    static_assert(sizeof(Node) == 16, "a node is two words: the tree is read from memory, front to back");
    nodes_[0].integer = 0;
    nodes_[0].key_first = 0;
    nodes_[0].key_length = 0;
    nodes_[0].string_escaped = nodes_[0].key_escaped = 0;
    nodes_[0].kind = unsigned(Kind::Null);
}

bool JsonTree::Ref::as_bool() const {
    if (!is_bool()) wrong_type(*this, "a boolean");
    return node_->flag;
}
std::int64_t JsonTree::Ref::as_int() const {
    if (is_int()) return node_->integer;
    // The fraction is dropped, towards zero: 2.9 reads as 2 and -2.9 as -2.
    if (kind() == Kind::Number) return static_cast<std::int64_t>(node_->number);
    wrong_type(*this, "an integer");
}
double JsonTree::Ref::as_number() const {
    if (is_int()) return static_cast<double>(node_->integer);
    if (kind() == Kind::Number) return node_->number;
    wrong_type(*this, "a number");
}
// The view points into the tree's text without copying, so it must not outlive the tree.
std::string_view JsonTree::Ref::as_string() const {
    if (!is_string()) wrong_type(*this, "a string");
    const std::string& chars = node_->string_escaped ? text_->escaped : text_->read;
    return std::string_view(chars.data() + node_->span.first, node_->span.length);
}

std::string_view JsonTree::Ref::key() const {
    if (!node_) return {};
    const std::string& chars = node_->key_escaped ? text_->escaped : text_->read;
    return std::string_view(chars.data() + node_->key_first, node_->key_length);
}

// A linear scan of the direct members, skipping what is nested in them; when a name occurs twice
// the first one wins.
JsonTree::Ref JsonTree::Ref::find(std::string_view key) const {
    if (!is_object()) return {};
    for (Ref member : *this)
        if (member.key() == key) return member;
    return {};
}

std::string JsonTree::Ref::type_name() const {
    switch (kind()) {
        case Kind::Null: return "null";
        case Kind::Bool: return "boolean";
        case Kind::Int: return "integer";
        case Kind::Number: return "number";
        case Kind::String: return "string";
        case Kind::Array: return "array";
        case Kind::Object: break;
    }
    return "object";
}

// Copies everything, recursing once per level of nesting. Members are appended in order, with no
// check for repeated names.
Value JsonTree::Ref::to_value() const {
    switch (kind()) {
        case Kind::Null: return Value();
        case Kind::Bool: return Value(node_->flag);
        case Kind::Int: return Value(node_->integer);
        case Kind::Number: return Value(node_->number);
        case Kind::String: return Value(std::string(as_string()));
        case Kind::Array: {
            Value::Array items;
            items.reserve(size());
            for (Ref item : *this) items.push_back(item.to_value());
            return Value(std::move(items));
        }
        case Kind::Object: break;
    }
    Value::Object members;
    members.reserve(size());
    for (Ref member : *this) members.emplace_back(std::string(member.key()), member.to_value());
    return Value(std::move(members));
}

// Lays a Value out as a tree, its strings and names one after another in the tree's text.
class ValueWriter {
public:
    // Drops the null node the constructor left, so that the first value written lands at index 0,
    // where root() looks.
    explicit ValueWriter(JsonTree& tree) : tree_(tree) { tree_.nodes_.clear(); }

    void write(const Value& v, std::string_view key) {
        // The position is kept as an index because writing nested items grows the array and may
        // move it; the reference n is good only until the next node is added.
        const std::size_t at = tree_.nodes_.size();
        JsonTree::Node& n = tree_.nodes_.emplace_back();
        n.integer = 0;
        n.string_escaped = n.key_escaped = 0;
        // The length field has 27 bits, so a name of 134,217,728 bytes or more is refused rather
        // than cut short.
        const JsonTree::Span name = chars(key, 1u << 27);
        n.key_first = name.first;
        n.key_length = name.length;
        if (v.is_null()) return kind(at, JsonTree::Kind::Null);
        if (v.is_bool()) return tree_.nodes_[at].flag = v.as_bool(), kind(at, JsonTree::Kind::Bool);
        if (v.is_int()) return tree_.nodes_[at].integer = v.as_int(), kind(at, JsonTree::Kind::Int);
        if (v.is_number()) return tree_.nodes_[at].number = v.as_number(), kind(at, JsonTree::Kind::Number);
        if (v.is_string()) return tree_.nodes_[at].span = chars(v.as_string(), 0xFFFFFFFFu), kind(at, JsonTree::Kind::String);
        std::uint32_t count = 0;
        if (v.is_array()) {
            for (const Value& item : v.as_array()) write(item, {}), ++count;
            kind(at, JsonTree::Kind::Array);
        } else {
            for (const auto& [name, item] : v.as_object()) write(item, name), ++count;
            kind(at, JsonTree::Kind::Object);
        }
        // Known only once the contents are written. For {"a": [1, 2], "b": 3} the nodes are
        // object, array, 1, 2, 3: the array gets {2, 2} and the object {2, 4}, so stepping on from
        // "a" moves 1 + 2 nodes, to "b".
        tree_.nodes_[at].list = {count, std::uint32_t(tree_.nodes_.size() - at - 1)};
    }

private:
    void kind(std::size_t at, JsonTree::Kind k) { tree_.nodes_[at].kind = unsigned(k); }

    JsonTree::Span chars(std::string_view s, std::size_t limit) {
        std::string& text = tree_.text_->read;
        // Offsets and lengths are 32-bit, so the whole text has to stay below that range, not just
        // this string.
        if (s.size() >= limit || text.size() + s.size() >= 0xFFFFFFFFu)
            throw Failure(FailureKind::BadData, "a description too large to copy");
        const JsonTree::Span span{std::uint32_t(text.size()), std::uint32_t(s.size())};
        text.append(s);
        return span;
    }

    JsonTree& tree_;
};

JsonTree JsonTree::of(const Value& value) {
    JsonTree tree;
    ValueWriter(tree).write(value, {});
    return tree;
}

}  // namespace host
