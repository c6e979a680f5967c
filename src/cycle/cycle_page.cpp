/*
 * Lets the player choose a case and two clock settings, and shows what is chosen. The page holds
 * no choice of its own: each button writes through the cycle functions and then calls show(),
 * which reads everything back. The practical exam's part is drawn by show_practical(), which has
 * to accept a null case because it runs before show() checks for one.
 */
#include "cycle/cycle_page.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "books/case_library.h"
#include "cycle/cycle_play.h"
#include "cycle/practical_exam.h"
#include "cycle/task_keep.h"
#include "exam/exam_paper.h"
#include "host/registry.h"
#include "host/save.h"
#include "host/settings.h"

void CyclePage::first_frame() { show(); }

void CyclePage::step(int by) {
    const auto& cases = books::library();
    const books::Case* now = cycle::chosen_case();
    if (!now) return;
    const int n = static_cast<int>(cases.size());
    // The index is a pointer difference, so chosen_case() must point into the vector that
    // library() returns; a copy of the case would break this.
    const int at = static_cast<int>(now - cases.data());
    // Adding n keeps the index from going negative: with 5 cases, one step back from the first
    // gives (0 - 1 + 5) % 5 = 4, the last.
    cycle::choose_case(cases[static_cast<std::size_t>((at + by + n) % n)].id);
    show();
}

void CyclePage::ToggleClock() {
    const int now = cycle::clock_minutes();
    const int n = static_cast<int>(std::size(cycle::kClockChoices));
    int at = 0;
    while (at < n && cycle::kClockChoices[at] != now) ++at;
    // Wraps after the last choice: of three, index 2 gives (2 + 1) % 3 = 0.
    cycle::set_clock_minutes(cycle::kClockChoices[(at + 1) % n]);
    show();
}

void CyclePage::TogglePracticalClock() {
    const int now = cycle::practical_minutes();
    const int n = static_cast<int>(std::size(cycle::kPracticalChoices));
    int at = 0;
    while (at < n && cycle::kPracticalChoices[at] != now) ++at;
    cycle::set_practical_minutes(cycle::kPracticalChoices[(at + 1) % n]);
    show();
}

void CyclePage::show_practical(const books::Case* c) {
    PracticalClockCaption->text = "術科計時：" + cycle::clock_words(cycle::practical_minutes());
    const std::optional<cycle::Kept> paper = c ? cycle::kept("practical", c->id) : std::nullopt;
    PracticalCaption->text = paper ? "繼續" : "開始";
    const host::Save& s = host::settings();
    // A paper in progress takes the note ahead of past scores.
    if (paper) {
        // The limit is the paper's own, kept in minutes, so changing the clock setting does not
        // alter this note. With 120 and 3,000 seconds used, 7,200 - 3,000 = 4,200 shows as 70:00.
        // A limit of 0 shows the time used instead.
        const int limit = std::atoi(paper->cell("limit").c_str()) * 60;
        PracticalNote->text = limit > 0 ? "作答中：剩 " + cycle::clock_text(std::max(limit - paper->seconds, 0))
                                        : "作答中：已用 " + cycle::clock_text(paper->seconds);
    } else if (s.get_int("practical.taken") == 1) {
        PracticalNote->text = "最佳 " + exam::score_text(s.get_int("practical.best")) + " 分・上次 " +
                              exam::score_text(s.get_int("practical.last")) + " 分";
    }
}

void CyclePage::show() {
    ClockCaption->text = "計時：" + cycle::clock_words(cycle::clock_minutes());
    show_practical(cycle::chosen_case());
    const books::Case* c = cycle::chosen_case();
    if (!c) {
        CaseTitle->text = "沒有可用的案例";
        CaseNote->text = "Cases 資料夾裡沒有能使用的案例（請用 jiedai check 檢查）";
        CasePosition->text.clear();
        return;
    }
    const auto& cases = books::library();
    CaseTitle->text = std::string(c->business == books::Business::Service ? "服務業" : "買賣業") + "　" + c->title;
    // The set only tells whether a word has come up before; the text keeps the order of the facts,
    // so kinds A, B, A are listed as A, B.
    std::set<std::string> kinds;
    std::string facts;
    for (const books::Fact& f : c->facts)
        if (kinds.insert(books::fact_kind_word(f.kind)).second) facts += (facts.empty() ? "" : "、") + std::string(books::fact_kind_word(f.kind));
    CaseNote->text = std::to_string(c->year) + " 年 " + std::to_string(c->month) + " 月，" + std::to_string(c->journal.size()) +
                     " 筆交易；期末調整：" + facts;
    CasePosition->text = "案例 " + std::to_string(c - cases.data() + 1) + " / " + std::to_string(cases.size());
}

namespace {
const host::Registration<CyclePage> kCyclePage("CyclePage", [](auto& c) {
    c.field("CaseTitle", &CyclePage::CaseTitle).field("CaseNote", &CyclePage::CaseNote);
    c.field("CasePosition", &CyclePage::CasePosition).field("ClockCaption", &CyclePage::ClockCaption);
    c.routine("PreviousCase", &CyclePage::PreviousCase).routine("NextCase", &CyclePage::NextCase);
    c.field("PracticalClockCaption", &CyclePage::PracticalClockCaption).field("PracticalCaption", &CyclePage::PracticalCaption);
    c.field("PracticalNote", &CyclePage::PracticalNote);
    c.routine("ToggleClock", &CyclePage::ToggleClock).routine("TogglePracticalClock", &CyclePage::TogglePracticalClock);
    // A reset drops the worked cycles, so cycle_of() derives them again when next asked.
    c.on_reset([] { cycle::forget(); });
});
}  // namespace
