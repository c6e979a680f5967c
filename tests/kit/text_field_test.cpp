// The box a player types into: what it keeps of typed text, Backspace, which field takes the
// keyboard, and that the keys which type press no shortcut while a field takes them.
#include <gtest/gtest.h>

#include "host/host.h"
#include "host/text_field.h"
#include "support/game_fixture.h"

namespace {

const char* kForm = R"({"objects": [
  {"name": "Form", "position": [640, 360], "size": [1280, 720], "components": [{"class": "Image", "colour": "#FFFFFF"}],
   "children": [
    {"name": "Seat", "position": [400, 200], "size": [300, 60],
     "components": [{"class": "Image", "colour": "#EEEEEE", "raycast": true},
                    {"class": "TextField", "Shown": "Form/Seat/Text", "max_chars": 2, "allowed": "0123456789",
                     "placeholder": "1 到 99"}],
     "children": [{"name": "Text", "position": [400, 200], "size": [280, 60], "components": [{"class": "TextLabel"}]}]},
    {"name": "Name", "position": [400, 300], "size": [300, 60],
     "components": [{"class": "Image", "colour": "#EEEEEE", "raycast": true},
                    {"class": "TextField", "Shown": "Form/Name/Text", "max_chars": 4}],
     "children": [{"name": "Text", "position": [400, 300], "size": [280, 60], "components": [{"class": "TextLabel"}]}]},
    {"name": "Go", "position": [400, 500], "size": [200, 60],
     "components": [{"class": "Image", "colour": "#1F4E79", "raycast": true},
                    {"class": "Button", "calls": [{"path": "", "class": "SceneLoader", "routine": "Load"}]},
                    {"class": "SceneLoader", "scene_name": "S0_Menu"}, {"class": "KeyShortcut", "keys": ["1"]}]}
   ]}
]})";

class TextFieldTest : public test::GameTest {
protected:
    TextFieldTest() {
        write_scene("Form", kForm);
        load("Form");
        frames(1);
    }
    host::TextField& field(const std::string& name) { return component<host::TextField>("Form/" + name); }
    std::string shown(const std::string& name) { return component<host::TextLabel>("Form/" + name + "/Text").text; }
};

TEST_F(TextFieldTest, KeepsOnlyWhatItMayAndShowsItsCaretWhileTyping) {
    frames(1);
    EXPECT_EQ(shown("Seat"), "1 到 99");  // idle and empty: the placeholder
    click("Form/Seat");
    host().text_now("4a-2");
    host().text_now("7");  // past max_chars
    frames(1);
    EXPECT_EQ(field("Seat").text, "42");
    EXPECT_EQ(shown("Seat"), "42｜");

    click("Form/Name");
    struct Case {
        std::string typed, kept;
    };
    const Case cases[] = {{"小明", "小明"}, {"\x01\n", "小明"}, {"\xE5\xB0", "小明"}, {"同學 好", "小明同學"}};
    for (const Case& c : cases) {
        host().text_now(c.typed);
        EXPECT_EQ(field("Name").text, c.kept) << c.typed;
    }
    host().key_now("Backspace");
    EXPECT_EQ(field("Name").text, "小明同");  // one character, not one byte
    EXPECT_EQ(field("Seat").text, "42");      // only the field that takes the keyboard changes
}

TEST_F(TextFieldTest, TheKeysThatTypeAreTheFieldsAndTabOrAPressElsewhereMovesOn) {
    click("Form/Seat");
    host().key_now("1");  // typed into the field (its text comes as typed text), not the shortcut
    frames(1);
    EXPECT_EQ(host().scene_name(), "Form");
    host().key_now("Tab");
    EXPECT_EQ(host().typing(), &object("Form/Seat"));  // the ring's first stop is a field
    host().key_now("Tab");
    EXPECT_EQ(host().typing(), &object("Form/Name"));
    click("Form");  // a press on no field
    EXPECT_EQ(host().typing(), nullptr);
    host().key_now("1");
    frames(1);
    EXPECT_EQ(host().scene_name(), "S0_Menu");  // with no field taking keys, the shortcut works
}

}  // namespace
