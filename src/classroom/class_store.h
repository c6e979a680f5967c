// classroom/class_store.h — what the current student's save keeps of their class.
//
// Three tables of the save (host/save.h), version 3, all Kept (重設進度 leaves them: a class
// joined is not progress, and records already made stay owed to the teacher):
//   class_link        one row: the server, the class, the seat and nickname, the device token
//   class_outbox      every record made while in a class, as the protocol's JSON, oldest
//                     first, until the server acknowledges it; its key is the record's own id,
//                     made on this device when the record was made, the same on every resend
//   class_assignments the class's assignments as the server last sent them, for showing
//                     on the stage selection when the server cannot be reached
// The outbox row is written in the record's own transaction (learn::on_answer_recorded), so the
// save holds a record and its row or neither. Rows carry the class they were made for: only
// the current class's go out, so a student who moves to another class never sends the old
// class's records to the new teacher.
//
// Everything reads the Save the host holds now: a switch of student (students.h) is a new
// save, noticed by its serial, and nothing of the last student's stays in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {
class Save;
}

namespace classroom {

struct Membership {
    std::string server;      // "http://192.168.1.20:8080", as typed, without a trailing /
    std::string code;        // K7QWXR
    std::string class_name;  // 三年一班
    int seat = 0;
    std::string nickname;
    std::string token;
    bool joined() const { return !token.empty(); }
    std::string key() const { return server + " " + code; }
};

struct Progress {
    int answers = 0, right = 0, plays = 0;
    bool cleared = false, done = false;
};

struct Assignment {
    std::int64_t id = 0;
    std::string kind;    // stage, topic, review, mock, content
    std::string target;  // the scene it plays
    std::string title;
    std::int64_t due_at = 0;
    std::string due;     // the due moment as the server shows it
    std::int64_t content_set = 0;  // 0: none
    Progress progress;
};

struct OutboxRow {
    std::string id;
    std::string body;  // one record of the protocol, as JSON
};

// Each call reads the save the host holds now; the ones that take a Save read that one (a
// record's copy goes to the save its record goes to).
Membership membership();
Membership membership(host::Save& save);
// Replaces the class of this student; the assignments of another class are dropped with it.
bool set_membership(const Membership& link);

// Puts a record into the outbox (the caller's transaction is the record's).
bool put_in_outbox(host::Save& save, const std::string& id, const std::string& body);
int outbox_count();  // of the current class
std::vector<OutboxRow> outbox_oldest(std::size_t count);
bool take_from_outbox(const std::vector<std::string>& ids);

std::vector<Assignment> assignments();
bool set_assignments(const std::vector<Assignment>& list);

}  // namespace classroom
