/*
 * Keeps the chosen case and clock in the settings, derives each case's cycle once, and passes
 * judged cells and finished plays to the learning history. Figure holds a typed amount as text and
 * turns it into money only when read.
 */
#include "cycle/cycle_play.h"

#include <ctime>
#include <map>

#include "books/case_library.h"
#include "host/scenes.h"
#include "host/save.h"
#include "host/settings.h"
#include "learn/learning.h"

namespace cycle {

namespace {
std::map<std::string, books::Cycle>& worked() {
    static std::map<std::string, books::Cycle> cycles;
    return cycles;
}
}  // namespace

const books::Case* chosen_case() {
    const auto& cases = books::library();
    if (cases.empty()) return nullptr;
    // An unknown stored id falls back to the first case, so null means an empty library.
    if (const books::Case* c = books::find_case(host::settings().get_text("cycle.case"))) return c;
    return &cases.front();
}

void choose_case(const std::string& id) { host::settings().set_text("cycle.case", id); }

int clock_minutes() {
    const int m = host::settings().get_int("cycle.minutes");
    for (int choice : kClockChoices)
        if (choice == m) return m;
    // A stored number that is not among the choices counts as no limit.
    return 0;
}

void set_clock_minutes(int minutes) { host::settings().set_int("cycle.minutes", minutes); }

std::string clock_words(int minutes) { return minutes == 0 ? "不限時（正計時）" : "限時 " + std::to_string(minutes) + " 分鐘"; }

// Minutes do not roll over into hours: 3,905 seconds is 65:05.
std::string clock_text(int seconds) {
    const int m = seconds / 60, s = seconds % 60;
    return (m < 10 ? "0" : "") + std::to_string(m) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

// Map entries stay in place as others are added, so the returned reference holds until forget().
const books::Cycle& cycle_of(const books::Case& c) {
    auto it = worked().find(c.id);
    if (it == worked().end()) it = worked().emplace(c.id, books::derive(c)).first;
    return it->second;
}

void record_cell(const CellAnswer& a) {
    learn::AnswerRecord r;
    r.at = static_cast<std::int64_t>(std::time(nullptr));
    r.stage = host::scene_name();
    r.kind = learn::QuestionKind::Cell;
    r.item = "cycle#" + a.case_id + "#" + a.task + "#" + a.cell;
    r.question = a.question;
    r.given = a.given;
    r.expected = a.expected;
    r.outcome = a.right ? learn::Outcome::Right : a.unanswered ? learn::Outcome::Unanswered : learn::Outcome::Wrong;
    r.seconds = a.seconds;
    r.category = a.category;
    r.reason = a.reason;
    learn::history().record(r);
}

void record_task_play(const std::string& stage, int right, int wrong, double seconds, bool finished) {
    learn::history().record_play({stage, right, wrong, 0, seconds, 0, finished});
}

void Figure::digits(const std::string& more) {
    for (char d : more) {
        // Twelve digits at most keeps std::stoll in value() within range.
        if (d < '0' || d > '9' || text_.size() >= 12) continue;
        // So "007" is kept as "7", and 00 typed into an empty cell leaves it empty.
        if (text_.empty() && d == '0') continue;  // no leading zeros: 0 is the empty cell
        text_ += d;
    }
}

void Figure::backspace() {
    if (!text_.empty()) text_.pop_back();
}

books::Money Figure::value() const { return text_.empty() ? 0 : std::stoll(text_); }

std::string Figure::shown() const { return text_.empty() ? "" : books::format_money(value()); }

std::string money_or_blank(books::Money value) { return value == 0 ? "" : books::format_money(value); }

}  // namespace cycle

namespace cycle {
// References from cycle_of() end here and must not be kept across it.
void forget() {
    worked().clear();
    books::forget_library();
}
}  // namespace cycle
