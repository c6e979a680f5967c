// classroom/class_pages.h — the class's screens: 設定 → 班級, 換人, and the strip on the stage
// selection.
//
// ClassPage (S0_Class) joins a class: the server's address, the class code, the seat number and
// a nickname, typed into its TextFields (host/text_field.h); Join sends them (class_link.h)
// and the page says what came of it, once, in Notice: 「連線中…」, then the class joined or the
// server's own reason for refusing. Status shows the class this student is in, and how the
// upload stands.
//
// StudentsPage (S0_Students) is 換人: the students of this computer, eight a page, the one
// playing marked ✓; ChooseN switches to the Nth shown, Add makes a student of the name typed
// in NewName and switches to them (students.h). Every switch ends on ThenScene.
//
// ClassBar (on the stage selection) shows who is playing and, once they are in a class, the
// class and 「已同步」 or 「N 筆尚未上傳」, and the 作業 button with how many are open; the
// dialog it opens lists the assignments, soonest due first, each with its due date, its
// progress and 開始, which plays its stage with the assignment's id on every record (a content
// set's once it is fetched and checked: the dialog says so meanwhile).
#pragma once

#include <string>
#include <vector>

#include "host/component.h"
#include "host/refs.h"
#include "host/text_field.h"
#include "host/ui.h"

class ClassPage : public host::Component {
public:
    host::ComponentRef<host::TextField> Server;
    host::ComponentRef<host::TextField> Code;
    host::ComponentRef<host::TextField> Seat;
    host::ComponentRef<host::TextField> Nickname;
    host::ComponentRef<host::TextLabel> Status;
    host::ComponentRef<host::TextLabel> Notice;

    void enabled() override;
    void every_frame() override;
    void Join();
};

class StudentsPage : public host::Component {
public:
    std::vector<host::ObjectRef> Buttons;
    std::vector<host::ComponentRef<host::TextLabel>> Names;
    host::ObjectRef Paging;  // 上一頁, the page, 下一頁: shown when there is more than one page
    host::ComponentRef<host::TextLabel> Page;
    host::ComponentRef<host::TextField> NewName;
    host::ComponentRef<host::TextLabel> Notice;
    std::string ThenScene = "S1_Stage1";

    void enabled() override;
    void Choose1();
    void Choose2();
    void Choose3();
    void Choose4();
    void Choose5();
    void Choose6();
    void Choose7();
    void Choose8();
    void PreviousPage();
    void NextPage();
    void Add();

private:
    void show();
    void choose(std::size_t row);
    std::size_t first_ = 0;
};

class ClassBar : public host::Component {
public:
    host::ComponentRef<host::TextLabel> Student;       // above the class, once in one
    host::ComponentRef<host::TextLabel> StudentAlone;  // in no class: alone, on the middle line
    host::ComponentRef<host::TextLabel> Sync;
    host::ObjectRef HomeworkButton;
    host::ComponentRef<host::TextLabel> HomeworkCaption;
    host::ObjectRef Dialog;
    std::vector<host::ObjectRef> Rows;
    std::vector<host::ComponentRef<host::TextLabel>> Titles;
    std::vector<host::ComponentRef<host::TextLabel>> Dues;
    std::vector<host::ComponentRef<host::TextLabel>> Progresses;
    std::vector<host::ObjectRef> StartButtons;
    host::ComponentRef<host::TextLabel> More;

    void enabled() override;
    void every_frame() override;
    void OpenHomework();
    void CloseHomework();
    void Start1();
    void Start2();
    void Start3();
    void Start4();
    void Start5();

private:
    void show_list();
    void start(std::size_t row);
};

namespace classroom {
struct Assignment;
// 「已完成 ✓」, 「答對 15 / 18 題」, 「尚未開始」: what the 作業 list says of one.
std::string progress_words(const Assignment& assignment);
}  // namespace classroom
