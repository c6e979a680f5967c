/*
 * Fills the labels and buttons of three pages from the class link and the student list, and turns
 * button presses into calls on them. The pages store no class data in members of their own: each
 * refresh asks again, so a change made by the pump or a switch of student needs no notification.
 * ClassPage and ClassBar redraw every frame, while StudentsPage redraws when it opens or turns a
 * page and remembers only the index of the first student shown. The numbered button methods pass a
 * zero-based row to one shared method, which ignores a row the list does not reach.
 */
#include "classroom/class_pages.h"

#include <algorithm>

#include "classroom/class_link.h"
#include "classroom/class_store.h"
#include "classroom/students.h"
#include "host/object.h"
#include "host/registry.h"
#include "host/scenes.h"

namespace classroom {

// The order of the tests decides: done wins whatever the counts say, and a play without an answer
// already counts as begun, so 0 answers and 1 play read 「答對 0 / 0 題」.
std::string progress_words(const Assignment& a) {
    if (a.progress.done) return "已完成 ✓";
    if (a.progress.answers == 0 && a.progress.plays == 0) return "尚未開始";
    return "答對 " + std::to_string(a.progress.right) + " / " + std::to_string(a.progress.answers) + " 題";
}

namespace {
// The class code stands in for an empty class name: code K7QWXR with seat 7 begins 「K7QWXR・座號 7」.
std::string class_words(const Membership& link) {
    if (!link.joined()) return "尚未加入班級";
    return (link.class_name.empty() ? link.code : link.class_name) + "・座號 " + std::to_string(link.seat) + "・" + link.nickname;
}

// Gives 0 for anything but one or two digits and leaves the verdict on the seat to join(): "7" and
// "07" give 7, while "", "-1" and "123" give 0. With the length limited first, std::stoi can
// neither throw nor overflow.
int seat_from(const std::string& typed) {
    // isdigit is undefined for negative values, so the bytes of typed Chinese text have to arrive
    // as unsigned char.
    if (typed.empty() || typed.size() > 2 || !std::all_of(typed.begin(), typed.end(), [](unsigned char c) { return std::isdigit(c); }))
        return 0;
    return std::stoi(typed);
}
}  // namespace

}  // namespace classroom

// --- 設定 → 班級 ---------------------------------------------------------------------------------

void ClassPage::enabled() {
    // The form starts from the saved class, so joining again needs no retyping. A seat of 0 means
    // none is known and leaves the field blank.
    const classroom::Membership link = classroom::membership();
    Server->text = link.server.empty() ? "http://" : link.server;
    Code->text = link.code;
    Seat->text = link.seat > 0 ? std::to_string(link.seat) : "";
    Nickname->text = link.nickname;
    Notice->text = "";
}

void ClassPage::every_frame() {
    const classroom::Membership link = classroom::membership();
    const std::string sync = classroom::sync_words();
    Status->text = "目前：" + classroom::class_words(link) + (sync.empty() ? "" : "（" + sync + "）");
    const classroom::JoinResult& result = classroom::join_result();
    // Idle has no words, so the notice stays as it is. In the other states the words are copied
    // each frame, which is how the server's answer replaces the waiting text.
    if (result.state != classroom::JoinState::Idle) Notice->text = result.words;
}

void ClassPage::Join() {
    classroom::join(Server->text, Code->text, classroom::seat_from(Seat->text), Nickname->text);
    // Read back at once, so a refusal decided on this computer shows without waiting for the next
    // frame.
    Notice->text = classroom::join_result().words;
}

// --- 換人 ---------------------------------------------------------------------------------------

void StudentsPage::enabled() {
    const auto list = classroom::students();
    const int current = classroom::current_student();
    // Opens on the page that holds the current student: index 10 with 8 buttons gives 10 - 2 = 8,
    // the start of the second page.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].number == current && !Buttons.empty()) first_ = i - i % Buttons.size();  // a scene may give none
    NewName->text = "";
    Notice->text = "";
    show();
}

void StudentsPage::show() {
    const auto list = classroom::students();
    const int current = classroom::current_student();
    // first_ outlives the list it was worked out from, so an index past the end goes back to the
    // first page.
    if (first_ >= list.size()) first_ = 0;
    for (std::size_t row = 0; row < Buttons.size(); ++row) {
        const std::size_t at = first_ + row;
        // Buttons past the last student are hidden, which leaves the last page short. Names may
        // hold fewer entries than Buttons; such a row keeps its button and gets no text.
        Buttons[row]->set_active(at < list.size());
        if (at < list.size() && row < Names.size())
            Names[row]->text = (list[at].number == current ? "✓ " : "") + list[at].name;
    }
    // Rounds up: 17 students on 8 buttons give (17 + 7) / 8 = 3 pages, and first_ = 8 then reads
    // as page 2.
    const std::size_t pages = (list.size() + Buttons.size() - 1) / std::max<std::size_t>(Buttons.size(), 1);
    Paging->set_active(pages > 1);
    Page->text = pages > 1 ? "第 " + std::to_string(first_ / Buttons.size() + 1) + " / " + std::to_string(pages) + " 頁" : "";
}

// The row counts from the top of the page shown, so row 2 with first_ at 8 means the student at
// index 10.
void StudentsPage::choose(std::size_t row) {
    const auto list = classroom::students();
    const std::size_t at = first_ + row;
    if (at >= list.size()) return;
    // The student already playing needs no switch, only the scene that a switch would have ended
    // on.
    if (list[at].number == classroom::current_student()) return host::load_scene(ThenScene);
    classroom::choose(list[at].number, ThenScene);
}

void StudentsPage::Choose1() { choose(0); }
void StudentsPage::Choose2() { choose(1); }
void StudentsPage::Choose3() { choose(2); }
void StudentsPage::Choose4() { choose(3); }
void StudentsPage::Choose5() { choose(4); }
void StudentsPage::Choose6() { choose(5); }
void StudentsPage::Choose7() { choose(6); }
void StudentsPage::Choose8() { choose(7); }

void StudentsPage::PreviousPage() {
    // first_ is unsigned, so subtracting more than it holds would wrap to a huge index; it stops
    // at 0 instead.
    first_ = first_ >= Buttons.size() ? first_ - Buttons.size() : 0;
    show();
}

void StudentsPage::NextPage() {
    // Moves only when the next page would show someone: with 17 students and 8 buttons first_ goes
    // 0, 8, 16 and stays there, as 24 is past the end.
    if (first_ + Buttons.size() < classroom::students().size()) first_ += Buttons.size();
    show();
}

void StudentsPage::Add() {
    // Blank means nothing but ASCII spaces, which includes the empty text.
    if (NewName->text.find_first_not_of(' ') == std::string::npos) {
        Notice->text = "請先輸入新同學的名字或暱稱";
        return;
    }
    // Tested before add(), so a full computer gets its own reason and not the message about the
    // save folder below.
    if (classroom::students().size() >= static_cast<std::size_t>(classroom::kMostStudents)) {
        Notice->text = "這台電腦最多 " + std::to_string(classroom::kMostStudents) + " 位學生";
        return;
    }
    if (classroom::add(NewName->text, ThenScene) == 0) Notice->text = "無法在這台電腦新增學生：存檔資料夾不能寫入";
}

// --- the stage selection's strip and 作業 --------------------------------------------------------

void ClassBar::enabled() {
    // Closed before every_frame() runs, because that call also fills the rows of an open dialog.
    // Calling it here gives the strip its text as soon as it is enabled.
    Dialog->set_active(false);
    classroom::refresh_assignments();
    every_frame();
}

void ClassBar::every_frame() {
    const classroom::Membership link = classroom::membership();
    const std::string sync = classroom::sync_words();
    const std::string words = link.joined() ? (link.class_name.empty() ? link.code : link.class_name) + "・" + sync : "";
    const std::string student = "學生：" + classroom::current_name();
    Student->text = link.joined() ? student : "";
    StudentAlone->text = link.joined() ? "" : student;
    Sync->text = words;
    const auto list = classroom::assignments();
    // Counts the whole list, including assignments beyond the dialog's rows and those this
    // computer cannot play.
    const auto open = std::count_if(list.begin(), list.end(), [](const classroom::Assignment& a) { return !a.progress.done; });
    HomeworkButton->set_active(link.joined());
    HomeworkCaption->text = open > 0 ? "作業 " + std::to_string(open) + " 項" : "作業";
    // Repeated while the dialog is open, so new progress and the end of a content set's download
    // appear without reopening it.
    if (Dialog->active_self()) show_list();
}

// Rows sets how many assignments are drawn. The other lists are read with the same index, so a
// scene has to give each of them an entry for every row.
void ClassBar::show_list() {
    const auto list = classroom::assignments();
    for (std::size_t row = 0; row < Rows.size(); ++row) {
        const bool shown = row < list.size();
        Rows[row]->set_active(shown);
        if (!shown) continue;
        const classroom::Assignment& a = list[row];
        Titles[row]->text = a.title;
        Dues[row]->text = "期限 " + a.due;
        // An assignment that cannot be played here stays listed, but says so in place of its
        // progress and loses its start button.
        Progresses[row]->text = classroom::playable(a) ? classroom::progress_words(a) : "請在老師指定的電腦上練習";
        StartButtons[row]->set_active(classroom::playable(a));
    }
    // The first match wins, so the download message hides the others. Seven assignments on five
    // rows give 「還有 2 項」.
    More->text = classroom::preparing_content() ? "正在下載並檢查老師的教材…"
                 : list.empty()                 ? "目前沒有作業"
                 : list.size() > Rows.size()    ? "還有 " + std::to_string(list.size() - Rows.size()) + " 項，請先完成上面的作業"
                                                : "";
}

void ClassBar::OpenHomework() {
    Dialog->set_active(true);
    classroom::refresh_assignments();
    show_list();
}

void ClassBar::CloseHomework() { Dialog->set_active(false); }

// Looks the row up in the list as it stands now and tests playable() again, rather than relying on
// what was last drawn. The redraw after begin() lets the download message show at once.
void ClassBar::start(std::size_t row) {
    const auto list = classroom::assignments();
    if (row >= list.size() || !classroom::playable(list[row])) return;
    classroom::begin(list[row]);
    show_list();
}

void ClassBar::Start1() { start(0); }
void ClassBar::Start2() { start(1); }
void ClassBar::Start3() { start(2); }
void ClassBar::Start4() { start(3); }
void ClassBar::Start5() { start(4); }

namespace {
// Constructing these constants registers the pages. The strings are the members' names in the
// registry, so a new field or button method needs an entry here too.
const host::Registration<ClassPage> kClassPage("ClassPage", [](auto& c) {
    c.field("Server", &ClassPage::Server).field("Code", &ClassPage::Code).field("Seat", &ClassPage::Seat);
    c.field("Nickname", &ClassPage::Nickname).field("Status", &ClassPage::Status).field("Notice", &ClassPage::Notice);
    c.routine("Join", &ClassPage::Join);
});

const host::Registration<StudentsPage> kStudentsPage("StudentsPage", [](auto& c) {
    c.field("Buttons", &StudentsPage::Buttons).field("Names", &StudentsPage::Names).field("Page", &StudentsPage::Page);
    c.field("Paging", &StudentsPage::Paging);
    c.field("NewName", &StudentsPage::NewName).field("Notice", &StudentsPage::Notice);
    c.field("ThenScene", &StudentsPage::ThenScene);
    c.routine("Choose1", &StudentsPage::Choose1).routine("Choose2", &StudentsPage::Choose2);
    c.routine("Choose3", &StudentsPage::Choose3).routine("Choose4", &StudentsPage::Choose4);
    c.routine("Choose5", &StudentsPage::Choose5).routine("Choose6", &StudentsPage::Choose6);
    c.routine("Choose7", &StudentsPage::Choose7).routine("Choose8", &StudentsPage::Choose8);
    c.routine("PreviousPage", &StudentsPage::PreviousPage).routine("NextPage", &StudentsPage::NextPage);
    c.routine("Add", &StudentsPage::Add);
});

// Start1 to Start5 serve the first five rows; a sixth would need its own method and routine.
const host::Registration<ClassBar> kClassBar("ClassBar", [](auto& c) {
    c.field("Student", &ClassBar::Student).field("StudentAlone", &ClassBar::StudentAlone).field("Sync", &ClassBar::Sync);
    c.field("HomeworkButton", &ClassBar::HomeworkButton).field("HomeworkCaption", &ClassBar::HomeworkCaption);
    c.field("Dialog", &ClassBar::Dialog).field("Rows", &ClassBar::Rows).field("Titles", &ClassBar::Titles);
    c.field("Dues", &ClassBar::Dues).field("Progresses", &ClassBar::Progresses);
    c.field("StartButtons", &ClassBar::StartButtons).field("More", &ClassBar::More);
    c.routine("OpenHomework", &ClassBar::OpenHomework).routine("CloseHomework", &ClassBar::CloseHomework);
    c.routine("Start1", &ClassBar::Start1).routine("Start2", &ClassBar::Start2).routine("Start3", &ClassBar::Start3);
    c.routine("Start4", &ClassBar::Start4).routine("Start5", &ClassBar::Start5);
});
}  // namespace
