// host/value.h — a small JSON-shaped value.
//
// Scene files, field tables and the automation protocol all move data as Values: null, bool,
// integer, number, string, array or object (an ordered list of key/value pairs). Keeping this
// type our own keeps the JSON library out of every header that the game includes. Conversion
// to and from JSON text lives in value_json.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace host {

// Far deeper than any scene (an object and its children take two levels), and shallow enough
// that nothing walking a tree recursively can run out of stack.
constexpr int kMaxJsonDepth = 256;

class Value {
public:
    using Array = std::vector<Value>;
    using Object = std::vector<std::pair<std::string, Value>>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(int i) : data_(static_cast<std::int64_t>(i)) {}
    Value(std::int64_t i) : data_(i) {}
    Value(double d) : data_(d) {}
    Value(float f) : data_(static_cast<double>(f)) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(Array a) : data_(std::move(a)) {}
    Value(Object o) : data_(std::move(o)) {}

    bool is_null() const { return std::holds_alternative<std::monostate>(data_); }
    bool is_bool() const { return std::holds_alternative<bool>(data_); }
    bool is_int() const { return std::holds_alternative<std::int64_t>(data_); }
    bool is_number() const { return is_int() || std::holds_alternative<double>(data_); }
    bool is_string() const { return std::holds_alternative<std::string>(data_); }
    bool is_array() const { return std::holds_alternative<Array>(data_); }
    bool is_object() const { return std::holds_alternative<Object>(data_); }

    // Typed reads throw host::Failure (kind BadValue) when the value has another type.
    bool as_bool() const;
    std::int64_t as_int() const;
    double as_number() const;
    const std::string& as_string() const;
    const Array& as_array() const;
    const Object& as_object() const;

    // Object member, or nullptr when absent (or when this is not an object).
    const Value* find(std::string_view key) const;
    void set(const std::string& key, Value v);

    std::string type_name() const;

    // JSON text (compact, UTF-8). Parsing throws host::Failure (kind BadData) on bad text,
    // saying where (the source, when given, then line and column): text that is not one JSON
    // value in UTF-8, or that nests arrays and objects deeper than kMaxJsonDepth.
    std::string to_json() const;
    static Value parse_json(const std::string& text, const std::string& source = "");

    bool operator==(const Value& other) const { return data_ == other.data_; }

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> data_;
};

}  // namespace host
