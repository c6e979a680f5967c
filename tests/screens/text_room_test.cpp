// Every text of every scene stands inside its box at 16 canvas pixels or more, never touching
// the box's edge (host/text_fit.h's measure, which keeps a little air at the sides). The scene
// files' own texts are checked as written; the texts the game writes at run time are checked
// at their longest values, placed in the label that shows them. The panel quizzes' question
// lines are left to their generator, which wraps them with the font's own measure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "host/text_fit.h"
#include "host/value.h"
#include "support/game_fixture.h"

namespace {

// Measures label texts against their boxes straight from the scene files, without starting the
// game. Each JSON file is read whole and parsed, and its object tree is walked to gather two maps
// keyed by object path: the labels with their boxes and sizes, and the texts written in the file.
// The file's texts are measured first; then a table of run-time texts is measured against the same
// labels, so the labels of all scenes have to be gathered before the table is looked up. Texts
// that do not stand are collected and reported together at the end.
std::string read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the measure needs to know of one label, kept apart from its text because the same label is
// measured with the text in the file and with those of the run-time table.
struct Label {
    // Held as a corner with width and height, while the scene file gives the centre.
    host::Rect box;
    float size = 0;
    // Stays 0 when the scene file names no smaller size, which means that the label's text may not
    // be shrunk.
    float min_size = 0;
};

// Walks one object and everything below it, depth first, and adds to both maps. Every object needs
// a name and every component a class, while the component and child lists may be missing. The box
// comes from the object's own position, with no parent's position added.
void collect(const host::Value& o, const std::string& path, std::map<std::string, Label>& labels,
             std::map<std::string, std::string>& texts) {
    // A root has an empty path and so gets no leading slash: the root Canvas gives "Canvas", and
    // Label inside its Timer gives "Canvas/Timer/Label". The run-time table writes its paths in
    // this same form.
    const std::string here = path.empty() ? o.find("name")->as_string() : path + "/" + o.find("name")->as_string();
    if (const host::Value* components = o.find("components"))
        for (const host::Value& c : components->as_array()) {
            // An object without a size has no box to measure against, so its label is left out of
            // both maps. A run-time text that points at such a label is then reported as having no
            // label.
            if (c.find("class")->as_string() != "TextLabel" || !o.find("size")) continue;
            const auto& p = o.find("position")->as_array();
            const auto& s = o.find("size")->as_array();
            const float w = float(s[0].as_number()), h = float(s[1].as_number());
            // The position is the centre, so half the width and height are taken off to reach the
            // corner: a centre at 100 with a width of 40 puts the edge at 80, and the box runs
            // from 80 to 120.
            Label l{{float(p[0].as_number()) - w / 2, float(p[1].as_number()) - h / 2, w, h},
                    float(c.find("size")->as_number()), 0};
            if (const host::Value* m = c.find("min_size")) l.min_size = float(m->as_number());
            // The label is recorded even when the file gives it no text, since the game may fill
            // it later and the table then needs its box. Two objects with the same path share one
            // entry, and the one walked last stays.
            labels[here] = l;
            if (const host::Value* t = c.find("text")) texts[here] = t->as_string();
        }
    if (const host::Value* children = o.find("children"))
        for (const host::Value& child : children->as_array()) collect(child, here, labels, texts);
}

// What a label shows at its longest, where the game writes it.
struct RunTimeText {
    // Has to be the scene file's name without its extension, as the labels are looked up by it.
    const char* scene;
    const char* path;
    // May hold line breaks, for labels that show several lines.
    const char* text;
};
// A label may have several rows when it shows different kinds of text, as Canvas/PracticalNote
// does in S6_Cycle. The walk over the scene files sees only what is written there, so a text
// composed by the game is measured only if it has a row here. When the game's wording or the
// largest number it can show changes, the row has to change with it.
const RunTimeText kRunTimeTexts[] = {
    {"S1_Stage1", "Canvas/ClassBar/Student", "學生：十二個字的名字也放得下啊"},
    {"S1_Stage1", "Canvas/ClassBar/StudentAlone", "學生：十二個字的名字也放得下啊"},
    {"S1_Stage1", "Canvas/ClassBar/Sync", "三年十二班資訊應用組・9999 筆尚未上傳"},
    {"S1_Stage1", "Canvas/ClassBar/HomeworkButton/Text", "作業 99 項"},
    {"S1_Stage1", "Canvas/ClassBar/Homework/Row1/Title", "主題練習：會計要素與方程式"},
    {"S1_Stage1", "Canvas/ClassBar/Homework/Row2/Title", "教材：第一關 會計科目分類 2級"},
    {"S1_Stage1", "Canvas/ClassBar/Homework/More", "正在下載並檢查老師的教材…"},
    {"S1_Stage1", "Canvas/ClassBar/Homework/Row5/Due", "期限 2026-12-24 23:59"},
    {"S1_Stage1", "Canvas/ClassBar/Homework/Row1/Progress", "答對 9999 / 9999 題"},
    {"S1_Stage1", "Canvas/ClassBar/Homework/Row2/Progress", "請在老師指定的電腦上練習"},
    {"S1_Stage1", "Canvas/ClassBar/Homework/More", "還有 99 項，請先完成上面的作業"},
    {"S0_Class", "Canvas/ClassPage/Status", "目前：三年十二班資訊應用組・座號 99・十六個字的暱稱十六個字的暱稱好（9999 筆尚未上傳）"},
    {"S0_Class", "Canvas/ClassPage/Notice", "這台電腦尚未加入班級，或班級已不存在：請到「設定 → 班級」重新加入"},
    {"S0_Class", "Canvas/ClassPage/Server/Text", "http://classroom-server.school.example.tw:65535｜"},
    {"S0_Class", "Canvas/ClassPage/Nickname/Text", "十六個字的暱稱十六個字的暱稱好啊｜"},
    {"S0_Students", "Canvas/StudentsPage/Student1/Text", "✓ 十二個字的名字也放得下啊"},
    {"S0_Students", "Canvas/StudentsPage/Paging/Page", "第 8 / 8 頁"},
    {"S0_Students", "Canvas/StudentsPage/NewName/Text", "十二個字的名字也放得下啊｜"},
    {"S0_Students", "Canvas/StudentsPage/Notice", "無法在這台電腦新增學生：存檔資料夾不能寫入"},
    {"S1_Stage1", "Canvas/ModesPanel/Exam/Text", "繼續作答（剩 99:59）"},
    {"S1_Stage1", "Canvas/ModesPanel/ExamScores", "最佳 100 分・上次 100 分"},
    {"S1_Stage1", "Canvas/LearnProgress/Best_S2_Stage1_1", "★ 100%"},
    {"S1_Stage1", "Canvas/LearnProgress/Best_S2_Stage3_2", "★ 100%"},
    {"S1_Stage1", "Canvas/LearnProgress/Best_S2_Panel_Mix", "★ 最佳正確率 100%"},
    {"S1_Stage1", "Canvas/LearnProgress/Review/Text", "今日複習 999"},
    {"S1_Stage1", "Canvas/LearnProgress/Goal", "今日目標達成 ✓ 999 題　連續 999 天"},
    {"S1_Stage1", "Canvas/LearnProgress/Path/Node1/Text", "★ 第一關 1級"},
    {"S1_Stage1", "Canvas/LearnProgress/Path/Node7/Text", "★ 自己做分錄"},
    {"S1_Stage1", "Canvas/LearnProgress/Celebration/Text", "★ 第一次過關：第三關 2級　下一步：自己做分錄"},
    {"S1_Stage1", "Canvas/Money/Amount", "99999"},
    {"S2_Stage1_1", "Canvas/Timer/Label", "不限時"},
    {"S2_Stage1_1", "Canvas/Money", "99999"},
    {"S2_Stage3_2", "Canvas/Timer/Label", "135"},
    {"S2_Stage3_2", "Canvas/NextQuestion/Panel/Mark1", "× 這個科目放到別的分錄行了"},
    {"S2_Stage3_2", "Canvas/NextQuestion/Panel/Hint", "正確的分錄如下，右邊是你每一行的放法："},
    {"S2_Stage3_2", "Canvas/NextQuestion/Panel/Answer1", "借：處分不動產、廠房及設備損失　$500,000"},
    {"S2_Stage3_3", "Canvas/Palette/Home0/Chip0/Face", "處分不動產、廠房及設備利益"},
    {"S2_Stage3_3", "Canvas/Palette/Home1/Chip1/Face", "備抵損失－應收帳款"},
    {"S2_Stage3_3", "Canvas/Palette/Home2/Chip2/Face", "資本公積－普通股股票溢價"},
    {"S2_Stage3_3", "Canvas/Timer/Label", "180"},
    {"S2_Stage3_3", "Canvas/Balance", "× 尚未平衡（相差 $9,999,999）"},
    {"S2_Stage3_3", "Canvas/Debit/Total", "借方合計 $9,999,999"},
    {"S2_Stage3_3", "Canvas/Unbalanced/Panel/Text", "借貸不平衡，相差 $9,999,999，仍要送出嗎？"},
    {"S2_Stage3_3", "Canvas/Result/Panel/Reason0",
     "應付帳款記的是賒購商品或勞務而欠供應商的款項；這筆應記其他應付款：非因進貨而欠他人的款項，如賒購設備的未付價款"},
    {"S2_MockExam", "Canvas/Clock/Text", "剩餘時間 100:00"},
    {"S2_MockExam", "Canvas/List/Progress", "已作答 80 / 80　未作答 0"},
    {"S5_Review", "Canvas/Count", "還有 999 題"},
    {"S5_Records", "Canvas/Mastery/Value1", "100%（9999 題）"},
    {"S5_Records", "Canvas/Mastery/DueCount1", "999"},
    {"S5_Records", "Canvas/Mastery/DueDay7", "12/31"},
    {"S5_Records", "Canvas/Topics/Topic1", "會計要素與方程式"},
    {"S5_Records", "Canvas/Topics/TopicValue1", "100%（9999 題）"},
    {"S5_Records", "Canvas/Topics/More", "還有 99 個主題"},
    {"S5_Records", "Canvas/Calendar/Day56/Text", "✓999"},
    {"S5_Records", "Canvas/Calendar/Range", "12/31 – 12/31　✓ 達成 100 題"},
    {"S5_Records", "Canvas/Calendar/Goal", "今日目標達成 ✓ 999 題　連續 999 天"},
    {"S5_Records", "Canvas/Summary", "最近八週共作答 99999 題，答對 99999 題；錯題 9999 題，今日複習 100 題"},
    {"S0_Settings", "Canvas/Settings/Opening/Text", "片頭：每次播放"},
    {"S0_Settings", "Canvas/Settings/GoalValue", "100 題"},
    {"S0_Settings", "Canvas/Settings/CapValue", "100 題"},
    {"S6_Trial", "Canvas/Title", "試算表　晨光設計工作室（新開業）"},
    {"S6_Trial", "Canvas/Progress", "第 99 / 99 列"},
    {"S6_Trial", "Canvas/Sheet/Row0/Account/Text", "×備抵損失－應收帳款"},
    {"S6_Trial", "Canvas/Sheet/Row0/Debit/Text", "×12,345,678"},
    {"S6_Trial", "Canvas/Ledger/Name", "備抵損失－應收帳款　帳號 1148"},
    {"S6_Trial", "Canvas/Ledger/Row0/Balance", "貸 1,234,567"},
    {"S6_Trial", "Canvas/Ledger/Row0/Debit", "1,234,567"},
    {"S6_Trial", "Canvas/Ledger/Totals", "（前 99 列未列出）借方合計 12,345,678　貸方合計 12,345,678"},
    {"S6_Trial", "Canvas/Drill/Heading", "找錯 6 / 6：這筆分錄過帳時出了一個錯"},
    {"S6_Trial", "Canvas/Drill/Entry", "第 27 筆　12/31　預付12月至次年5月共六個月店面租金60,000元，開立支票支付\n借 預付租金 60,000；貸 銀行存款 60,000"},
    {"S6_Trial", "Canvas/Drill/Hides/Text", "× 無法發現"},
    {"S6_Trial", "Canvas/Notice",
     "× 第 27 筆（預付12月至次年5月共六個月店面租金60,000元，開立支票支付）「預付租金」借方 60,000 誤過為 6,000（移位）：餘額有錯的是「預付租金」\n"
     "× 試算表借方合計 1,471,000，貸方合計 1,525,000，差額 54,000：借貸不平衡，試算表能發現這個錯誤；差額可被 9 整除（54,000 ÷ 9 ＝ 6,000），是移位或換位的線索\n"
     "× 借方：「預付租金」試算表上是 借 6,000，改正後應為 借 60,000（第 27 筆「預付租金」借方 60,000 誤過為 6,000（移位））"},
    {"S6_Trial", "Canvas/Result/Panel/Summary", "試算表 30 列、找錯 6 / 6 題，一次就正確 36 項；用時 99:59"},
    {"S6_Adjusting", "Canvas/Title", "調整　晨光設計工作室（新開業）"},
    {"S6_Adjusting", "Canvas/Fact/Heading", "第 10 筆調整　應計費用"},
    {"S6_Adjusting", "Canvas/Fact/Text",
     "冷藏展示櫃及收銀機成本120,000元，殘值12,000元，耐用5年，按直線法提列6月份折舊\n期末存貨 1,234,567，並將進貨的減項自銷貨成本轉出"},
    {"S6_Adjusting", "Canvas/Entry/LedgerLine", "「備抵損失－應收帳款」目前餘額 貸 9,999,999"},
    {"S6_Adjusting", "Canvas/Entry/Row0/Account/Text", "×備抵損失－應收帳款"},
    {"S6_Adjusting", "Canvas/Entry/Row0/Balance/Text", "×貸 1,234,567"},
    {"S6_Adjusting", "Canvas/Entry/Row0/Debit/Text", "×1,234,567"},
    {"S6_Adjusting", "Canvas/Side/Text", "第 5 列餘額在貸"},
    {"S6_Adjusting", "Canvas/Notice",
     "× 第 1 列：備抵損失－應收帳款是資產的抵銷科目，貸方記增加，餘額在貸方；這筆調整使它增加，記在貸方\n"
     "× 第 2 列：預期信用減損損失是費用，借方記增加，餘額在借方；這筆調整使它增加，記在借方\n"
     "依據：「應收帳款」1,234,567 × 2.5% ＝ 30,864，備抵已有 12,000，補提 18,864：借 預期信用減損損失 18,864；貸 備抵損失－應收帳款 18,864"},
    {"S6_Adjusting", "Canvas/Result/Panel/Summary", "完成 10 / 10 筆調整，一次就正確 10 筆；用時 99:59"},
    {"S6_Closing", "Canvas/Title", "結帳　晨光設計工作室（新開業）"},
    {"S6_Closing", "Canvas/Entry/Heading", "第 4 筆結帳分錄"},
    {"S6_Closing", "Canvas/EntryText", "結清業主往來"},
    {"S6_Closing", "Canvas/LedgerLine", "「備抵損失－應收帳款」目前餘額 貸 9,999,999"},
    {"S6_Closing", "Canvas/Entry/Row15/Account/Text", "×備抵損失－應收帳款"},
    {"S6_Closing", "Canvas/Entry/Row15/Balance/Text", "×貸 1,234,567"},
    {"S6_Closing", "Canvas/Entry/Row15/Debit/Text", "×1,234,567"},
    {"S6_Closing", "Canvas/Side/Text", "第 16 列餘額在貸"},
    {"S6_Closing", "Canvas/Notice",
     "× 第 12 列：業主往來借餘（業主提取）結清時轉入業主資本借方，業主權益減少\n"
     "× 第 13 列：備抵損失－應收帳款是資產的抵銷科目，結帳時借記，轉入本期損益\n"
     "× 第 14 列：這筆結帳分錄不記「備抵損失－應收帳款」\n"
     "依據：費用類科目結轉的合計 1,234,567 借記本期損益：借 本期損益 1,234,567；貸 預期信用減損損失 1,234,567、利息費用 1,234,567"},
    {"S6_Closing", "Canvas/Result/Panel/Summary", "完成 16 / 16 筆結帳分錄，一次就正確 16 筆；用時 99:59"},
    {"S6_Statements", "Canvas/Title", "報表　晨光設計工作室（新開業）"},
    {"S6_Statements", "Canvas/Progress", "第 99 / 99 段"},
    {"S6_Statements", "Canvas/Sheet/Entity", "十二個字的商店名稱也放得下"},
    {"S6_Statements", "Canvas/Sheet/Period", "民國 113 年 12 月 1 日至 12 月 31 日"},
    {"S6_Statements", "Canvas/Sheet/Row0/Label", "　　減：備抵損失－應收帳款"},
    {"S6_Statements", "Canvas/Sheet/Row0/Cell1/Text", "× (9,999,999)"},
    {"S6_Statements", "Canvas/Step1/Text", "② 業主權益變動表　✓"},
    {"S6_Statements", "Canvas/Notice",
     "× 減：備抵損失－應收帳款：「備抵損失－應收帳款」結帳後餘額 貸 1,234,567，是資產的抵銷科目，列為減項\n"
     "× 不動產、廠房及設備合計：不動產、廠房及設備合計＝辦公設備 1,234,567＋運輸設備 1,234,567－累計折舊 1,234,567＝1,234,567\n"
     "（另有 9 格也要改）"},
    {"S6_Statements", "Canvas/Result/Panel/Summary", "完成 99 / 99 段，一次就正確 99 段；用時 99:59\n本期淨損 12,345,678，資產總額 12,345,678"},
    {"S6_PostingT", "Canvas/Title", "過帳（T字帳）　晨光設計工作室（新開業）"},
    {"S6_PostingT", "Canvas/Ledger/Name", "備抵損失－應收帳款　帳號 1148"},
    {"S6_PostingT", "Canvas/Ledger/BalanceLine", "目前餘額 貸 12,345,678"},
    {"S6_PostingT", "Canvas/Ledger/DebitRow0/Date", "12/31"},
    {"S6_PostingT", "Canvas/Ledger/CreditRow0/Amount", "12,345,678"},
    {"S6_PostingT", "Canvas/Ledger/New/Debit/Text", "× 12,345,678"},
    {"S6_PostingT", "Canvas/Ledger/New/Balance/Text", "× 1,234,567"},
    {"S6_Practical", "Canvas/Title", "術科模擬　晨光設計工作室（新開業）"},
    {"S6_Practical", "Canvas/Progress", "已填 999 格"},
    {"S6_Practical", "Canvas/Clock/Text", "剩餘 180:00"},
    {"S6_Practical", "Canvas/Tabs/Tab6/Text", "工作底稿 12.34"},
    {"S6_Practical", "Canvas/Tabs/Tab5/Text", "工作底稿 30 分"},
    {"S6_Practical", "Canvas/Sheet/Head9", "資產負債表\n貸方"},
    {"S6_Practical", "Canvas/Sheet/Row11/Label", "備抵損失－應收帳款 貸 1,234,567"},
    {"S6_Practical", "Canvas/Sheet/Row11/Cell9/Text", "9,999,999"},
    {"S6_Practical", "Canvas/Context",
     "第 27 筆　12/31　預付12月至次年5月共六個月店面租金60,000元，開立支票支付：過帳後「備抵損失－應收帳款」的餘額\n"
     "× 你填 借 1,234,567，正確是 貸 1,234,567：餘額＝上一筆餘額 貸 1,234,567，貸方 1,234,567，得 貸 1,234,567（備抵損失－應收帳款是資產的抵銷科目，貸方記增加）"},
    {"S6_Practical", "Canvas/Notice", "格子裡是正確的數字：綠底答對，紅底答錯或沒填；點一格看你填的和原因，◀ ▶ 逐格訂正。"},
    {"S6_Practical", "Canvas/ReviewBar/Position", "訂正 999 / 999"},
    {"S6_Practical", "Canvas/Confirm/Panel/Text", "還有 999 格該填而沒有填。交卷後就不能再改。"},
    {"S6_Practical", "Canvas/Result/Panel/Summary",
     "時間到，已自動交卷。得分 99.99 分（滿分 100）　× 未達六成\n過帳 12.34/20　試算表 12.34/15　調整 12.34/20\n工作底稿 12.34/30　結帳 12.34/15"},
    {"S6_Cycle", "Canvas/Practical/Text", "繼續"},
    {"S6_Cycle", "Canvas/PracticalNote", "作答中：已用 179:59"},
    {"S6_Cycle", "Canvas/PracticalNote", "最佳 99.99 分・上次 99.99 分"},
    {"S6_Cycle", "Canvas/PracticalClock/Text", "術科計時：不限時（正計時）"},
};

// A text that did not stand, kept with the place it belongs to and the size it was drawn at, so
// that the report shows whether the size or the room was short.
struct Problem {
    std::string where, text;
    float size;
};

// The size the label draws the text at, and whether the text then stands inside the box.
bool stands(const Label& l, const std::string& text, float* drawn) {
    // Without a min_size the label's own size is both the upper and the lower bound, so a label of
    // 24 is tried at 24 only. With a min_size of 18 the text may come out anywhere from 24 down to
    // 18.
    const host::FittedText fitted = host::fit_text(text, l.box, l.size, l.min_size > 0 ? l.min_size : l.size);
    *drawn = fitted.size;
    // Both conditions are needed. A label whose min_size is 12 may have its text fitted at 14,
    // which stands inside the box but is refused for being below 16. The fitted text is measured,
    // not the one passed in, because that is the text to be drawn at this size.
    return fitted.size >= 16 && host::text_fits(fitted.text, l.box, fitted.size);
}

// A plain TEST without the game fixture, as nothing here has to run: the scene files are data to
// be read. The first loop goes over the files and the second over the table, and both add to one
// list of problems.
TEST(TextRoomTest, NoTextOfAnySceneIsBelowSixteenPixelsOrTouchesItsBox) {
    // Kept for all scenes beyond the first loop because the table refers to any of them; the texts
    // of a scene are needed only while its own file is checked.
    std::map<std::string, std::map<std::string, Label>> labels_of;
    std::vector<Problem> problems;
    for (const auto& entry : std::filesystem::directory_iterator(test::real_resources() / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        // S1_Stage1.json becomes S1_Stage1, the form used in the table's first column.
        const std::string scene = entry.path().stem().string();
        const host::Value file = host::Value::parse_json(read(entry.path()));
        std::map<std::string, std::string> texts;
        // A scene may have several root objects. They all add to the same maps, each starting from
        // an empty path.
        for (const host::Value& root : file.find("objects")->as_array()) collect(root, "", labels_of[scene], texts);
        for (const auto& [path, text] : texts) {
            // An empty text draws nothing, so there is nothing to measure. Such a label is often
            // one the game fills, and its room is then a matter for the table.
            if (text.empty()) continue;
            // Both parts have to be in the path for it to be passed over: Canvas/Panels/Q3/Line1
            // is, while a choice such as Canvas/Panels/Q3/A/Text is still measured.
            if (path.find("/Panels/Q") != std::string::npos && path.find("/Line") != std::string::npos) continue;
            float drawn = 0;
            // The lookup cannot miss, because collect records the label under a path before it
            // records a text there.
            if (!stands(labels_of[scene].at(path), text, &drawn)) problems.push_back({scene + ":" + path, text, drawn});
        }
    }
    for (const RunTimeText& t : kRunTimeTexts) {
        // A scene name with no file gives an empty map here, so its rows end in the failure below
        // instead of stopping the test.
        const auto& labels = labels_of[t.scene];
        const auto it = labels.find(t.path);
        // A missing label has to fail. Otherwise a label renamed or moved in its scene would drop
        // out of the check without notice. The row is then left, as there is no box to measure it
        // with.
        if (it == labels.end()) {
            ADD_FAILURE() << t.scene << ":" << t.path << " is no label";
            continue;
        }
        float drawn = 0;
        if (!stands(it->second, t.text, &drawn)) problems.push_back({std::string(t.scene) + ":" + t.path, t.text, drawn});
    }
    // ADD_FAILURE does not end the test, so one run lists every text that has to be shortened or
    // given more room. Rows without a label have been reported before these.
    for (const Problem& p : problems) ADD_FAILURE() << p.where << " 「" << p.text << "」 at " << p.size << " px";
}

}  // namespace
