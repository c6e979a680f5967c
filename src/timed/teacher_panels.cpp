// timed/teacher_panels.cpp — dealing a teacher's bank onto the panels a scene was made with.
#include "timed/teacher_panels.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "host/assets.h"
#include "host/failure.h"
#include "host/logging.h"
#include "host/notices.h"
#include "host/object.h"
#include "host/ui.h"
#include "tables/question_bank.h"
#include "tables/tables.h"
#include "timed/panel_key.h"
#include "timed/wrong_choice.h"

namespace timed {
namespace {

// The name handed to the parser and shown to the player; the resource lookups take the same path
// with its extension apart.
const char* const kBankFile = "ExcelData/QuestionBank.csv";
// Position matters: letter i carries choice i of a question, so an answer of 3 belongs to C.
const char* const kLetters[] = {"A", "B", "C", "D"};

// A named part of a panel; a scene without it fails here, under the guard, like a missing path.
host::Object& part(const host::Object& parent, const char* name) {
    if (host::Object* found = parent.child(name)) return *found;
    throw host::Failure(host::FailureKind::MissingObject, parent.path() + "/" + name);
}

host::TextLabel& label_of(const host::Object& parent, const char* name) {
    return part(parent, name).component<host::TextLabel>();
}

// Only the routine's name is compared, so the object it is bound to makes no difference.
bool calls_routine(const host::Button& button, const std::string& routine) {
    return std::any_of(button.calls.begin(), button.calls.end(),
                       [&](const host::BoundCall& c) { return c.routine == routine; });
}

// What the scene's right and wrong choices do, read from its own buttons.
struct ChoiceBindings {
    std::vector<host::BoundCall> right_calls, wrong_calls;
    std::string right_sound, wrong_sound;
};

// Sorts the four buttons by whether they call ToQ and copies their calls and sounds. Later letters
// overwrite earlier ones: when B is right, the wrong set ends up as D's.
ChoiceBindings bindings_of(host::Object& panel) {
    ChoiceBindings b;
    for (const char* letter : kLetters) {
        const host::Button& button = part(panel, letter).component<host::Button>();
        const bool right = calls_routine(button, "ToQ");
        (right ? b.right_calls : b.wrong_calls) = button.calls;
        (right ? b.right_sound : b.wrong_sound) = button.sound;
    }
    return b;
}

void move_by(host::Object& object, float dy) {
    host::Vec3 at = object.position();
    at.y += dy;
    object.set_position(at);
}

// Every filled panel takes the scene's two-line layout, whatever its shipped question needed.
void lay_out_two_lines(host::Object& panel) {
    // Both branches shift objects from where they stand now, so a second call on the same panel
    // would move them again; each panel is to be laid out once per refill.
    host::Object& line1 = part(panel, "Line1");
    if (host::Object* line2 = panel.child("Line2")) {
        line2->set_active(false);
        move_by(line1, tables::kPanelLinePitch / 2);
    } else {
        // With no Line2 to take over, room has to be made: Topic and the choices move half a pitch
        // in opposite directions, which widens the space between them by one full pitch.
        move_by(part(panel, "Topic"), -tables::kPanelLinePitch / 2);
        for (const char* letter : kLetters) move_by(part(panel, letter), tables::kPanelLinePitch / 2);
    }
    line1.set_size({line1.size().x, 2 * tables::kPanelLinePitch});
}

// Needs q.answer within 1..4, since it indexes the choices as answer - 1, and a panel that already
// has its PanelKey.
void fill(host::Object& panel, const tables::BankQuestion& q, const ChoiceBindings& b) {
    PanelKey& key = panel.component<PanelKey>();
    key.no = q.no;
    key.topic = q.topic;
    key.question = tables::trimmed_cell(q.question);
    // Built with the same two calls as the caption below, so the key's answer equals the text on
    // the right button character for character.
    key.answer = tables::panel_choice_text(q.answer - 1, tables::trimmed_cell(q.choices[static_cast<std::size_t>(q.answer - 1)]));
    key.explanation = q.explanation;
    label_of(panel, "Topic").text = "【" + q.topic + "】";
    lay_out_two_lines(panel);
    host::TextLabel& question = label_of(panel, "Line1");
    question.text = key.question;
    question.min_size = tables::kPanelQuestionMinSize;
    for (int i = 0; i < 4; ++i) {
        host::Object& choice = part(panel, kLetters[i]);
        host::TextLabel& caption = label_of(choice, "Text");
        caption.text = tables::panel_choice_text(i, tables::trimmed_cell(q.choices[static_cast<std::size_t>(i)]));
        caption.min_size = tables::kPanelChoiceMinSize;
        host::Button& button = choice.component<host::Button>();
        const bool right = i == q.answer - 1;
        button.calls = right ? b.right_calls : b.wrong_calls;
        button.sound = right ? b.right_sound : b.wrong_sound;
        // Checking first keeps a choice that already has the component from getting a second one.
        if (!right && !choice.find_component<WrongChoice>()) choice.add_component<WrongChoice>();
    }
}

// The topics of the scene's panels, in the order the panels first take them.
std::vector<std::string> panel_topics(std::span<host::ObjectRef> panels) {
    // The order of this list decides the order of dealing, and its indexes are shared with the
    // queues in refill_from_teacher_bank.
    std::vector<std::string> topics;
    for (host::ObjectRef& panel : panels) {
        if (!panel.alive()) continue;
        const PanelKey* key = panel->find_component<PanelKey>();
        if (key && std::find(topics.begin(), topics.end(), key->topic) == topics.end()) topics.push_back(key->topic);
    }
    return topics;
}

}  // namespace

std::optional<int> refill_from_teacher_bank(std::span<host::ObjectRef> panels) {
    const host::Resources& resources = host::resources();
    if (!resources.from_content("ExcelData/QuestionBank", ".csv")) return std::nullopt;
    // Must stay alive and unchanged until dealing ends, because the queues hold pointers to its
    // elements.
    std::vector<tables::BankQuestion> bank;
    try {
        bank = tables::read_bank(resources.read("ExcelData/QuestionBank", ".csv"), kBankFile);
    } catch (const host::Failure& failure) {
        // A bank that fails to read ends as 0 panels filled, not as an exception, so the caller
        // handles it like a bank with no fitting question.
        host::log_line(failure.what());
        tables::tell_player_table_failed(kBankFile, failure, "返回關卡");  // the panels' button
        return 0;
    }
    const std::vector<std::string> topics = panel_topics(panels);
    std::vector<std::deque<const tables::BankQuestion*>> queues(topics.size());
    for (const tables::BankQuestion& q : bank) {
        const auto at = std::find(topics.begin(), topics.end(), q.topic);
        // Questions on a topic that no panel has are dropped here.
        if (at != topics.end()) queues[static_cast<std::size_t>(at - topics.begin())].push_back(&q);
    }
    // Stops at the first dead panel or one without a PanelKey: if the third has none, only the
    // first two are filled, even when the fourth has one.
    std::vector<host::Object*> slots;
    for (host::ObjectRef& panel : panels)
        if (panel.alive() && panel->find_component<PanelKey>()) slots.push_back(&*panel);
        else break;  // the draw runs 1 .. N - 1, so the filled panels must be Q1 onwards
    // Has to be read before the first fill, which rewrites the buttons of this very panel.
    const ChoiceBindings bindings = slots.empty() ? ChoiceBindings{} : bindings_of(*slots.front());
    std::size_t filled = 0;
    // Each round takes at most one question per topic. With three slots, three questions on topic
    // X and one on Y, the panels get X1, Y1, X2 and X3 is left over. A round that deals nothing
    // means the queues are empty and ends the loop, leaving the remaining panels as they were.
    for (bool dealt = true; dealt && filled < slots.size();) {
        dealt = false;
        for (auto& queue : queues) {
            if (queue.empty() || filled == slots.size()) continue;
            fill(*slots[filled++], *queue.front(), bindings);
            queue.pop_front();
            dealt = true;
        }
    }
    // Also reached when there were no slots at all, so a return of 0 has put a message before the
    // player on either path.
    if (filled == 0) host::notify_player_for_scene("自訂題庫沒有這個測驗主題的題目\n" + std::string(kBankFile) + "\n請按「返回關卡」離開");
    return static_cast<int>(filled);
}

}  // namespace timed
