// host/json_tree.h — JSON text read once into one block of memory, to be read through.
//
// A scene file is read, checked, built from and dropped. Held as Values it would be hundreds of
// thousands of separate allocations spread over the heap, and every walk over a large scene
// would wait on memory. A JsonTree keeps every value in one array, in the order of the text (an
// array or object is followed by everything inside it), and its strings as spans of the text
// itself, so a walk reads memory front to back and dropping the tree is a handful of frees.
//
// JsonTree::parse reads exactly what Value::parse_json reads and refuses the same text with the
// same lines (Value::parse_json is this reader followed by to_value()). A Ref is a read-only
// handle on one value: valid while its tree lives (moving the tree keeps it valid), and a
// default or "not found" Ref tests false. Typed reads throw Failure{BadValue} as Value's do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/value.h"

namespace host {

class JsonTree {
    enum class Kind : std::uint8_t { Null, Bool, Int, Number, String, Array, Object };
    struct Span {
        std::uint32_t first, length;  // a string: its bytes in the tree's text
    };
    struct List {
        std::uint32_t count, below;  // an array or object: its items, and all the nodes inside it
    };
    struct Node {
        union {
            bool flag;
            std::int64_t integer;
            double number;
            Span span;
            List list;
        };
        std::uint32_t key_first;       // a member: its name in the tree's text
        std::uint32_t key_length : 27;
        std::uint32_t string_escaped : 1;  // the string, spelled out, is in the tree's escaped text
        std::uint32_t key_escaped : 1;
        std::uint32_t kind : 3;
    };
    struct Text {
        std::string read;     // the JSON text
        std::string escaped;  // strings and names that held escapes, spelled out
    };

public:
    class Ref {
    public:
        Ref() = default;
        explicit operator bool() const { return node_ != nullptr; }

        bool is_null() const { return kind() == Kind::Null; }
        bool is_bool() const { return kind() == Kind::Bool; }
        bool is_int() const { return kind() == Kind::Int; }
        bool is_number() const { return is_int() || kind() == Kind::Number; }
        bool is_string() const { return kind() == Kind::String; }
        bool is_array() const { return kind() == Kind::Array; }
        bool is_object() const { return kind() == Kind::Object; }

        bool as_bool() const;
        std::int64_t as_int() const;
        double as_number() const;
        std::string_view as_string() const;

        // The elements of an array or the members of an object, in order; nothing for others.
        class Iterator {
        public:
            Ref operator*() const { return Ref(node_, text_); }
            Iterator& operator++() {
                node_ += 1 + (Kind(node_->kind) == Kind::Array || Kind(node_->kind) == Kind::Object ? node_->list.below : 0);
                return *this;
            }
            bool operator!=(const Iterator& other) const { return node_ != other.node_; }

        private:
            friend class Ref;
            Iterator(const Node* node, const Text* text) : node_(node), text_(text) {}
            const Node* node_;
            const Text* text_;
        };
        Iterator begin() const { return Iterator(node_ + 1, text_); }
        Iterator end() const { return Iterator(node_ + 1 + (has_items() ? node_->list.below : 0), text_); }
        std::size_t size() const { return has_items() ? node_->list.count : 0; }

        // Object member, or a false Ref when absent (or when this is not an object).
        Ref find(std::string_view key) const;
        // The name this value has in the object holding it ("" in an array or at the top).
        std::string_view key() const;

        std::string type_name() const;
        Value to_value() const;

    private:
        friend class JsonTree;
        Ref(const Node* node, const Text* text) : node_(node), text_(text) {}
        Kind kind() const { return node_ ? Kind(node_->kind) : Kind::Null; }
        bool has_items() const { return is_array() || is_object(); }

        const Node* node_ = nullptr;
        const Text* text_ = nullptr;
    };

    JsonTree();  // a tree holding null
    JsonTree(JsonTree&&) noexcept = default;
    JsonTree& operator=(JsonTree&&) noexcept = default;

    // Throws Failure{BadData} as Value::parse_json does; text of 4 GiB or more is refused too.
    static JsonTree parse(std::string text, const std::string& source = "");
    // The same values as a tree (an instance's description, made from a live object).
    static JsonTree of(const Value& value);

    Ref root() const { return Ref(nodes_.data(), text_.get()); }

private:
    friend class JsonReader;
    friend class ValueWriter;
    std::unique_ptr<Text> text_;
    std::vector<Node> nodes_;
};

}  // namespace host
