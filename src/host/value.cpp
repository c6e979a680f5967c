/*
 * Gives checked access to a value that holds one of several types. The as_ accessors throw
 * BadValue on a type they cannot give, while find answers nullptr, so an optional key can be
 * tested before it is read.
 */
#include "host/value.h"

#include "host/failure.h"

namespace host {

namespace {
// Being noreturn lets the numeric accessors end on this call without a return statement.
[[noreturn]] void wrong_type(const Value& v, const char* wanted) {
    throw Failure(FailureKind::BadValue, std::string("expected ") + wanted + ", found " + v.type_name());
}

}  // namespace

bool Value::as_bool() const {
    if (!is_bool()) wrong_type(*this, "a boolean");
    return std::get<bool>(data_);
}
std::int64_t Value::as_int() const {
    if (is_int()) return std::get<std::int64_t>(data_);
    // The fraction is dropped toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (std::holds_alternative<double>(data_)) return static_cast<std::int64_t>(std::get<double>(data_));
    wrong_type(*this, "an integer");
}
double Value::as_number() const {
    if (is_int()) return static_cast<double>(std::get<std::int64_t>(data_));
    if (std::holds_alternative<double>(data_)) return std::get<double>(data_);
    wrong_type(*this, "a number");
}
const std::string& Value::as_string() const {
    if (!is_string()) wrong_type(*this, "a string");
    return std::get<std::string>(data_);
}
const Value::Array& Value::as_array() const {
    if (!is_array()) wrong_type(*this, "an array");
    return std::get<Array>(data_);
}
const Value::Object& Value::as_object() const {
    if (!is_object()) wrong_type(*this, "an object");
    return std::get<Object>(data_);
}

// The result points into this value, so it must not outlive it.
const Value* Value::find(std::string_view key) const {
    if (!is_object()) return nullptr;
    for (const auto& [k, v] : std::get<Object>(data_))
        if (k == key) return &v;
    return nullptr;
}

void Value::set(const std::string& key, Value v) {
    // Anything that is not an object is replaced by an empty one, losing what it held. An existing
    // key keeps its place and a new one goes last.
    if (!is_object()) data_ = Object{};
    auto& o = std::get<Object>(data_);
    for (auto& [k, existing] : o)
        if (k == key) {
            existing = std::move(v);
            return;
        }
    o.emplace_back(key, std::move(v));
}

std::string Value::type_name() const {
    if (is_null()) return "null";
    if (is_bool()) return "boolean";
    if (is_int()) return "integer";
    if (is_number()) return "number";
    if (is_string()) return "string";
    if (is_array()) return "array";
    return "object";
}

}  // namespace host
