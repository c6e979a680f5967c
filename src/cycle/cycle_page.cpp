#include "cycle/cycle_page.h"

#include <set>

#include "books/case_library.h"
#include "cycle/cycle_play.h"
#include "host/registry.h"

void CyclePage::first_frame() { show(); }

void CyclePage::step(int by) {
    const auto& cases = books::library();
    const books::Case* now = cycle::chosen_case();
    if (!now) return;
    const int n = static_cast<int>(cases.size());
    const int at = static_cast<int>(now - cases.data());
    cycle::choose_case(cases[static_cast<std::size_t>((at + by + n) % n)].id);
    show();
}

void CyclePage::ToggleClock() {
    const int now = cycle::clock_minutes();
    const int n = static_cast<int>(std::size(cycle::kClockChoices));
    int at = 0;
    while (at < n && cycle::kClockChoices[at] != now) ++at;
    cycle::set_clock_minutes(cycle::kClockChoices[(at + 1) % n]);
    show();
}

void CyclePage::show() {
    ClockCaption->text = "計時：" + cycle::clock_words(cycle::clock_minutes());
    const books::Case* c = cycle::chosen_case();
    if (!c) {
        CaseTitle->text = "沒有可用的案例";
        CaseNote->text = "Cases 資料夾裡沒有能使用的案例（請用 jiedai check 檢查）";
        CasePosition->text.clear();
        return;
    }
    const auto& cases = books::library();
    CaseTitle->text = std::string(c->business == books::Business::Service ? "服務業" : "買賣業") + "　" + c->title;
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
    c.routine("ToggleClock", &CyclePage::ToggleClock);
    c.on_reset([] { cycle::forget(); });
});
}  // namespace
