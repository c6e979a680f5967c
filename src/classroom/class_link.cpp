/*
 * Copies recorded answers and plays into the save's outbox while a class is joined, and carries
 * them to the class server in batches. It also joins classes, lists assignments and starts them,
 * fetching and checking a content set first where one is needed. One State is shared by all of it,
 * and pump drives it each frame: replies are taken, the checker's verdict is looked at, a finished
 * assignment is ended, then a batch may go out. start() has to come first, since without a sender
 * nothing is sent. Requests are remembered by serial and by save, so that an answer is applied
 * only to the student it was sent for.
 */
#include "classroom/class_link.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <future>
#include <memory>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "classroom/assigned_content.h"
#include "classroom/sender.h"
#include "classroom/students.h"
#include "host/assets.h"
#include "host/clock.h"
#include "host/logging.h"
#include "host/notices.h"
#include "host/run.h"
#include "host/save.h"
#include "host/scenes.h"
#include "host/settings.h"
#include "learn/history_store.h"

namespace classroom {

namespace {

using nlohmann::json;

// A batch ends at whichever limit comes first, the rows or the bytes.
constexpr std::size_t kBatchRecords = 200;
constexpr std::size_t kBatchBytes = 192 * 1024;  // under the server's 256 KiB with room for the frame
constexpr double kFirstWait = 2, kLongestWait = 300;
constexpr const char* kUnreachable = "目前連不上班級伺服器：紀錄先存在這台電腦，連上後會自動上傳";
constexpr const char* kNotKnown = "這台電腦尚未加入班級，或班級已不存在：請到「設定 → 班級」重新加入";

// Serial 0 means that no request is under way, which is what the callers test before sending
// another. The save is kept beside it because the student may be switched while the answer
// travels.
struct InFlight {
    int serial = 0;
    std::uint64_t save = 0;  // whose save it was sent for
};

// What the link remembers between frames; memberships, outbox rows and the assignment list are
// kept elsewhere and outlive it. `clock` is the sum of the frame times given to pump, and next_try
// is a moment on that clock, not on the calendar's. `joining` holds what was typed until the
// answer brings the token.
struct State {
    std::unique_ptr<Sender> sender;
    double clock = 0;
    JoinResult join;
    InFlight join_request;
    Membership joining;
    InFlight upload;
    std::vector<std::string> upload_ids;
    InFlight listing;
    InFlight asking;  // automation's question of the server's counts
    std::optional<Reply> asked;
    double wait = 0, next_try = 0;
    std::string problem;
    bool told_unreachable = false, told_not_known = false;
    std::uint64_t token_refused_save = 0;  // the save whose token the server did not know
    std::optional<Assignment> playing;
    std::uint64_t playing_save = 0;
    bool reached_target = false;
    // A content set on its way to being played: fetched, stored, then checked off the frame.
    struct ContentStart {
        Assignment assignment;
        InFlight request;
        // Kept apart from request.save because the request is cleared once it is answered, while
        // the check that follows still has to know whose start it was.
        std::uint64_t save = 0;  // the student it is for
        std::filesystem::path folder;
        std::future<std::vector<std::string>> verdict;
    };
    std::optional<ContentStart> content;
    bool content_laid = false;  // a set lies over the resources until the selection shows
};

State& state() {
    static State s;
    return s;
}

std::uint64_t save_serial() { return host::settings().serial(); }

// Draws four 32-bit words for 16 random bytes and writes them as a UUID in the 8-4-4-4-12 form.
// The id is made once, when the record is, and stays with its outbox row, so a resend carries the
// same id and the server can answer `duplicate` instead of counting it twice.
std::string fresh_id() {
    std::random_device source;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t word = source();
        for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    // Only the upper bits change: 0xAB here becomes 0x4B, and 0xFF in byte 8 becomes 0xBF. The
    // rest stays random.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char* digits = "0123456789abcdef";
    std::string id;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
        id += digits[bytes[i] >> 4];
        id += digits[bytes[i] & 0x0F];
    }
    return id;
}

// The calendar's clock, the one the answers are dated by (automation may set it).
std::int64_t now_seconds() { return host::wall_seconds(); }

// The protocol's limits on a text field, cut at a character's edge.
std::string within(const std::string& text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    // text[end] is the first byte left out. While it is a continuation byte (10xxxxxx) the cut
    // would split a character, so it moves back. With two characters of three bytes and a limit of
    // 4, byte 4 is a continuation and byte 3 a lead, so the first character alone is kept. A split
    // character would make json's dump() throw.
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

bool in_a_class() { return membership().joined(); }

// Marks the record as work on the assignment only when the same save started it and the record's
// stage is its target. Another stage played meanwhile, or another student's save, gets no mark.
// The key is then absent rather than null.
void stamp_assignment(host::Save& save, json& record, const std::string& stage) {
    State& s = state();
    if (s.playing && s.playing_save == save.serial() && s.playing->target == stage) record["assignment"] = s.playing->id;
}

// Called for each answer recorded. It only writes to the outbox and never waits on the network, so
// answers given offline are kept and sent by a later send_batch. The text is cut and the seconds
// are clamped here, because the row is sent later exactly as it is stored.
void copy_answer(host::Save& save, const learn::AnswerRecord& a) {
    // A blank on an exam paper is no answer: the paper's play counts it.
    if (!membership(save).joined() || a.outcome == learn::Outcome::Unanswered) return;
    const std::string id = fresh_id();
    json r = {{"id", id},
              {"type", "answer"},
              {"at", a.at},
              {"stage", within(a.stage, 200)},
              {"kind", learn::kind_name(a.kind)},
              {"item", within(a.item, 200)},
              {"question", within(a.question, 1000)},
              {"given", within(a.given, 200)},
              {"expected", within(a.expected, 200)},
              {"outcome", learn::outcome_name(a.outcome)},
              {"seconds", std::clamp(a.seconds, 0.0, 86400.0)},
              {"category", within(a.category, 200)},
              {"reason", within(a.reason, 1000)}};
    stamp_assignment(save, r, a.stage);
    put_in_outbox(save, id, r.dump());
}

// The same for a play, dated at the moment of copying. Blanks, which copy_answer leaves out, are
// counted as wrong here: 3 wrong and 2 unanswered are sent as 5.
void copy_play(host::Save& save, const learn::StagePlay& p) {
    if (!membership(save).joined()) return;
    const std::string id = fresh_id();
    auto count = [](int n) { return std::clamp(n, 0, 100000); };
    json r = {{"id", id},
              {"type", "play"},
              {"at", now_seconds()},
              {"stage", within(p.stage, 200)},
              {"right", count(p.right)},
              {"wrong", count(p.wrong + p.unanswered)},
              {"timeouts", count(p.timeouts)},
              {"seconds", std::clamp(p.seconds, 0.0, 86400.0)},
              {"coins", count(p.coins)},
              {"cleared", p.cleared}};
    stamp_assignment(save, r, p.stage);
    put_in_outbox(save, id, r.dump());
}

// Registers both copiers while the program's statics are initialised, so records are copied
// without a call from start(). The && runs the second registration only if the first returns true.
[[maybe_unused]] const bool kCopies = learn::on_answer_recorded(copy_answer) && learn::on_play_recorded(copy_play);

// The server's sentence for a refusal, when its answer carries one.
std::string server_words(const Reply& reply, std::string* error) {
    const json body = json::parse(reply.body, nullptr, false);
    if (body.is_object() && body.contains("message") && body["message"].is_string()) {
        if (error && body.contains("error") && body["error"].is_string()) *error = body["error"].get<std::string>();
        return body["message"].get<std::string>();
    }
    return "";
}

void note_problem(const std::string& what) {
    State& s = state();
    s.problem = what;
    host::log_line("class: " + what);
}

// Doubles the wait at each failure in a row: 2, 4, 8 and so on to 256, then 300 seconds. A
// Retry-After can lengthen this one wait, up to the same 300, but does not enter the doubling: at
// a wait of 4, an asked 60 gives 60 now and 8 next time. A value that is not a number reads as 0
// and is ignored. A settled upload or upload_now sets the wait back to 0.
void back_off(const Reply& reply) {
    State& s = state();
    s.wait = s.wait == 0 ? kFirstWait : std::min(s.wait * 2, kLongestWait);
    double wait = s.wait;
    if (!reply.retry_after.empty()) {
        const double asked = std::strtod(reply.retry_after.c_str(), nullptr);
        if (asked > 0) wait = std::min(std::max(wait, asked), kLongestWait);
    }
    s.next_try = s.clock + wait;
}

// --- answers -----------------------------------------------------------------------------------

void joined(const Reply& reply) {
    State& s = state();
    const json body = json::parse(reply.body, nullptr, false);
    if (!body.is_object() || !body.contains("token") || !body["token"].is_string()) {
        s.join = {JoinState::Refused, "這個網址不是班級伺服器，請向老師確認網址", "not_a_class_server"};
        return note_problem("join: the answer holds no token");
    }
    Membership link = s.joining;
    link.token = body["token"].get<std::string>();
    if (body.contains("class") && body["class"].is_object()) {
        const json& c = body["class"];
        if (c.contains("code") && c["code"].is_string()) link.code = c["code"].get<std::string>();
        if (c.contains("name") && c["name"].is_string()) link.class_name = c["name"].get<std::string>();
    }
    if (body.contains("nickname") && body["nickname"].is_string()) link.nickname = body["nickname"].get<std::string>();
    // Has to come before the two calls at the end: refresh_assignments reads the stored membership
    // for its address and token. The refused-token mark is lifted as well, or send_batch would go
    // on holding this save's rows back.
    set_membership(link);
    s.token_refused_save = 0;
    s.told_not_known = false;
    s.join = {JoinState::Joined, "已加入「" + link.class_name + "」，座號 " + std::to_string(link.seat) + "，" + link.nickname, ""};
    host::log_line("class: joined " + link.code + " seat " + std::to_string(link.seat));
    upload_now();
    refresh_assignments();
}

// Sorts a refusal into three cases: no connection (status 0), an answer without a message, which
// is taken for some other web server, and the class server's own refusal, whose words are shown as
// they came.
void join_answered(const Reply& reply) {
    State& s = state();
    s.join_request = {};
    if (reply.status == 200) return joined(reply);
    std::string error;
    std::string words = server_words(reply, &error);
    if (reply.status == 0) {
        words = "連不上班級伺服器：請確認網址，以及老師的伺服器已經開啟";
        error = "unreachable";
        note_problem("join: " + reply.failure);
    } else if (words.empty()) {
        words = "這個網址不是班級伺服器，請向老師確認網址";
        error = "not_a_class_server";
        note_problem("join: status " + std::to_string(reply.status));
    } else {
        note_problem("join: " + error);
    }
    s.join = {JoinState::Refused, words, error};
}

// Settles one batch. Rows leave the outbox only when the server names them in its results, so
// after a failure, or for a row without a result, they stay and are sent again. The ids and the
// serial are cleared first on every path, since send_batch waits for the serial to be 0.
void uploaded(const Reply& reply) {
    State& s = state();
    const std::vector<std::string> sent = std::exchange(s.upload_ids, {});
    s.upload = {};
    if (reply.status == 401) {
        // No back-off here, as trying again with the same token cannot help. send_batch stays
        // quiet for this save until a join succeeds. The player is told once, not at every
        // refusal.
        s.token_refused_save = save_serial();
        note_problem("upload: the server does not know this computer's token");
        if (!std::exchange(s.told_not_known, true)) host::notify_player(kNotKnown);
        return;
    }
    if (reply.status != 200) {
        note_problem(reply.status == 0 ? "upload: " + reply.failure : "upload: status " + std::to_string(reply.status));
        if (reply.status == 0 && !std::exchange(s.told_unreachable, true)) host::notify_player(kUnreachable);
        return back_off(reply);
    }
    const json body = json::parse(reply.body, nullptr, false);
    if (!body.is_object() || !body.contains("results") || !body["results"].is_array()) {
        note_problem("upload: an answer without results");
        return back_off(reply);
    }
    std::vector<std::string> settled;
    for (const json& r : body["results"]) {
        if (!r.is_object() || !r.contains("id") || !r["id"].is_string()) continue;
        const std::string id = r["id"].get<std::string>();
        if (std::find(sent.begin(), sent.end(), id) == sent.end()) continue;  // not one of ours
        const std::string status = r.value("status", "");
        if (status == "refused") note_problem("record " + id + " refused: " + r.value("message", r.value("error", "")));
        // A refused record is settled too: it would be refused again each time, and as one of the
        // oldest rows it would keep taking room in the batches. A duplicate was stored earlier,
        // for example when the answer to the first sending was lost.
        if (status == "stored" || status == "duplicate" || status == "refused") settled.push_back(id);
    }
    take_from_outbox(settled);
    s.wait = 0;
    // Due at once: pump calls send_batch after the replies, so the next batch can leave in the
    // same frame. Once the outbox is empty the assignments are asked for again, because their
    // progress counts what was just sent.
    s.next_try = s.clock;
    s.told_unreachable = false;
    if (outbox_count() == 0) refresh_assignments();
}

Progress progress_from(const json& p) {
    Progress out;
    if (!p.is_object()) return out;
    auto whole = [&](const char* key) {
        // The clamp keeps the later cast to int in range; a missing or non-integer count reads as
        // 0 and a negative one becomes 0.
        return p.contains(key) && p[key].is_number_integer() ? std::clamp<std::int64_t>(p[key].get<std::int64_t>(), 0, 1'000'000'000) : 0;
    };
    out.answers = static_cast<int>(whole("answers"));
    out.right = static_cast<int>(whole("right"));
    out.plays = static_cast<int>(whole("plays"));
    out.cleared = p.contains("cleared") && p["cleared"].is_boolean() && p["cleared"].get<bool>();
    out.done = p.contains("done") && p["done"].is_boolean() && p["done"].get<bool>();
    return out;
}

// Replaces the whole list, and only after a readable answer; any failure leaves the list from
// before. An entry without an integer id is passed over, and one whose target is no scene of this
// game is logged and left out, since it could not be started.
void listed(const Reply& reply) {
    state().listing = {};
    if (reply.status != 200) return note_problem("assignments: status " + std::to_string(reply.status) + " " + reply.failure);
    const json body = json::parse(reply.body, nullptr, false);
    if (!body.is_object() || !body.contains("assignments") || !body["assignments"].is_array())
        return note_problem("assignments: an answer without assignments");
    std::vector<Assignment> list;
    for (const json& a : body["assignments"]) {
        if (!a.is_object() || !a.contains("id") || !a["id"].is_number_integer()) continue;
        Assignment out;
        out.id = a["id"].get<std::int64_t>();
        auto text = [&](const char* key) { return a.contains(key) && a[key].is_string() ? within(a[key].get<std::string>(), 200) : ""; };
        out.kind = text("kind");
        out.target = text("target");
        out.title = text("title");
        out.due = text("due");
        out.due_at = a.contains("due_at") && a["due_at"].is_number_integer() ? a["due_at"].get<std::int64_t>() : 0;
        out.content_set = a.contains("content_set") && a["content_set"].is_number_integer() ? a["content_set"].get<std::int64_t>() : 0;
        out.progress = progress_from(a.value("progress", json()));
        if (host::scene_exists(out.target)) list.push_back(out);
        else note_problem("assignment " + std::to_string(out.id) + " names no scene: " + out.target);
    }
    set_assignments(list);
}

// --- a content set's assignment ---------------------------------------------------------------

void refuse_content(const std::string& words, const std::string& why) {
    State& s = state();
    note_problem("content set " + std::to_string(s.content->assignment.content_set) + ": " + why);
    s.content.reset();
    host::notify_player(words);
}

// The check takes a moment: on a thread of its own where the platform has threads; in a browser
// page, which has none, in the frame after the set is stored, once 「正在下載並檢查…」 is shown.
#ifdef __EMSCRIPTEN__
constexpr std::launch kCheckLaunch = std::launch::deferred;
#else
constexpr std::launch kCheckLaunch = std::launch::async;
#endif

void check_stored_set() {
    State& s = state();
    // The folder is copied into the task, so the check never reads State from its own thread. A
    // deferred launch runs nothing yet; the check then runs inside the get() of
    // take_content_verdict.
    s.content->verdict = std::async(kCheckLaunch, [folder = s.content->folder] { return check_content(folder); });
}

// Decides what follows the download: store and check the new set, check the copy kept from before,
// or refuse. Clearing the request first marks the step from fetching to checking, which settle
// goes by. A 503 with a folder already there goes on to the check; the same 503 without one is
// refused.
void content_fetched(const Reply& reply) {
    State& s = state();
    s.content->request = {};
    std::error_code ec;
    const bool kept_before = std::filesystem::is_directory(s.content->folder, ec);
    if (reply.status == 200) {
        const json body = json::parse(reply.body, nullptr, false);
        const std::string problem = body.is_object() && body.contains("files") ? store_set(body["files"], s.content->folder)
                                                                                : "老師的教材沒有可用的檔案";
        if (!problem.empty()) return refuse_content(problem, "not stored: " + problem);
        return check_stored_set();
    }
    // Offline, the copy fetched before is played (it is checked again all the same).
    if ((reply.status == 0 || reply.status >= 500) && kept_before) return check_stored_set();
    if (reply.status == 0 || reply.status >= 500)
        return refuse_content("連不上班級伺服器，老師的教材還沒下載到這台電腦：請稍後再按一次「開始」",
                              reply.failure.empty() ? "status " + std::to_string(reply.status) : reply.failure);
    if (reply.status == 401) return refuse_content(kNotKnown, "the server does not know this computer's token");
    const std::string words = server_words(reply, nullptr);
    refuse_content(reply.status == 404 || words.empty() ? "這份作業的教材已不在班級伺服器上，請告訴老師" : words,
                   "status " + std::to_string(reply.status));
}

// Read the resources anew for the scene that comes, and everything held of the old tables.
void lay_content(const std::filesystem::path& folder, const std::string& scene) {
    host::switch_content(folder, [] { read_everything_again(); }, scene);
}

void take_content_verdict() {
    State& s = state();
    // Only a timeout means that the check still runs. A deferred task reports `deferred` instead
    // and falls through to get(), which runs it now.
    if (!s.content || !s.content->verdict.valid() ||
        s.content->verdict.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
        return;
    const std::vector<std::string> problems = s.content->verdict.get();
    if (s.content->save != save_serial()) return s.content.reset();  // another student plays now
    if (!problems.empty()) {
        // The log holds every line; the notice, two lines at most, names where the first one is.
        for (const std::string& line : problems) host::log_line("class: content set: " + line);
        const std::string& first = problems.front();
        // When the line has no ：, find gives npos and the whole line is taken, still within 80
        // bytes.
        const std::string where = within(first.substr(0, first.find("：")), 80);
        return refuse_content("老師的教材沒有通過檢查，這項作業無法開始：請告訴老師（" + where +
                                  (problems.size() > 1 ? "等 " + std::to_string(problems.size()) + " 個問題）" : "）"),
                              "refused by the checker");
    }
    // Copied out because the reset below destroys them. The assignment is set as playing along
    // with content_laid: with no assignment playing, pump would take the set away again.
    const Assignment assignment = s.content->assignment;
    const std::filesystem::path folder = s.content->folder;
    s.content.reset();
    play_assignment(assignment);
    s.content_laid = true;
    lay_content(folder, assignment.target);
}

void take_replies() {
    State& s = state();
    // Each reply goes to the request with its serial, and one that matches none is dropped. If the
    // save has changed, the request is still cleared, or its slot would stay taken and block the
    // next one.
    for (const Reply& reply : s.sender->replies()) {
        // An answer for the save of a student who has since been switched away is not theirs
        // to apply: their outbox keeps the rows, and a resend is a duplicate.
        if (reply.serial == s.join_request.serial) {
            if (s.join_request.save == save_serial()) join_answered(reply);
            else s.join_request = {};
        } else if (reply.serial == s.upload.serial) {
            if (s.upload.save == save_serial()) uploaded(reply);
            else s.upload = {}, s.upload_ids.clear();
        } else if (reply.serial == s.asking.serial) {
            s.asking = {};
            s.asked = reply;
        } else if (reply.serial == s.listing.serial) {
            if (s.listing.save == save_serial()) listed(reply);
            else s.listing = {};
        } else if (s.content && reply.serial == s.content->request.serial) {
            if (s.content->request.save == save_serial()) content_fetched(reply);
            else s.content.reset();
        }
    }
}

void send_batch() {
    State& s = state();
    const Membership link = membership();
    // One batch at a time: the outbox still holds the rows in flight, so a second batch would
    // carry them again.
    if (!link.joined() || s.upload.serial || s.token_refused_save == save_serial() || s.clock < s.next_try) return;
    if (outbox_count() == 0) return;
    std::string body = "{\"records\":[";
    std::vector<std::string> ids;
    for (const OutboxRow& row : outbox_oldest(kBatchRecords)) {
        // The 3 bytes are the comma before the row and the closing ]}. The first row is taken
        // whatever its size; otherwise an oversized one would stop every row behind it.
        if (!ids.empty() && body.size() + row.body.size() + 3 > kBatchBytes) break;
        body += (ids.empty() ? "" : ",") + row.body;
        ids.push_back(row.id);
    }
    body += "]}";
    if (ids.empty()) return;
    s.upload_ids = std::move(ids);
    s.upload = {s.sender->send({0, "POST", link.server, "/api/v1/records", link.token, body}), save_serial()};
}

// One step of the whole link, called each frame and, with dt 0, by settle and ask_server. At dt 0
// the clock stands still, so those two do not shorten a back-off.
void pump(double dt) {
    State& s = state();
    if (!s.sender) return;
    s.clock += dt;
    take_replies();
    take_content_verdict();
    // An assignment lasts while its stage is played again and again, not past the selection;
    // its content set goes with it, and the scene shown is read again without it.
    if (s.playing) {
        const std::string& scene = host::scene_name();
        // The assignment is begun from another scene, perhaps the selection itself, so leaving
        // counts only once the target has been seen. Other scenes in between do not end it.
        if (scene == s.playing->target) s.reached_target = true;
        else if (s.reached_target && (scene == "S1_Stage1" || scene == "S0_Menu")) s.playing.reset();
    }
    if (!s.playing && s.content_laid) {
        s.content_laid = false;
        lay_content(host::content_at_start(), host::scene_name());
    }
    send_batch();
}

}  // namespace

void start() {
    State& s = state();
    // Drops everything held, requests under way included; if a content check is still running on
    // its thread, destroying its future waits for it.
    s = State{};
    s.sender = std::make_unique<Sender>();
    host::run_every_frame(pump);
}

// Brings what was typed to one form, scheme, lower-case host and optional port, or gives "" when
// it is no such address. Without a scheme http is taken, so Host-A:8080/ becomes host-a:8080
// behind http. A path is refused, and so is an IPv6 address, because a colon is not allowed in the
// name.
std::string server_address(const std::string& typed) {
    std::string t = typed;
    const auto first = t.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    t = t.substr(first, t.find_last_not_of(" \t") - first + 1);
    while (!t.empty() && t.back() == '/') t.pop_back();
    std::string lower = t;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string scheme = "http://";
    if (lower.rfind("http://", 0) == 0) t = t.substr(7);
    else if (lower.rfind("https://", 0) == 0) t = t.substr(8), scheme = "https://";
    // A host name or an address, and a port: nothing else belongs in it.
    if (t.empty() || t.size() > 200) return "";
    const auto colon = t.rfind(':');
    const std::string name = colon == std::string::npos ? t : t.substr(0, colon);
    const std::string port = colon == std::string::npos ? "" : t.substr(colon + 1);
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '-'; }))
        return "";
    // The order matters: the length and digit tests come before std::stoi, which throws on text
    // that is no number or is too large.
    if (colon != std::string::npos &&
        (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }) ||
         std::stoi(port) < 1 || std::stoi(port) > 65535))
        return "";
    std::string host_name = name;
    std::transform(host_name.begin(), host_name.end(), host_name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme + host_name + (port.empty() ? "" : ":" + port);
}

// Checks the input here and answers through join_result(), at once for a refusal, else as Waiting
// until pump takes the reply. A code of only spaces and hyphens counts as empty.
void join(const std::string& server, const std::string& code, int seat, const std::string& nickname) {
    State& s = state();
    const std::string address = server_address(server);
    std::string nick = nickname;
    while (!nick.empty() && nick.back() == ' ') nick.pop_back();
    while (!nick.empty() && nick.front() == ' ') nick.erase(0, 1);
    if (address.empty()) {
        s.join = {JoinState::Refused, "伺服器網址不正確，例如 http://192.168.1.20:8080", "invalid_address"};
    } else if (code.find_first_not_of(" -") == std::string::npos) {
        s.join = {JoinState::Refused, "請填老師給的班級代碼", "invalid_code"};
    } else if (seat < 1 || seat > 99) {
        s.join = {JoinState::Refused, "座號請填 1 到 99", "invalid_seat"};
    } else if (nick.empty()) {
        s.join = {JoinState::Refused, "請填暱稱（不必用真實姓名）", "invalid_nickname"};
    } else if (!s.sender) {
        s.join = {JoinState::Refused, "連不上班級伺服器", "unreachable"};
    } else {
        s.joining = {address, code, "", seat, nick, ""};
        const json body = {{"code", code}, {"seat", seat}, {"nickname", nick}};
        s.join_request = {s.sender->send({0, "POST", address, "/api/v1/join", "", body.dump()}), save_serial()};
        s.join = {JoinState::Waiting, "連線中…", ""};
        return;
    }
    host::log_line("class: join refused here: " + s.join.error);
}

const JoinResult& join_result() { return state().join; }

// Only lifts the back-off; the sending is left to the next pump. A refused token still holds the
// rows back.
void upload_now() {
    State& s = state();
    s.wait = 0;
    s.next_try = s.clock;
}

bool uploading() { return state().upload.serial != 0; }
std::string last_problem() { return state().problem; }

std::string sync_words() {
    if (!in_a_class()) return "";
    const int waiting = outbox_count();
    return waiting == 0 ? "已同步" : std::to_string(waiting) + " 筆尚未上傳";
}

// A call while a listing is under way is dropped, not queued.
void refresh_assignments() {
    State& s = state();
    const Membership link = membership();
    if (!s.sender || !link.joined() || s.listing.serial) return;
    s.listing = {s.sender->send({0, "GET", link.server, "/api/v1/assignments", link.token, ""}), save_serial()};
}

void play_assignment(const Assignment& assignment) {
    State& s = state();
    s.playing = assignment;
    s.playing_save = save_serial();
    s.reached_target = false;
}

// A content assignment also needs an installed checker, since without one check_content reports a
// problem and the start would end in a refusal.
bool playable(const Assignment& assignment) {
    if (!host::scene_exists(assignment.target)) return false;
    return assignment.kind != "content" || (assignment.content_set > 0 && can_check_content());
}

// An ordinary assignment loads its scene at once. A content one only sends the request here; the
// scene comes from take_content_verdict once the set has passed. Pressing again meanwhile does
// nothing, as s.content is set.
void begin(const Assignment& assignment) {
    State& s = state();
    if (assignment.kind != "content") {
        play_assignment(assignment);
        return host::load_scene(assignment.target);
    }
    const Membership link = membership();
    if (!s.sender || !link.joined() || s.content) return;
    s.content = State::ContentStart{assignment, {}, save_serial(), content_folder(host::save_dir(), assignment.content_set), {}};
    s.content->request = {s.sender->send({0, "GET", link.server, "/api/v1/content-sets/" + std::to_string(assignment.content_set),
                                          link.token, ""}),
                          save_serial()};
}

bool preparing_content() { return state().content.has_value(); }

std::optional<std::int64_t> assignment_playing() {
    const State& s = state();
    if (!s.playing || s.playing_save != host::settings().serial()) return std::nullopt;
    return s.playing->id;
}

// Pumps until nothing is under way; true does not promise an empty outbox. Since a settled batch
// is followed by the next within one pump, the outbox drains batch by batch, but rows held by a
// back-off or a refused token count as idle.
bool settle(std::chrono::milliseconds limit) {
    State& s = state();
    if (!s.sender) return true;
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        pump(0);
        const bool idle = !s.join_request.serial && !s.upload.serial && !s.listing.serial && !s.content;
        if (idle) return true;
        // In the browser the answers come between frames: the caller lets frames pass instead.
        if (!Sender::answers_while_waiting()) return false;
        const auto left = end - std::chrono::steady_clock::now();
        if (left <= std::chrono::milliseconds(0)) return false;
        // The checker answers through its future, not the sender: it is looked at often.
        const auto step = s.content && !s.content->request.serial ? std::chrono::milliseconds(10) : left;
        s.sender->wait_for_reply(std::chrono::duration_cast<std::chrono::milliseconds>(std::min(left, step)));
    }
}

// Waits for the answer by pumping, so other replies are applied meanwhile too. Without a
// membership it gives nullopt and leaves `problem` untouched.
std::optional<ServerCounts> ask_server(std::chrono::milliseconds limit, std::string* problem) {
    State& s = state();
    const Membership link = membership();
    if (!s.sender || !link.joined()) return std::nullopt;
    s.asked.reset();
    s.asking = {s.sender->send({0, "GET", link.server, "/api/v1/me", link.token, ""}), save_serial()};
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!s.asked) {
        pump(0);
        if (s.asked) break;
        const auto left = end - std::chrono::steady_clock::now();
        if (!Sender::answers_while_waiting()) {
            if (problem) *problem = "the answer comes between the browser's frames";
            return std::nullopt;
        }
        if (left <= std::chrono::milliseconds(0)) {
            if (problem) *problem = "no answer";
            return std::nullopt;
        }
        s.sender->wait_for_reply(std::chrono::duration_cast<std::chrono::milliseconds>(left));
    }
    const Reply reply = *std::exchange(s.asked, std::nullopt);
    if (reply.status == 401) {
        if (problem) *problem = kNotKnown;
        return std::nullopt;
    }
    const json body = json::parse(reply.body, nullptr, false);
    if (reply.status != 200 || !body.is_object()) {
        if (problem) *problem = reply.status ? "status " + std::to_string(reply.status) : reply.failure;
        return std::nullopt;
    }
    auto whole = [&](const char* key) {
        return body.contains(key) && body[key].is_number_integer() ? body[key].get<std::int64_t>() : std::int64_t{0};
    };
    return ServerCounts{static_cast<int>(whole("answers")), static_cast<int>(whole("plays")), whole("last_at")};
}

}  // namespace classroom
