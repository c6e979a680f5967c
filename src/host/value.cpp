#include "host/value.h"

#include <nlohmann/json.hpp>

#include "host/failure.h"

namespace host {

namespace {
[[noreturn]] void wrong_type(const Value& v, const char* wanted) {
    throw Failure(FailureKind::BadValue, std::string("expected ") + wanted + ", found " + v.type_name());
}

Value from_json(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null: return Value();
    case nlohmann::json::value_t::boolean: return Value(j.get<bool>());
    case nlohmann::json::value_t::number_integer: return Value(j.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned: return Value(static_cast<std::int64_t>(j.get<std::uint64_t>()));
    case nlohmann::json::value_t::number_float: return Value(j.get<double>());
    case nlohmann::json::value_t::string: return Value(j.get<std::string>());
    case nlohmann::json::value_t::array: {
        Value::Array a;
        for (const auto& e : j) a.push_back(from_json(e));
        return Value(std::move(a));
    }
    case nlohmann::json::value_t::object: {
        Value::Object o;
        for (auto it = j.begin(); it != j.end(); ++it) o.emplace_back(it.key(), from_json(it.value()));
        return Value(std::move(o));
    }
    default: return Value();
    }
}

nlohmann::ordered_json to_json_value(const Value& v) {
    if (v.is_null()) return nullptr;
    if (v.is_bool()) return v.as_bool();
    if (v.is_int()) return v.as_int();
    if (v.is_number()) return v.as_number();
    if (v.is_string()) return v.as_string();
    if (v.is_array()) {
        auto a = nlohmann::ordered_json::array();
        for (const auto& e : v.as_array()) a.push_back(to_json_value(e));
        return a;
    }
    auto o = nlohmann::ordered_json::object();
    for (const auto& [k, e] : v.as_object()) o[k] = to_json_value(e);
    return o;
}
}  // namespace

bool Value::as_bool() const {
    if (!is_bool()) wrong_type(*this, "a boolean");
    return std::get<bool>(data_);
}
std::int64_t Value::as_int() const {
    if (is_int()) return std::get<std::int64_t>(data_);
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

const Value* Value::find(const std::string& key) const {
    if (!is_object()) return nullptr;
    for (const auto& [k, v] : std::get<Object>(data_))
        if (k == key) return &v;
    return nullptr;
}

void Value::set(const std::string& key, Value v) {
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

std::string Value::to_json() const {
    return to_json_value(*this).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Value Value::parse_json(const std::string& text) {
    try {
        return from_json(nlohmann::json::parse(text));
    } catch (const nlohmann::json::exception& e) {
        throw Failure(FailureKind::BadData, e.what());
    }
}

}  // namespace host
