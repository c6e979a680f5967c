// class/store.h — teachers, classes, students and their records, as the server keeps them.
//
// Everything lives in the database and nothing in memory, so any number of servers on one
// PostgreSQL answer alike. Each method is one unit of work (Database::run).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "class/catalogue.h"
#include "class/database.h"
#include "class/records.h"

namespace classroom {

struct TeacherSession {
    std::int64_t teacher_id = 0;
    std::string teacher_name;
    std::string csrf;
};

struct SignIn {
    std::string session_token;  // empty when refused
    std::string csrf;
    int retry_after = 0;        // seconds; > 0 when too many attempts were made
};

struct ClassInfo {
    std::int64_t id = 0;
    std::string code, name;
};

struct Device {
    std::int64_t student_id = 0;
    ClassInfo klass;
    int seat = 0;
    std::string nickname;
};

struct Joined {
    std::string error;  // "" on success: class_not_found, seat_taken, too_many_attempts
    std::string token;
    Device device;
    int retry_after = 0;
};

struct RecordResult {
    std::string id;
    std::string status;  // stored, duplicate, refused
    std::string error, message;
};

struct Assignment {
    std::string kind, target, title;
    std::vector<int> seats;  // empty: the whole class
    std::int64_t content_set = 0;
    std::int64_t due_at = 0;
};

// Limits on guessing: failures counted per name and per address over a window.
inline constexpr int kSignInFailuresPerName = 5;
inline constexpr int kSignInFailuresPerAddress = 20;
inline constexpr int kJoinFailuresPerAddress = 20;
inline constexpr std::int64_t kAttemptWindow = 600;
inline constexpr std::int64_t kSessionSeconds = 12 * 3600;

class Store {
public:
    Store(Database& db, const Catalogue& catalogue) : db_(db), catalogue_(catalogue) {}
    Database& database() { return db_; }
    const Catalogue& catalogue() const { return catalogue_; }

    // Teachers. add_teacher throws std::runtime_error (Chinese) for a name already taken.
    void add_teacher(const std::string& name, const std::string& password, std::int64_t now);
    SignIn sign_in(const std::string& name, const std::string& password, const std::string& address, std::int64_t now);
    std::optional<TeacherSession> session(const std::string& token, std::int64_t now);
    void sign_out(const std::string& token);

    // Classes. add_class throws for an unknown teacher; gives the new class's code.
    std::string add_class(const std::string& name, const std::string& teacher, std::int64_t now);
    std::string add_class(const std::string& name, std::int64_t teacher_id, std::int64_t now);
    std::vector<ClassInfo> classes_of(std::int64_t teacher_id);
    std::optional<ClassInfo> class_of(std::int64_t teacher_id, const std::string& code);
    std::optional<ClassInfo> class_by_code(const std::string& code);

    // Students.
    Joined join(const std::string& code, int seat, const std::string& nickname, const std::string& address,
                std::int64_t now);
    std::optional<Device> device(const std::string& token);
    nlohmann::json status(const Device& device);
    // Takes a student out of the class: every device token of theirs stops working at once.
    // Keeping their records, they stay in the class's reports and exports under their seat, and
    // the seat stays theirs (a join there is refused) until they are removed again without them;
    // without their records, the answers and plays go too and the seat is free. False when the
    // class has no student at that seat.
    struct Removed {
        bool found = false;
        std::int64_t answers = 0, plays = 0;  // deleted
    };
    Removed remove_student(const ClassInfo& klass, int seat, bool keep_records, std::int64_t now);

    // Records: one transaction for the whole batch; results in the batch's order.
    std::vector<RecordResult> ingest(const Device& device, const std::vector<UploadedRecord>& records, std::int64_t now);

    // Assignments and content sets.
    std::int64_t add_assignment(const ClassInfo& klass, const Assignment& a, std::int64_t now);
    nlohmann::json assignments_for(const Device& device, std::int64_t now);
    nlohmann::json assignments_of(const ClassInfo& klass);
    std::int64_t add_content_set(std::int64_t teacher_id, const std::string& name, const nlohmann::json& files,
                                 std::int64_t now);
    nlohmann::json content_sets_of(std::int64_t teacher_id);
    bool owns_content_set(std::int64_t teacher_id, std::int64_t id);
    std::optional<nlohmann::json> content_set_for(const Device& device, std::int64_t id, std::int64_t now);

private:
    int failures(Transaction& tx, const std::string& kind, const std::string& who, std::int64_t now);
    void fail_attempt(Transaction& tx, const std::string& kind, const std::string& who, std::int64_t now);
    nlohmann::json progress(Transaction& tx, const Device& device, std::int64_t assignment_id, const std::string& kind,
                            const std::string& target, std::int64_t created_at);

    Database& db_;
    const Catalogue& catalogue_;
};

// "2026-12-24 23:59" in the server's local time.
std::string local_time_text(std::int64_t at);

}  // namespace classroom
