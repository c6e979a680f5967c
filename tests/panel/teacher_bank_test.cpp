// A teacher's own question bank in a content folder, played on the panel quizzes' panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "flow/health.h"
#include "flow/counters.h"
#include "host/host.h"
#include "host/player_notice.h"
#include "host/ui.h"
#include "timed/panel_key.h"
#include "panel/panel_fixture.h"
#include "timed/panel_quiz.h"

namespace test {
namespace {

// Two questions of 借貸法則 (the rules quiz S2_Panel_Entry also asks 分錄, of which this bank
// has none), one of 會計要素與方程式 and nothing of any other topic.
const char* const kBank =
    "no,topic,question,choice_a,choice_b,choice_c,choice_d,answer,explanation\n"
    "1,借貸法則,老師題一：費用增加記在哪一方？,貸方,不記,借方,兩方,C,費用增加記借方。\n"
    "2,會計要素與方程式,老師題二：下列何者是資產？,應付帳款,現金,業主資本,銷貨收入,B,現金是資產。\n"
    "3,借貸法則,老師題三：負債增加記在哪一方？這一題的題目特別長，長到一行放不下，要靠標籤自己縮小字體才能完整顯示出來,貸方,借方,不記,兩方,A,負債增加記貸方。\n";

class TeacherBank : public PanelQuizTest {
protected:
    void use_bank(const std::string& csv) {
        std::filesystem::create_directories(content_.path() / "ExcelData");
        std::ofstream(content_.path() / "ExcelData/QuestionBank.csv") << csv;
        restart_with_content(content_.path());
    }
    const PanelKey& key_on_show(const std::string& cls) {
        return object("Canvas/Panels/Q" + std::to_string(field(cls, "RanNum"))).component<PanelKey>();
    }
    std::string text_of(const std::string& path) { return component<host::TextLabel>(path).text; }
    bool told(const std::string& part) {
        const auto& all = host().notices().scene_notices();
        return std::any_of(all.begin(), all.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
    }
    TempDir content_;
};

TEST_F(TeacherBank, the_quiz_asks_only_the_teachers_questions_of_its_topics_and_scores_them) {
    use_bank(kBank);
    load("S2_Panel_Entry");
    frames(1);
    EXPECT_EQ(field("rannn2S2", "N"), 3);  // panels Q1 and Q2 hold questions 1 and 3
    const PanelKey& key = key_on_show("rannn2S2");
    ASSERT_TRUE(key.no == 1 || key.no == 3) << key.no;
    const std::string panel = "Canvas/Panels/Q" + std::to_string(field("rannn2S2", "RanNum"));
    EXPECT_EQ(text_of(panel + "/Line1"), key.question);
    EXPECT_EQ(text_of(panel + "/Topic"), "【借貸法則】");
    EXPECT_FALSE(object(panel).child("Line2") && object(panel).child("Line2")->active_self());
    EXPECT_EQ(text_of(right_choice("rannn2S2") + "/Text"), key.answer);
    EXPECT_EQ(key.answer, key.no == 1 ? "(C) 借方" : "(A) 貸方");

    click(wrong_choice("rannn2S2"));
    frames(1);
    EXPECT_EQ(component<data>("Canvas/HP").bad_point, 1);
    const int score = V::x;
    answer_right("rannn2S2");
    EXPECT_EQ(V::x, score + 1);
    // The next question is the other one of the two; the panels past them never show.
    for (int question = 0; question < 6; ++question) {
        const int shown = field("rannn2S2", "RanNum");
        EXPECT_TRUE(shown == 1 || shown == 2) << shown;
        answer_right("rannn2S2");
    }
    EXPECT_TRUE(failures().empty()) << failure_text();
}

TEST_F(TeacherBank, a_topic_quiz_takes_the_teachers_rows_of_its_topic_and_one_without_any_says_so) {
    use_bank(kBank);
    load("S2_Topic_1");  // 會計要素與方程式
    frames(1);
    EXPECT_EQ(field("TopicQuiz", "N"), 2);
    EXPECT_EQ(key_on_show("TopicQuiz").no, 2);
    EXPECT_EQ(shown_panels(), std::set<int>{1});

    load("S2_Topic_3");  // 分錄: the teacher wrote none
    frames(2);
    EXPECT_TRUE(told("自訂題庫沒有這個測驗主題的題目"));
    EXPECT_TRUE(shown_panels().empty());
    wait_seconds(3);
    EXPECT_EQ(component<data>("Canvas/HP").bad_point, 0);  // no countdown runs
    click("Canvas/Back");
    frames(2);
    EXPECT_NE(host().scene_name(), "S2_Topic_3");
}

TEST_F(TeacherBank, a_broken_bank_is_shown_with_its_file_and_line_and_no_panel_is_asked) {
    use_bank("no,topic,question,choice_a,choice_b,choice_c,choice_d,answer\n"
             "1,借貸法則,題目,甲,乙,丙,丁,A\n"
             "2,借貸法則,題目,甲,乙,丙,丁,E\n");
    load("S2_Stage1");
    frames(2);
    EXPECT_TRUE(told("ExcelData/QuestionBank.csv 第 3 列：第 8 欄：答案 answer 必須是 A、B、C、D 其中一個字母"));
    // The notice names the way out by the panels' own button.
    EXPECT_TRUE(told("請按「返回關卡」離開"));
    EXPECT_TRUE(shown_panels().empty());
}

}  // namespace
}  // namespace test
