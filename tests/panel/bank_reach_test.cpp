// The panel scenes against the question bank: every bank question is on a panel that some quiz
// can draw, each such panel shows its question's words and binds the bank's key to ToQ; the
// topic quizzes are reached from the stage selection and keep their marks per topic.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "host/host.h"
#include "host/registry.h"
#include "host/resources.h"
#include "host/ui.h"
#include "panel/panel_fixture.h"
#include "tables/csv_sheet.h"

namespace test {
namespace {

namespace fs = std::filesystem;

// The value side of the bank map. The number is used in messages and to record which questions
// were reached, and the key is compared with the index of the panel's right choice.
struct BankQuestion {
    int no = 0;
    int key = 0;  // 0 for A .. 3 for D
};

// Removes only the ASCII space. Other bytes, including those of multi-byte characters, stay as
// they are.
std::string without_spaces(std::string text) {
    std::erase_if(text, [](char c) { return c == ' '; });
    return text;
}

// Binary mode keeps the bytes unchanged on every platform. A file that cannot be opened gives an
// empty string and no error, so callers have to notice that themselves.
std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What a panel shows, as one text: the topic, the question without the spaces that wrapping
// may drop, and the four choices.
std::string shown_text(const std::string& topic, const std::string& question, const std::array<std::string, 4>& choices) {
    // Only the question loses its spaces. The topic and the choices must match the bank exactly,
    // and the bars keep neighbouring parts from running together.
    std::string text = topic + "|" + without_spaces(question);
    for (const std::string& c : choices) text += "|" + c;
    return text;
}

// Indexes the bank by what a player would see, because a panel carries no question number. Two
// records with the same text share one entry, and the later one replaces the earlier.
std::map<std::string, BankQuestion> read_bank(const fs::path& root) {
    const tables::CsvSheet sheet = tables::parse_csv(read_file(root / "ExcelData/QuestionBank.csv"), "bank");
    std::map<std::string, BankQuestion> bank;
    for (const tables::CsvRecord& r : sheet.records) {
        const auto at = [&](const char* name) { return std::string(r.cells[static_cast<std::size_t>(sheet.column(name))]); };
        const std::array<std::string, 4> choices = {at("choice_a"), at("choice_b"), at("choice_c"), at("choice_d")};
        // The answer letter becomes an index, so "C" gives 2. A number cell that does not start
        // with digits makes stoi throw.
        bank[shown_text(at("topic"), at("question"), choices)] = {std::stoi(at("no")), at("answer")[0] - 'A'};
    }
    return bank;
}

class BankReachTest : public PanelQuizTest {
protected:
    // The panel's text as shown_text() builds it, and the index of its choice bound to ToQ.
    std::pair<std::string, int> read_panel(const std::string& panel) {
        std::string topic, question;
        std::array<std::string, 4> choices;
        // Stays -1 when no choice is bound to ToQ. No key from A to D has that value, so such a
        // panel fails the comparison with the bank.
        int right = -1;
        for (const host::Object* child : object(panel).children()) {
            const std::string& name = child->name();
            if (name == "Topic") {
                topic = child->component<host::TextLabel>().text;
                // Cuts one bracket from each end by bytes, not characters. In UTF-8 each bracket
                // takes 3 bytes, so a label of 12 bytes keeps the 6 from offset 3. The closing
                // bracket is assumed to be as long as the opening one.
                topic = topic.substr(std::string("【").size(), topic.size() - 2 * std::string("【").size());
            } else if (name.starts_with("Line")) {
                // Joins the lines in the order of the children, so the panel's lines must be
                // stored in reading order.
                question += child->component<host::TextLabel>().text;
            } else if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'D') {
                const int i = name[0] - 'A';
                choices[i] = object(child->path() + "/Text").component<host::TextLabel>().text.substr(4);  // "(A) "
                // Looks only at the first bound call, so ToQ has to come first on the button, and
                // each choice button needs at least one call.
                if (child->component<host::Button>().calls.front().routine == "ToQ") right = i;
            }
        }
        return {shown_text(topic, question, choices), right};
    }
};

const std::set<std::string> kPanelQuizzes = {"rannn", "rannn2S1", "rannn2S2", "rannnS2", "TopicQuiz"};

TEST_F(BankReachTest, every_bank_question_is_on_a_drawable_panel_whose_right_choice_is_the_bank_key) {
    const fs::path root = host().resources().root();
    const std::map<std::string, BankQuestion> bank = read_bank(root);
    // Without this floor, an empty or cut-off bank would let the closing loop over all questions
    // pass with nothing to check.
    ASSERT_GE(bank.size(), 250u);
    std::set<int> reached;
    int quizzes = 0;
    for (const auto& file : fs::directory_iterator(root / "scenes")) {
        // A scene counts as a panel quiz when its text mentions the first panel's path. Other
        // scenes are skipped without being loaded.
        if (read_file(file.path()).find("Canvas/Panels/Q1") == std::string::npos) continue;
        const std::string scene = file.path().stem().string();
        load(scene);
        host::Component* quiz = nullptr;
        for (const std::string& cls : kPanelQuizzes)
            if ((quiz = object("Canvas/Quiz").find_component(cls))) break;
        ASSERT_NE(quiz, nullptr) << scene;
        ++quizzes;
        // N is an exclusive bound: the quiz draws from 1 to N - 1, so N = 3 means panels Q1 and
        // Q2. The fields are read by name through the class registry, which lets one loop serve
        // all the quiz classes.
        const int n = static_cast<int>(quiz->class_info().field("N")->write(*quiz).as_int());
        for (int k = 1; k < n; ++k) {
            const host::Value bound = quiz->class_info().field("Q" + std::to_string(k))->write(*quiz);
            ASSERT_TRUE(bound.is_string()) << scene << " Q" << k << " is drawn but has no panel";
            const auto [text, right] = read_panel(bound.as_string());
            const auto it = bank.find(text);
            ASSERT_NE(it, bank.end()) << scene << " Q" << k << " is no bank question: " << text;
            EXPECT_EQ(right, it->second.key) << scene << " Q" << k << " (bank question " << it->second.no << ")";
            // A set, because several quizzes may show the same question.
            reached.insert(it->second.no);
        }
    }
    EXPECT_EQ(quizzes, 4 + 26);  // the four older quizzes and one quiz a topic
    // The loop above proves that each panel is a bank question. This one proves the reverse, that
    // no bank question is left without a panel.
    for (const auto& [text, q] : bank) EXPECT_TRUE(reached.contains(q.no)) << "question " << q.no << " is in no quiz";
    EXPECT_TRUE(failures().empty()) << failure_text();
}

TEST_F(BankReachTest, the_stage_selection_reaches_every_topic_quiz_through_more_practice_and_the_topic_menu) {
    // Each topic starts again from the stage selection, so the whole click path is walked 26
    // times. The frame after each click lets a requested scene change take place.
    for (int topic = 1; topic <= 26; ++topic) {
        load("S1_Stage1");
        frames(1);
        click("Canvas/Modes");  // 更多練習
        frames(1);
        click("Canvas/ModesPanel/Topics");
        frames(1);
        ASSERT_EQ(host().scene_name(), "S2_Panel_Topics");
        const std::string scene = "S2_Topic_" + std::to_string(topic);
        // The menu's buttons are named after the scene they open, so topic 7 is
        // Canvas/To_S2_Topic_7.
        click("Canvas/To_" + scene);
        frames(1);
        EXPECT_EQ(host().scene_name(), scene);
    }
    EXPECT_TRUE(failures().empty()) << failure_text();
}

// Two bare topic quizzes of two panels each, answered the way a bound control answers.
std::string topic_quiz(const std::string& topic) {
    return R"({"objects": [{"name": "Canvas", "children": [
      {"name": "HP", "components": [{"class": "data"}]},
      {"name": "Label", "components": [{"class": "TextLabel"}]},
      {"name": "TimeUp", "active": false},
      {"name": "Panels", "children": [{"name": "Q1"}, {"name": "Q2"}]},
      {"name": "Quiz", "components": [{"class": "TopicQuiz", "N": 3, "topic": ")" + topic + R"(",
        "dataScript": "Canvas/HP", "FuckingTime": "Canvas/Label", "MorvANE": "Canvas/TimeUp",
        "Q1": "Canvas/Panels/Q1", "Q2": "Canvas/Panels/Q2"}]}]}]})";
}

TEST_F(BankReachTest, a_topic_quiz_keeps_its_marks_so_playing_one_topic_never_uses_up_another) {
    write_scene("TopicA", topic_quiz("甲"));
    write_scene("TopicB", topic_quiz("乙"));
    // The first frame draws one number and ToQ, called directly because the scene has no buttons,
    // draws the next. With only 1 and 2 to draw, two different numbers mean that both are used.
    const auto first_two = [&](const std::string& scene) {
        load(scene);
        frames(1);
        const int first = field("TopicQuiz", "RanNum");
        host().call_routine(&quiz("TopicQuiz"), "TopicQuiz", "ToQ");
        EXPECT_NE(field("TopicQuiz", "RanNum"), first) << scene;
    };
    first_two("TopicA");  // 甲 has drawn both of its numbers
    first_two("TopicB");
    EXPECT_FALSE(logged("題目已全部出過，重新開始抽題")) << "乙 found 甲's marks";
    // Both of this topic's numbers are still marked from its first visit, so this visit runs out
    // and logs the restart. The order matters: the check before it must see no such line yet.
    first_two("TopicA");
    EXPECT_TRUE(logged("題目已全部出過，重新開始抽題")) << "甲 forgot its marks";
    EXPECT_EQ(field("TopicQuiz", "time_int"), 21);
    EXPECT_TRUE(failures().empty()) << failure_text();
}

}  // namespace
}  // namespace test
