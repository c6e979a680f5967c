// Reading JSON text into Values: what well-formed text gives, what hostile text is refused
// with, and scenes nested too deep to walk.
#include <gtest/gtest.h>

#include <string>

#include "host/failure.h"
#include "host/host.h"
#include "host/value.h"
#include "support/game_fixture.h"

namespace {

using host::Value;

// The text is a plain C string, so a case here cannot hold a zero byte; RefusedCase uses
// std::string for that reason.
struct ReadCase {
    const char* text;
    Value expected;
};

TEST(JsonReadTest, WellFormedTextGivesTheValueItWrites) {
    const ReadCase cases[] = {
        {" [1, -2, 0, 2.5, -0.25e2, 1E3] ", Value(Value::Array{1, -2, 0, 2.5, -25.0, 1000.0})},
        {"9223372036854775807", Value(std::int64_t(9223372036854775807))},
        {"18446744073709551616", Value(18446744073709551616.0)},  // beyond a 64-bit integer: a number
        {R"("a\"b\\c\/d\n\t\u0041\u00e9\u501f\ud83d\ude00")", Value("a\"b\\c/d\n\tA\xC3\xA9\xE5\x80\x9F\xF0\x9F\x98\x80")},
        {"\"借方 貸方\"", Value("借方 貸方")},
        {R"({"b": 1, "a": [true, false, null], "c": {}})",
         Value(Value::Object{{"b", 1}, {"a", Value(Value::Array{true, false, nullptr})}, {"c", Value(Value::Object{})}})},
        {R"({"x": 1, "y": 2, "x": 3})", Value(Value::Object{{"x", 3}, {"y", 2}})},  // the last of a repeated name, first place
        {"[[], [[]]]", Value(Value::Array{Value(Value::Array{}), Value(Value::Array{Value(Value::Array{})})})},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(Value::parse_json(c.text), c.expected) << c.text;
    const Value number = Value::parse_json("3");
    EXPECT_TRUE(number.is_int());
    // How the number is written decides its type: a decimal point makes it a non-integer even when
    // the value is whole.
    EXPECT_FALSE(Value::parse_json("3.0").is_int());
}

struct RefusedCase {
    std::string text;
    // A fragment of the message, which may say more around it.
    const char* says;
};

TEST(JsonReadTest, HostileTextIsRefusedSayingWhereAndWhy) {
    // Columns count from 1 and point at the offending character: in the second case, two spaces,
    // "b", a colon and a space fill columns 1 to 7, so the brace is at 8. A string that never ends
    // is reported at its opening quote. The last case passes its length, because the zero byte
    // after the array is itself the unwanted text.
    const RefusedCase cases[] = {
        {"", "line 1, column 1: the text ends where a value should be"},
        {"{\"a\": 1,\n  \"b\": }", "line 2, column 8: expected a value"},
        {"[1, 2,]", "column 7: expected a value"},
        {"[1 2]", "',' or ']' in an array"},
        {"{\"a\" 1}", "':' after a member name"},
        {"{a: 1}", "a member name in double quotes"},
        {"\"never ends", "line 1, column 1: a string that never ends"},
        {"\"tab\there\"", "a control character inside a string"},
        {"\"\\x\"", "unknown escape"},
        {"\"\\u12\"", "four hex digits"},
        {"\"\\ud83d\"", "a high surrogate without its low half"},
        {"\"\\ude00\"", "a lone low surrogate"},
        {"\"\xC3(\"", "not UTF-8"},
        {"\"\xED\xA0\x80\"", "not UTF-8"},   // a surrogate written as UTF-8
        {"\"\xC0\xAF\"", "not UTF-8"},       // an overlong slash
        {"01", "unexpected text after the value"},
        {"-", "a number needs digits"},
        {"1.", "digits after its point"},
        {"1e+", "digits in its exponent"},
        {"1e999", "a number too large to hold"},
        {"tru", "unknown word"},
        {"{} {}", "unexpected text after the value"},
        {std::string("[1]\0", 4), "unexpected text after the value"},
    };
    for (const RefusedCase& c : cases) {
        try {
            // The second argument names the source, and the message must start its position with
            // it.
            Value::parse_json(c.text, "scenes/X.json");
            // Reached only if nothing was thrown; without it an accepted text would pass
            // unnoticed.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const host::Failure& f) {
            EXPECT_EQ(f.kind(), host::FailureKind::BadData) << c.text;
            EXPECT_NE(std::string(f.what()).find(c.says), std::string::npos) << c.text << " -> " << f.what();
            EXPECT_NE(std::string(f.what()).find("scenes/X.json line "), std::string::npos) << f.what();
        }
    }
}

std::string nested_arrays(int depth) { return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']'); }

TEST(JsonReadTest, NestingIsReadUpToTheLimitAndRefusedBeyondItWithoutExhaustingTheStack) {
    EXPECT_TRUE(Value::parse_json(nested_arrays(host::kMaxJsonDepth)).is_array());
    // Both depths must fail at the same column, since each bracket takes one column and reading
    // stops at the first that is too deep. With 100000 levels this shows that the depth is checked
    // on the way down, before the recursion can use up the stack.
    for (int depth : {host::kMaxJsonDepth + 1, 100000}) {
        try {
            Value::parse_json(nested_arrays(depth));
            ADD_FAILURE() << depth << " levels accepted";
        } catch (const host::Failure& f) {
            EXPECT_NE(std::string(f.what()).find("column " + std::to_string(host::kMaxJsonDepth + 1) +
                                                 ": nested deeper than " + std::to_string(host::kMaxJsonDepth)),
                      std::string::npos)
                << f.what();
        }
    }
}

class DeepSceneTest : public test::GameTest {};

// Objects inside objects, `levels` deep: every level an object and its children array.
std::string scene_nested(int levels) {
    std::string open, close;
    // The comma joins both appends into one statement, so each round opens a level and adds its
    // closing brackets.
    for (int i = 0; i < levels; ++i) open += R"({"name": "Deep", "children": [)", close += "]}";
    return R"({"objects": [)" + open + close + "]}";
}

TEST_F(DeepSceneTest, ASceneNestedTooDeeplyIsRefusedWithOneLineAndTheCurrentSceneRunsOn) {
    write_scene("Menu", R"({"objects": [{"name": "Canvas"}]})");
    write_scene("Deep", scene_nested(20000));
    // Each object costs two levels, itself and its children array, and the outer object and list
    // add two more: 100 objects make 202 levels, under the limit of 256.
    write_scene("Tall", scene_nested(100));
    load("Menu");
    EXPECT_FALSE(host().load_now("Deep"));
    EXPECT_EQ(host().scene_name(), "Menu");
    EXPECT_NE(host().try_find("Canvas"), nullptr);
    ASSERT_EQ(host().log().failures().size(), 1u) << testing::PrintToString(log_lines());
    // The column can be worked out: the opening text takes 13 characters and 2 levels, and each
    // object 30 characters and 2 levels. After 127 objects that is 256 levels and 13 + 3810 = 3823
    // characters, so the next brace, at column 3824, is the first one too deep. A change to the
    // text in scene_nested or to the limit moves this number.
    EXPECT_EQ(log_lines().back(), "FAILURE Host.load_scene: bad data: scenes/Deep.json line 1, column 3824: nested "
                                  "deeper than 256 levels of arrays and objects");
    EXPECT_TRUE(host().load_now("Tall"));  // deep, but within the limit
    EXPECT_NE(host().try_find("Deep/Deep/Deep/Deep"), nullptr);
}

}  // namespace
