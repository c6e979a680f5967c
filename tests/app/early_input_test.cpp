// Input that arrives right after a scene load, before any frame: every shipped scene takes its
// answer keys and a press on each of its buttons without a crash or a failure line, because the
// components that wait for their first frame have it before the input reaches them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "host/host.h"
#include "host/ui.h"
#include "support/game_fixture.h"

namespace {

class EarlyInput : public test::GameTest {};

std::vector<std::string> shipped_scenes() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(test::real_resources() / "scenes"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(EarlyInput, EverySceneTakesKeysAndPressesBeforeItsFirstFrame) {
    for (const std::string& scene : shipped_scenes()) {
        SCOPED_TRACE(scene);
        restart();
        ASSERT_EQ(control("load " + scene), R"({"ok":true,"scene":")" + scene + "\"}");
        for (const char* key : {"1", "2", "3", "4", "Enter", "Space", "Tab", "Enter", "Left", "Right"})
            ASSERT_EQ(control(std::string("key ") + key), R"({"ok":true})");
        std::vector<host::Vec3> buttons;
        for (host::Object* o : host().all_objects())
            if (o->find_component<host::Button>() && o->active_in_hierarchy()) buttons.push_back(o->position());
        for (const host::Vec3& at : buttons) {
            host().pointer_now(host::Host::PointerPhase::Down, at.x, at.y);
            host().pointer_now(host::Host::PointerPhase::Up, at.x, at.y);
        }
        frames(2);
        EXPECT_TRUE(failures().empty()) << failure_text();
    }
}

}  // namespace

namespace {

// When the first frame could draw no paper (a bank with no question), every answer, move and
// hand-in has nothing to act on and does nothing.
TEST_F(EarlyInput, TheMockExamWithNoPaperTakesInputWithoutActing) {
    test::TempDir content;
    std::filesystem::create_directories(content.path() / "ExcelData");
    std::ifstream shipped(test::real_resources() / "ExcelData/QuestionBank.csv");
    std::string header;
    std::getline(shipped, header);
    std::ofstream(content.path() / "ExcelData/QuestionBank.csv") << header << '\n';
    restart_with_content(content.path());
    load("S2_MockExam");
    frames(1);
    ASSERT_FALSE(failures().empty()) << "the empty bank is reported";
    for (const char* key : {"1", "B", "Left", "Right", "Enter", "Space", "Tab", "Enter"})
        EXPECT_EQ(control(std::string("key ") + key), R"({"ok":true})");
    for (host::Object* o : host().all_objects())
        if (o->find_component<host::Button>() && o->active_in_hierarchy()) {
            host().pointer_now(host::Host::PointerPhase::Down, o->position().x, o->position().y);
            host().pointer_now(host::Host::PointerPhase::Up, o->position().x, o->position().y);
        }
    frames(2);
    EXPECT_EQ(setting("exam.taken"), 0) << "nothing was handed in";
}

}  // namespace
