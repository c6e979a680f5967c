// The scene reader's tree: walking it gives what the text says, a repeated name keeps its last
// value wherever that value's insides were laid, and an instance's description survives the trip.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "host/failure.h"
#include "host/json_tree.h"
#include "host/value.h"

namespace {

using host::JsonTree;
using host::Value;

// The text nests values inside values, so a walk that stepped to the next stored item instead of
// past a whole value would take something inside `children` for a member of the root. Six members
// are counted at the root; what they hold adds nothing to size().
TEST(JsonTreeTest, WalkingTheTreeStepsOverWhatEachValueHolds) {
    const JsonTree tree = JsonTree::parse(
        R"({"name": "Q1", "children": [{"name": "A", "children": [[1, [2]], {}]}, {"name": "B"}],)"
        R"( "size": [1.5, -2], "tag": "a\"b", "active": false, "none": null})");
    const JsonTree::Ref root = tree.root();
    ASSERT_TRUE(root.is_object());
    EXPECT_EQ(root.size(), 6u);
    std::string names;
    for (const JsonTree::Ref member : root) names += std::string(member.key()) + ",";
    EXPECT_EQ(names, "name,children,size,tag,active,none,");

    const JsonTree::Ref children = root.find("children");
    ASSERT_EQ(children.size(), 2u);
    std::string child_names;
    // The first child holds a list of its own, `[[1, [2]], {}]`. The walk has to pass all of it to
    // arrive at the second child, so the joined names are AB only if no inner value was visited.
    for (const JsonTree::Ref child : children) child_names += std::string(child.find("name").as_string());
    EXPECT_EQ(child_names, "AB");
    EXPECT_EQ(root.find("size").to_value(), Value(Value::Array{1.5, -2}));
    EXPECT_EQ(root.find("tag").as_string(), "a\"b");
    EXPECT_FALSE(root.find("active").as_bool());
    EXPECT_TRUE(root.find("none").is_null());
    EXPECT_TRUE(root.find("none"));       // present, and null
    EXPECT_FALSE(root.find("position"));  // absent
    // `name` holds a string, and looking for a member inside it gives an absent Ref instead of a
    // failure.
    EXPECT_FALSE(root.find("name").find("name"));
    EXPECT_EQ(root.find("name").key(), "name");

    // Caught by hand because both the kind and the wording are checked; ADD_FAILURE covers the
    // read that throws nothing.
    try {
        (void)root.find("size").as_string();
        ADD_FAILURE() << "an array read as a string";
    } catch (const host::Failure& f) {
        EXPECT_EQ(f.kind(), host::FailureKind::BadValue);
        EXPECT_STREQ(f.what(), "bad value: expected a string, found array");
    }
}

TEST(JsonTreeTest, ARepeatedNameKeepsItsLastValueInThePlaceOfItsFirst) {
    struct Case {
        std::string text;
        Value expected;
    };
    std::string many = "{";
    Value::Object many_kept;
    // Each turn ends with a comma, which leaves the text open for one more member: thirteen are
    // written, k0 to k11 and k3 again, and twelve are kept.
    for (int i = 0; i < 12; ++i) {
        many += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
        // k3 is given its last value here already, in fourth place, because a repeat replaces the
        // value but not the position.
        many_kept.emplace_back("k" + std::to_string(i), i == 3 ? Value(Value::Array{Value(Value::Object{{"z", 1}})}) : Value(i));
    }
    many += R"("k3": [{"z": 1}]})";
    const Case cases[] = {
        // The first value's insides (an object holding a list) make way for the last's.
        {R"({"a": {"x": [1, 2, {"y": 3}]}, "b": 2, "a": {"w": "v"}, "c": [3]})",
         Value(Value::Object{{"a", Value(Value::Object{{"w", "v"}})}, {"b", 2}, {"c", Value(Value::Array{3})}})},
        {R"({"a": 1, "\u0061": [true]})", Value(Value::Object{{"a", Value(Value::Array{true})}})},  // the same name, escaped
        {R"([{"a": 1, "a": 2, "a": 3}, {"a": 4}])",
         Value(Value::Array{Value(Value::Object{{"a", 3}}), Value(Value::Object{{"a", 4}})})},
        {many, Value(std::move(many_kept))},  // enough names to be told apart by a table
    };
    for (const Case& c : cases) {
        const JsonTree tree = JsonTree::parse(c.text);
        EXPECT_EQ(tree.root().to_value(), c.expected) << c.text;
        // The walk is counted apart from size(). In the first case four members are written and
        // both must say 3, so a dropped value may leave nothing behind for the walk to land on.
        std::size_t walked = 0;
        for (const JsonTree::Ref item : tree.root()) (void)item, ++walked;
        EXPECT_EQ(walked, tree.root().size()) << c.text;
    }
}

TEST(JsonTreeTest, AValueLaidOutAsATreeReadsBackTheSameAndOutlivesAMove) {
    const Value description(Value::Object{
        {"name", "Panel"},
        {"position", Value(Value::Array{640, 368.5})},
        {"components", Value(Value::Array{Value(Value::Object{{"class", "TextLabel"}, {"text", "借方：應收帳款，一個很長的名字"}})})},
        {"children", Value(Value::Array{})},
        {"flag", true},
        {"none", nullptr},
    });
    JsonTree tree = JsonTree::of(description);
    // Taken from `tree` and read only after `tree` has been moved from, so what a Ref points at
    // has to travel with the move and not stay with the old object.
    const JsonTree::Ref text = tree.root().find("components");
    const JsonTree moved = std::move(tree);
    EXPECT_EQ(moved.root().to_value(), description);
    EXPECT_EQ(text.to_value(), *description.find("components"));  // a Ref made before the move
}

}  // namespace
