/*
 * Keeps the class server's records in SQL: teachers and their sessions, classes, students and
 * their devices, uploaded answers and plays, assignments and content sets. Methods hand a callback
 * to the database, which may run it again after a lock conflict, so callbacks that gather lists
 * start by emptying them. A student's path runs from join, which issues a token, through device,
 * which turns the token back into a student and class, to ingest and the assignment queries.
 * Teachers go through sign_in and session instead. Tokens are stored only as digests, and times
 * are whole seconds passed in by the caller.
 */
#include "class/store.h"

#include <algorithm>
#include <ctime>
#include <sstream>
#include <stdexcept>

#include "class/secrets.h"

namespace classroom {

namespace {

using nlohmann::json;
using I = std::int64_t;

// Seven days, 604800 seconds. assignments_for and content_set_for share it, so an assignment still
// listed after its due time can also still fetch its content set.
constexpr I kShownAfterDue = 7 * 86400;

// Seats 3 and 12 become ",3,12,". The commas at both ends let for_seat look for a whole number
// between commas. No seats gives an empty text, which stands for the whole class.
std::string seats_text(const std::vector<int>& seats) {
    if (seats.empty()) return "";
    std::string text = ",";
    for (int s : seats) text += std::to_string(s) + ",";
    return text;
}

// Searching with the commas keeps seat 1 from matching ",3,12,", where a bare "1" would be found
// inside 12.
bool for_seat(const std::string& seats, int seat) {
    return seats.empty() || seats.find("," + std::to_string(seat) + ",") != std::string::npos;
}

// The inverse of seats_text. The leading comma yields an empty first part, which is skipped; an
// empty text gives an empty list, again the whole class. std::stoi throws on a part that is not a
// number, so the column must hold only what seats_text writes.
std::vector<int> seats_of(const std::string& text) {
    std::vector<int> seats;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) seats.push_back(std::stoi(part));
    return seats;
}

// The hash a name without an account is checked against, so that a wrong name takes as long
// to refuse as a wrong password.
const std::string& decoy_hash() {
    static const std::string hash = hash_password(random_token());
    return hash;
}

}  // namespace

// Uses the time zone of the server's machine, not the student's. The reentrant localtime_r fills a
// local struct, so requests on several threads do not share a buffer. A result such as "2025-03-07
// 09:05" takes 16 characters of the 32.
std::string local_time_text(I at) {
    const std::time_t t = static_cast<std::time_t>(at);
    std::tm parts{};
    localtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
    return text;
}

// Counts failures inside a sliding window. KIND keeps separate tallies for the same WHO, so failed
// joins from an address do not count against sign-ins from it.
int Store::failures(Transaction& tx, const std::string& kind, const std::string& who, I now) {
    return static_cast<int>(tx.scalar("SELECT COUNT(*) FROM attempts WHERE kind = $1 AND who = $2 AND at > $3",
                                      {kind, who, now - kAttemptWindow}));
}

// Records one failure and prunes old ones of whatever kind and source, which keeps the table small
// without a separate cleanup job. Pruning takes rows older than the window's edge while failures()
// counts rows newer than it, so no row that still counts is deleted.
void Store::fail_attempt(Transaction& tx, const std::string& kind, const std::string& who, I now) {
    tx.query("INSERT INTO attempts (kind, who, at) VALUES ($1, $2, $3)", {kind, who, now});
    tx.query("DELETE FROM attempts WHERE at < $1", {now - kAttemptWindow});
}

void Store::add_teacher(const std::string& name, const std::string& password, I now) {
    // Hashing is slow on purpose, so it is done before the transaction takes the write lock.
    const std::string hash = hash_password(password);
    db_.run([&](Transaction& tx) {
        // The check and the insert share one write transaction, so no other writer can add the
        // same name between them.
        if (tx.scalar("SELECT COUNT(*) FROM teachers WHERE name = $1", {name}) > 0)
            throw std::runtime_error("已有名為「" + name + "」的老師帳號");
        tx.query("INSERT INTO teachers (name, password_hash, created_at) VALUES ($1, $2, $3)", {name, hash, now});
    });
}

// Works in three steps: a read for the limits and the stored hash, the password check, then a
// write for either the failure or the new session. A wrong password gives a result with an empty
// session_token and no retry_after; a reached limit gives only retry_after.
SignIn Store::sign_in(const std::string& name, const std::string& password, const std::string& address, I now) {
    SignIn result;
    std::string hash;
    I teacher = 0;
    db_.read([&](Transaction& tx) {
        // Reaching either limit refuses the sign-in, even with the right password. Refused tries
        // return before a failure is recorded, so they do not prolong the wait. retry_after is the
        // full window, the longest the wait can be, not the time left for the oldest failure.
        if (failures(tx, "signin-name", name, now) >= kSignInFailuresPerName ||
            failures(tx, "signin-address", address, now) >= kSignInFailuresPerAddress)
            result.retry_after = static_cast<int>(kAttemptWindow);
        const Rows rows = tx.query("SELECT id, password_hash FROM teachers WHERE name = $1", {name});
        if (!rows.empty()) teacher = rows[0].integer(0), hash = rows[0].text(1);
    });
    if (result.retry_after > 0) return result;
    // The slow hash runs outside any transaction, so sign-ins never hold up the uploads.
    const bool right = password_matches(hash.empty() ? decoy_hash() : hash, password) && teacher != 0;
    // Both outcomes write, so both need the write transaction. A failure counts against the name
    // and the address, which covers many addresses trying one name as well as one address trying
    // many names.
    db_.run([&](Transaction& tx) {
        if (!right) {
            fail_attempt(tx, "signin-name", name, now);
            fail_attempt(tx, "signin-address", address, now);
            return;
        }
        // The plain token exists only in this result; the table gets its digest, so a session
        // cannot be taken from the stored rows. The csrf value is stored as it is because
        // session() has to hand it back.
        result.session_token = random_token("s.");
        result.csrf = random_token();
        tx.query("INSERT INTO sessions (token_hash, teacher_id, csrf, created_at, expires_at) VALUES ($1, $2, $3, $4, $5)",
                 {token_digest(result.session_token), teacher, result.csrf, now, now + kSessionSeconds});
        // Expired sessions are cleared at each successful sign-in. session() checks the expiry
        // itself, so a row that lingers until then is already useless.
        tx.query("DELETE FROM sessions WHERE expires_at < $1", {now});
    });
    return result;
}

// Gives nothing for an empty, unknown or expired token alike. A session ends at the second
// expires_at itself, because the comparison is strict.
std::optional<TeacherSession> Store::session(const std::string& token, I now) {
    std::optional<TeacherSession> found;
    if (token.empty()) return found;
    db_.read([&](Transaction& tx) {
        const Rows rows = tx.query(
            "SELECT s.teacher_id, t.name, s.csrf FROM sessions s JOIN teachers t ON t.id = s.teacher_id"
            " WHERE s.token_hash = $1 AND s.expires_at > $2",
            {token_digest(token), now});
        if (!rows.empty()) found = TeacherSession{rows[0].integer(0), rows[0].text(1), rows[0].text(2)};
    });
    return found;
}

// Deleting by digest makes a second sign-out, or one with an unknown token, a harmless no-op.
void Store::sign_out(const std::string& token) {
    db_.run([&](Transaction& tx) { tx.query("DELETE FROM sessions WHERE token_hash = $1", {token_digest(token)}); });
}

// Resolves the teacher's name, then leaves the work to the overload that takes an id. An id of 0
// means that no such teacher was found.
std::string Store::add_class(const std::string& name, const std::string& teacher, I now) {
    I id = 0;
    db_.read([&](Transaction& tx) { id = tx.scalar("SELECT id FROM teachers WHERE name = $1", {teacher}); });
    if (id == 0) throw std::runtime_error("沒有名為「" + teacher + "」的老師帳號：請先用 add-teacher 建立");
    return add_class(name, id, now);
}

std::string Store::add_class(const std::string& name, I teacher_id, I now) {
    std::string code;
    db_.run([&](Transaction& tx) {
        // Draws codes until one is unused. The check and the insert are in the same write
        // transaction, so a code found free stays free until it is taken here.
        do code = random_class_code();
        while (tx.scalar("SELECT COUNT(*) FROM classes WHERE code = $1", {code}) > 0);
        tx.query("INSERT INTO classes (code, name, teacher_id, created_at) VALUES ($1, $2, $3, $4)",
                 {code, name, teacher_id, now});
    });
    return code;
}

std::vector<ClassInfo> Store::classes_of(I teacher_id) {
    std::vector<ClassInfo> classes;
    db_.read([&](Transaction& tx) {
        classes.clear();
        for (const Row& r : tx.query("SELECT id, code, name FROM classes WHERE teacher_id = $1 ORDER BY id", {teacher_id}))
            classes.push_back({r.integer(0), r.text(1), r.text(2)});
    });
    return classes;
}

// The teacher's id is part of the condition, so another teacher's class looks the same as a class
// that does not exist. Teacher requests can rely on this as their ownership check.
std::optional<ClassInfo> Store::class_of(I teacher_id, const std::string& code) {
    std::optional<ClassInfo> found;
    db_.read([&](Transaction& tx) {
        const Rows rows =
            tx.query("SELECT id, code, name FROM classes WHERE teacher_id = $1 AND code = $2", {teacher_id, code});
        if (!rows.empty()) found = ClassInfo{rows[0].integer(0), rows[0].text(1), rows[0].text(2)};
    });
    return found;
}

// Finds a class whoever its teacher is, so unlike class_of it says nothing about the right to
// manage it.
std::optional<ClassInfo> Store::class_by_code(const std::string& code) {
    std::optional<ClassInfo> found;
    db_.read([&](Transaction& tx) {
        const Rows rows = tx.query("SELECT id, code, name FROM classes WHERE code = $1", {code});
        if (!rows.empty()) found = ClassInfo{rows[0].integer(0), rows[0].text(1), rows[0].text(2)};
    });
    return found;
}

// Takes a free seat, or adds a device to a seat already held under the same nickname. Refusals set
// joined.error and return normally instead of throwing: an exception would roll the transaction
// back and lose the failed attempt just recorded.
Joined Store::join(const std::string& code, int seat, const std::string& nickname, const std::string& address, I now) {
    Joined joined;
    db_.run([&](Transaction& tx) {
        joined = Joined{};
        // Checked before the class code is looked up, so a blocked address learns nothing about
        // which codes exist. This refusal is not itself recorded, so the block ends once enough
        // old failures leave the window.
        if (failures(tx, "join", address, now) >= kJoinFailuresPerAddress) {
            joined.error = "too_many_attempts";
            joined.retry_after = static_cast<int>(kAttemptWindow);
            return;
        }
        const Rows klass = tx.query("SELECT id, code, name FROM classes WHERE code = $1", {code});
        if (klass.empty()) {
            fail_attempt(tx, "join", address, now);
            joined.error = "class_not_found";
            return;
        }
        joined.device.klass = {klass[0].integer(0), klass[0].text(1), klass[0].text(2)};
        const I class_id = joined.device.klass.id;
        const Rows student =
            tx.query("SELECT id, nickname, removed_at FROM students WHERE class_id = $1 AND seat = $2", {class_id, I{seat}});
        // A removed student whose records were kept still has a row, with removed_at set, and that
        // row goes on blocking the seat. It is tested before the nickname, so the former holder
        // gets seat_removed too.
        if (!student.empty() && student[0].integer(2) != 0) {
            fail_attempt(tx, "join", address, now);
            joined.error = "seat_removed";
            return;
        }
        // The nickname must match exactly; a difference in case or spacing counts as another
        // student.
        if (!student.empty() && student[0].text(1) != nickname) {
            fail_attempt(tx, "join", address, now);
            joined.error = "seat_taken";
            return;
        }
        // A known student keeps the same id, so records sent from a second device join those from
        // the first. For a new one, RETURNING gives the id of the inserted row.
        joined.device.student_id =
            student.empty()
                ? tx.scalar("INSERT INTO students (class_id, seat, nickname, joined_at) VALUES ($1, $2, $3, $4) RETURNING id",
                            {class_id, I{seat}, nickname, now})
                : student[0].integer(0);
        joined.device.seat = seat;
        joined.device.nickname = nickname;
        // Joining again issues a further token and leaves earlier ones valid. The prefix is what
        // device() tests for.
        joined.token = random_token("jd1.");
        tx.query("INSERT INTO devices (token_hash, student_id, created_at) VALUES ($1, $2, $3)",
                 {token_digest(joined.token), joined.device.student_id, now});
    });
    return joined;
}

// Finds the student and class behind a token. It does not look at removed_at: removal works by
// deleting the devices rows, so anything that removes a student must delete those as well.
std::optional<Device> Store::device(const std::string& token) {
    std::optional<Device> found;
    // Turns away text that cannot be one of join's tokens, or is overly long, before spending a
    // digest and a query on it.
    if (token.rfind("jd1.", 0) != 0 || token.size() > 100) return found;
    db_.read([&](Transaction& tx) {
        const Rows rows = tx.query(
            "SELECT s.id, c.id, c.code, c.name, s.seat, s.nickname FROM devices d JOIN students s ON s.id = d.student_id"
            " JOIN classes c ON c.id = s.class_id WHERE d.token_hash = $1",
            {token_digest(token)});
        if (!rows.empty())
            found = Device{rows[0].integer(0), {rows[0].integer(1), rows[0].text(2), rows[0].text(3)},
                           static_cast<int>(rows[0].integer(4)), rows[0].text(5)};
    });
    return found;
}

// With KEEP_RECORDS the student row stays and the seat remains blocked for join. Without it, the
// records and the row are deleted and the seat can be taken anew. The counts of answers and plays
// are filled in only when those are deleted.
Store::Removed Store::remove_student(const ClassInfo& klass, int seat, bool keep_records, I now) {
    Removed removed;
    db_.run([&](Transaction& tx) {
        removed = Removed{};
        const Rows student = tx.query("SELECT id FROM students WHERE class_id = $1 AND seat = $2", {klass.id, I{seat}});
        if (student.empty()) return;
        removed.found = true;
        const I id = student[0].integer(0);
        // Done in both cases, so the student's tokens stop working at once.
        tx.query("DELETE FROM devices WHERE student_id = $1", {id});
        if (keep_records) {
            // The removed_at = 0 condition keeps the time of the first removal when the call is
            // repeated.
            tx.query("UPDATE students SET removed_at = $1 WHERE id = $2 AND removed_at = 0", {now, id});
            return;
        }
        // Counted before the deletes, as the numbers would be gone afterwards. The student row
        // goes last, so no answer or play ever refers to a missing student.
        removed.answers = tx.scalar("SELECT COUNT(*) FROM answers WHERE student_id = $1", {id});
        removed.plays = tx.scalar("SELECT COUNT(*) FROM plays WHERE student_id = $1", {id});
        tx.query("DELETE FROM answers WHERE student_id = $1", {id});
        tx.query("DELETE FROM plays WHERE student_id = $1", {id});
        tx.query("DELETE FROM students WHERE id = $1", {id});
    });
    return removed;
}

json Store::status(const Device& device) {
    json out = {{"class", {{"code", device.klass.code}, {"name", device.klass.name}}},
                {"seat", device.seat},
                {"nickname", device.nickname}};
    db_.read([&](Transaction& tx) {
        const Rows a = tx.query("SELECT COUNT(*), MAX(at) FROM answers WHERE student_id = $1", {device.student_id});
        out["answers"] = a[0].integer(0);
        // MAX over no rows is NULL, so a student without answers gets 0 instead of a failed
        // conversion.
        out["last_at"] = a[0].null(1) ? 0 : a[0].integer(1);
        out["plays"] = tx.scalar("SELECT COUNT(*) FROM plays WHERE student_id = $1", {device.student_id});
    });
    return out;
}

// Gives one result per record, in upload order. A refused record does not stop the others, but an
// exception rolls back the whole batch, so no result reaches the caller for records that were not
// kept. Sending a batch again is harmless: records already stored come back as duplicate.
std::vector<RecordResult> Store::ingest(const Device& device, const std::vector<UploadedRecord>& records, I now) {
    std::vector<RecordResult> results;
    db_.run([&](Transaction& tx) {
        results.clear();
        for (const UploadedRecord& r : records) {
            RecordResult result{r.id, "stored", "", ""};
            // A record already refused before it got here carries its reason instead of content;
            // it is passed on without touching the tables.
            if (const auto* refusal = std::get_if<Refusal>(&r.content)) {
                result.status = "refused", result.error = refusal->error, result.message = refusal->message;
                results.push_back(result);
                continue;
            }
            const bool answer = std::holds_alternative<UploadedAnswer>(r.content);
            I stored = 0;
            if (answer) {
                const learn::AnswerRecord& a = std::get<UploadedAnswer>(r.content).answer;
                // On a conflict the insert does nothing and returns no row, which leaves stored at
                // 0. Record ids are unique per student and per table, so two students may use the
                // same id, and so may an answer and a play.
                stored = tx.scalar(
                    "INSERT INTO answers (student_id, class_id, record_id, digest, at, stage, kind, item, question, given,"
                    " expected, outcome, seconds, category, reason, assignment_id, received_at)"
                    " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17)"
                    " ON CONFLICT (student_id, record_id) DO NOTHING RETURNING id",
                    {device.student_id, device.klass.id, r.id, r.digest, a.at, a.stage,
                     std::string(learn::kind_name(a.kind)), a.item, a.question, a.given, a.expected,
                     std::string(learn::outcome_name(a.outcome)), a.seconds, a.category, a.reason, r.assignment, now});
            } else {
                const UploadedPlay& p = std::get<UploadedPlay>(r.content);
                stored = tx.scalar(
                    "INSERT INTO plays (student_id, class_id, record_id, digest, at, stage, right_count, wrong_count,"
                    " timeouts, seconds, coins, cleared, assignment_id, received_at)"
                    " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14)"
                    " ON CONFLICT (student_id, record_id) DO NOTHING RETURNING id",
                    {device.student_id, device.klass.id, r.id, r.digest, p.at, p.play.stage, I{p.play.right},
                     I{p.play.wrong}, I{p.play.timeouts}, p.play.seconds, I{p.play.coins}, I{p.play.cleared ? 1 : 0},
                     r.assignment, now});
            }
            // The digest tells a repeat from a clash. If record r1 is stored with digest A,
            // sending r1 with A again gives duplicate, while r1 with digest B is refused as a
            // conflict and the row with A stays as it was.
            if (stored == 0) {
                const Rows kept = tx.query(answer ? "SELECT digest FROM answers WHERE student_id = $1 AND record_id = $2"
                                                  : "SELECT digest FROM plays WHERE student_id = $1 AND record_id = $2",
                                           {device.student_id, r.id});
                if (!kept.empty() && kept[0].text(0) == r.digest) {
                    result.status = "duplicate";
                } else {
                    result.status = "refused", result.error = "conflict";
                    result.message = "紀錄 " + r.id + " 已用別的內容上傳過，伺服器保留先前的那一筆";
                }
            }
            results.push_back(result);
        }
    });
    return results;
}

// An empty seat list assigns the whole class. The id returned is what uploaded records carry as
// their assignment, which is how progress() finds them.
I Store::add_assignment(const ClassInfo& klass, const Assignment& a, I now) {
    I id = 0;
    db_.run([&](Transaction& tx) {
        id = tx.scalar(
            "INSERT INTO assignments (class_id, kind, target, title, seats, content_set_id, due_at, created_at)"
            " VALUES ($1, $2, $3, $4, $5, $6, $7, $8) RETURNING id",
            {klass.id, a.kind, a.target, a.title, seats_text(a.seats), a.content_set, a.due_at, now});
    });
    return id;
}

// Runs in the caller's transaction, so the figures fit the assignment row just read. A record
// counts if it names the assignment or, except for content sets, if it is of the target stage and
// no older than the assignment. For a stage assignment set at 1000, an unlinked play at 1200
// counts and one at 900 does not.
json Store::progress(Transaction& tx, const Device& device, I assignment_id, const std::string& kind,
                     const std::string& target, I created_at) {
    // Records made for the assignment, and (but for a content set) those of its stage since it was set.
    const I by_stage = kind == "content" ? 0 : 1;
    // SUM over no rows is NULL, so COALESCE turns it into 0 for a student who has not begun.
    const Rows answers = tx.query(
        "SELECT COUNT(*), COALESCE(SUM(CASE WHEN outcome = 'right' THEN 1 ELSE 0 END), 0) FROM answers"
        " WHERE student_id = $1 AND (assignment_id = $2 OR ($3 = 1 AND stage = $4 AND at >= $5))",
        {device.student_id, assignment_id, by_stage, target, created_at});
    const Rows plays = tx.query(
        "SELECT COUNT(*), COALESCE(SUM(cleared), 0) FROM plays"
        " WHERE student_id = $1 AND (assignment_id = $2 OR ($3 = 1 AND stage = $4 AND at >= $5))",
        {device.student_id, assignment_id, by_stage, target, created_at});
    const I play_count = plays[0].integer(0), cleared = plays[0].integer(1);
    // A mock exam is done after one play, whatever its outcome; other kinds need a cleared play.
    // Answers alone never finish an assignment.
    return {{"answers", answers[0].integer(0)},
            {"right", answers[0].integer(1)},
            {"plays", play_count},
            {"cleared", cleared > 0},
            {"done", kind == "mock" ? play_count > 0 : cleared > 0}};
}

// Lists what this seat should see, earliest due first. With now at 1000000, assignments due at
// 395200 or later are included, so overdue ones stay visible for a while.
json Store::assignments_for(const Device& device, I now) {
    json list = json::array();
    db_.read([&](Transaction& tx) {
        list = json::array();
        const Rows rows = tx.query(
            "SELECT id, kind, target, title, seats, content_set_id, due_at, created_at FROM assignments"
            " WHERE class_id = $1 AND due_at >= $2 ORDER BY due_at, id",
            {device.klass.id, now - kShownAfterDue});
        for (const Row& r : rows) {
            // Seats are stored as one text, so they are matched here and not in the SQL.
            if (!for_seat(r.text(4), device.seat)) continue;
            // An id of 0 means no content set and is sent to the student as null.
            const I content = r.integer(5);
            list.push_back({{"id", r.integer(0)},
                            {"kind", r.text(1)},
                            {"target", r.text(2)},
                            {"title", r.text(3)},
                            {"due_at", r.integer(6)},
                            {"due", local_time_text(r.integer(6))},
                            {"created_at", r.integer(7)},
                            {"content_set", content ? json(content) : json(nullptr)},
                            {"progress", progress(tx, device, r.integer(0), r.text(1), r.text(2), r.integer(7))}});
        }
    });
    return {{"assignments", list}};
}

// The teacher's list has no cut-off by date and puts the latest due first. The LEFT JOIN keeps
// assignments without a content set, whose name then comes out empty.
json Store::assignments_of(const ClassInfo& klass) {
    json list = json::array();
    db_.read([&](Transaction& tx) {
        list = json::array();
        const Rows rows = tx.query(
            "SELECT a.id, a.kind, a.target, a.title, a.seats, a.content_set_id, a.due_at, a.created_at,"
            " COALESCE(c.name, '') FROM assignments a LEFT JOIN content_sets c ON c.id = a.content_set_id"
            " WHERE a.class_id = $1 ORDER BY a.due_at DESC, a.id DESC",
            {klass.id});
        for (const Row& r : rows) {
            // Students done: a cleared play (any paper, for a mock exam) made for it.
            const I any_paper = r.text(1) == "mock" ? 1 : 0;
            // Must follow the same rules as progress(), or the teacher's count would disagree with
            // what students see as done.
            const I by_stage = r.text(1) == "content" ? 0 : 1;
            // DISTINCT counts a student once however many plays qualify. With any_paper at 1 the
            // test for cleared is bypassed, so a failed mock exam still counts.
            const I done = tx.scalar(
                "SELECT COUNT(DISTINCT p.student_id) FROM plays p WHERE p.class_id = $1 AND ($6 = 1 OR p.cleared = 1)"
                " AND (p.assignment_id = $2 OR ($3 = 1 AND p.stage = $4 AND p.at >= $5))",
                {klass.id, r.integer(0), by_stage, r.text(2), r.integer(7), any_paper});
            list.push_back({{"id", r.integer(0)},
                            {"kind", r.text(1)},
                            {"target", r.text(2)},
                            {"title", r.text(3)},
                            {"seats", seats_of(r.text(4))},
                            {"content_set", r.integer(5)},
                            {"content_name", r.text(8)},
                            {"due_at", r.integer(6)},
                            {"due", local_time_text(r.integer(6))},
                            {"created_at", r.integer(7)},
                            {"done", done}});
        }
    });
    return list;
}

// The files are kept as one JSON text in a single column, so a set is stored whole or not at all.
// dump() throws on strings that are not valid UTF-8, before the insert is run.
I Store::add_content_set(I teacher_id, const std::string& name, const json& files, I now) {
    I id = 0;
    db_.run([&](Transaction& tx) {
        id = tx.scalar("INSERT INTO content_sets (teacher_id, name, files, created_at) VALUES ($1, $2, $3, $4) RETURNING id",
                       {teacher_id, name, files.dump(), now});
    });
    return id;
}

// The listing leaves out the file texts; content_set_for hands out a set in full.
json Store::content_sets_of(I teacher_id) {
    json list = json::array();
    db_.read([&](Transaction& tx) {
        list = json::array();
        for (const Row& r : tx.query("SELECT id, name, created_at, files FROM content_sets WHERE teacher_id = $1 ORDER BY id DESC",
                                     {teacher_id})) {
            json names = json::array();
            for (const auto& [path, text] : json::parse(r.text(3)).items()) names.push_back(path);
            list.push_back({{"id", r.integer(0)}, {"name", r.text(1)}, {"created_at", r.integer(2)}, {"files", names}});
        }
    });
    return list;
}

// False both for a set that does not exist and for one of another teacher, so the two cannot be
// told apart.
bool Store::owns_content_set(I teacher_id, I id) {
    bool owns = false;
    db_.read([&](Transaction& tx) {
        owns = tx.scalar("SELECT COUNT(*) FROM content_sets WHERE id = $1 AND teacher_id = $2", {id, teacher_id}) > 0;
    });
    return owns;
}

// Gives a set only if an assignment of the device's class uses it, includes the seat and is not
// past the shared seven-day limit. A set that is not assigned and one that does not exist both
// give nothing.
std::optional<json> Store::content_set_for(const Device& device, I id, I now) {
    std::optional<json> found;
    db_.read([&](Transaction& tx) {
        found.reset();
        bool assigned = false;
        // One set may serve several assignments with different seats, so a single match among them
        // is enough.
        for (const Row& r : tx.query("SELECT seats FROM assignments WHERE class_id = $1 AND content_set_id = $2 AND due_at >= $3",
                                     {device.klass.id, id, now - kShownAfterDue}))
            assigned = assigned || for_seat(r.text(0), device.seat);
        if (!assigned) return;
        const Rows rows = tx.query("SELECT id, name, created_at, files FROM content_sets WHERE id = $1", {id});
        if (rows.empty()) return;
        found = json{{"id", rows[0].integer(0)},
                     {"name", rows[0].text(1)},
                     {"created_at", rows[0].integer(2)},
                     {"files", json::parse(rows[0].text(3))}};
    });
    return found;
}

}  // namespace classroom
