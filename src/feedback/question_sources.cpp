/*
 * Each form's source is a closure that looks up the question only when called: it reads the stage
 * controller's static row number, or the active panel, at that moment. Cards and panels pass the
 * values to classification_question(), direction_question() or panel_question(), which fill the
 * item key, right answer and reason, and the closure then adds what depends on the screen, the
 * choices and the picture. Entry questions are built wholly inside their closure. The item keys
 * made here must stay stable, since the review shares them.
 */
#include "feedback/question_sources.h"

#include "entry/entry_result_view.h"
#include "entry/question_controller.h"
#include "host/object.h"
#include "host/registry.h"
#include "host/scenes.h"
#include "host/ui.h"
#include "learn/reasons.h"
#include "learn/review_queue.h"
#include "quiz/card_levels.h"
#include "quiz/classification_quiz.h"
#include "quiz/direction_quiz.h"

namespace feedback {

std::string card_item(const std::string& table, int no) { return table + "#" + std::to_string(no); }
// Gives for example "Stage1_Level1#7#增加", so a card's two changes are separate items and neither
// meets the card's classification item "Stage1_Level1#7".
std::string direction_item(const std::string& table, int no, bool increase) {
    return card_item(table, no) + (increase ? "#增加" : "#減少");
}
std::string entry_item(const std::string& table, int no) { return table + "#" + std::to_string(no); }
// The prefix is the same for every panel, so the number alone tells panel items apart.
std::string panel_item(int no) { return "QuestionBank#" + std::to_string(no); }

Question classification_question(const std::string& table, int no, const std::string& account,
                                 const std::string& category) {
    Question q;
    q.kind = learn::QuestionKind::Classification;
    q.item = card_item(table, no);
    q.question = account;
    q.expected = category;
    q.category = category;
    q.reason = learn::classification_reason(account, category);
    q.retried_on_miss = true;
    q.retried_on_timeout = true;
    return q;
}

// The caller has already settled the side: debit is turned into words here and not checked against
// the category. Unlike a classification question, this one leaves retried_on_miss at its default.
Question direction_question(const std::string& table, int no, const std::string& account, const std::string& category,
                            bool increase, bool debit) {
    Question q;
    q.kind = learn::QuestionKind::Direction;
    q.item = direction_item(table, no, increase);
    q.question = account + (increase ? " 增加" : " 減少");
    q.expected = learn::side_word(debit);
    q.category = category;
    q.reason = learn::direction_reason(account, increase, debit);
    q.retried_on_timeout = true;
    return q;
}

// The choices stay empty here because the key does not supply them; panel_source() reads them off
// the panel.
Question panel_question(const PanelKey& key) {
    Question q;
    q.kind = learn::QuestionKind::Panel;
    q.item = panel_item(key.no);
    q.question = key.question;
    q.expected = key.answer;
    q.category = key.topic;
    q.reason = key.explanation;
    return q;
}

namespace {

// The card's picture as it shows now (none when the card is a plain one with the name).
std::shared_ptr<host::Sprite> card_picture() {
    // A missing object or a missing Image component both give a null picture, not an error.
    const host::Object* image = host::try_find_object(quiz::kCardImagePath);
    const host::Image* picture = image ? image->find_component<host::Image>() : nullptr;
    return picture ? picture->sprite() : nullptr;
}

// Controller is a template parameter because each level keeps its rows and question number in its
// own statics. The closure holds table as a bare pointer, so it must outlive the closure, as the
// literals in source_for() do.
template <class Controller>
QuestionSource classification_source(const char* table) {
    return [table]() -> std::optional<Question> {
        const auto& row = Controller::Rows.Find(&Controller::Row::No, Controller::f_QuestionNumber);
        Question q = classification_question(table, row.No(), row.Questiontitle(), row.Assetaccounts());
        q.choices = {"資產", "負債", "權益", "收入", "費用"};
        q.picture = card_picture();
        return q;
    };
}

template <class Controller>
QuestionSource direction_source(const char* table) {
    return [table]() -> std::optional<Question> {
        // Only 1 (increase) and 2 (decrease) name a change; with any other value there is no
        // question to report.
        if (Controller::f_HorL != 1 && Controller::f_HorL != 2) return std::nullopt;
        const bool increase = Controller::f_HorL == 1;
        const auto& row = Controller::Rows.Find(&Controller::Row::No, Controller::f_QuestionNumber);
        // The row holds one flag per change, true for debit: f_HorL 2 with a false Lowerstatusbool
        // gives 減少 and 貸方.
        const bool debit = increase ? row.Higherstatusbool() : row.Lowerstatusbool();
        Question q = direction_question(table, row.No(), row.Questiontitle(), row.Assetaccounts(), increase, debit);
        q.choices = {"借方", "貸方"};
        q.picture = card_picture();
        return q;
    };
}

template <class Controller>
QuestionSource entry_source(const char* table) {
    return [table]() -> std::optional<Question> {
        using Stage = typename Controller::Stage;
        // The pool is kept in a local so that row, found in it, can be referred to until the
        // question is built.
        const auto rows = Stage::pool_rows();
        const auto& row = entry::row_numbered<Stage>(rows, Controller::f_QuestionNumber);
        Question q;
        q.kind = learn::QuestionKind::Entry;
        q.item = entry_item(table, row.No());
        q.question = row.Questiontitle();
        q.category = "分錄";
        std::string rules;
        // Going through the sides first lists every debit before the credits, whatever the order
        // of the row's lines, as in "借：現金 500；貸：收入 500". Unused lines are skipped.
        for (const char* side : {"J", "D"})
            for (int line = 0; line < Stage::kLines; ++line) {
                const std::string& account = entry::item_of<Stage>(row, line);
                if (account == entry::kNoAccount || entry::status_of<Stage>(row, line) != side) continue;
                if (!q.expected.empty()) q.expected += "；";
                // side is a char pointer, so one operand is made a std::string to compare the text
                // and not the addresses.
                q.expected += std::string(side == std::string("J") ? "借：" : "貸：") + account + " " +
                              entry::amount_of<Stage>(row, line);
                if (!rules.empty()) rules += "；";
                rules += learn::entry_line_rule(account, side == std::string("J"));
            }
        q.reason = rules;
        return q;
    };
}

QuestionSource panel_source(const host::ObjectRef& panels) {
    return [panels]() -> std::optional<Question> {
        // The first active child with a PanelKey wins; active children without one are passed
        // over.
        for (const host::Object* panel : panels->children()) {
            if (!panel->active_self()) continue;
            const PanelKey* key = panel->find_component<PanelKey>();
            if (!key) continue;
            Question q = panel_question(*key);
            // A wrong choice turns red and the question stays for another.
            q.retried_on_miss = true;
            // A choice without a caption is left out and not kept as a blank, so positions can
            // shift: with C missing, D's text is the third choice.
            for (const char* letter : {"A", "B", "C", "D"}) {
                const host::Object* choice = panel->child(letter);
                const host::Object* caption = choice ? choice->child("Text") : nullptr;
                const host::TextLabel* text = caption ? caption->find_component<host::TextLabel>() : nullptr;
                if (text) q.choices.push_back(text->text);
            }
            return q;
        }
        return std::nullopt;
    };
}

}  // namespace

// The 第二關 forms pass the same table names as 第一關, so one card number gives related keys in both;
// the suffix from direction_item() keeps them apart.
QuestionSource source_for(const std::string& form, const host::ObjectRef& panels) {
    if (form == "S1L1") return classification_source<QuestionDataControllerS1L1_01>("Stage1_Level1");
    if (form == "S1L2") return classification_source<QuestionDataControllerS1L2_01>("Stage1_Level2");
    if (form == "S2L1") return direction_source<QuestionDataControllerS2L1_01>("Stage1_Level1");
    if (form == "S2L2") return direction_source<QuestionDataControllerS2L2_01>("Stage1_Level2");
    if (form == "S3L1") return entry_source<QuestionDataController>("Project_001");
    if (form == "S3L2") return entry_source<QuestionDataController_002_01>("Stage3_Level2");
    if (form == "Panel") return panel_source(panels);
    if (form == "Review") return [] { return learn::review_question(); };
    return {};
}

}  // namespace feedback
