/*
 * Answers HTTP requests: handlers check the input, leave the work to Store, the report functions
 * or the content check, and turn the outcome into a status with JSON or CSV. The constructor
 * configures the httplib server and registers the routes; bind has to succeed before serve, which
 * runs until stop. Student routes find a device by its bearer token and teacher routes a session
 * by its cookie, looked up anew on each request. Handlers let exceptions escape, because routes
 * installs one place that turns them into replies.
 */
#include "class/server.h"

#include <httplib.h>

#include <ctime>
#include <iostream>

#include "class/content_sets.h"
#include "class/reports.h"
#include "class/schema.h"
#include "class/secrets.h"

namespace classroom {

namespace {

using httplib::Request;
using httplib::Response;
using nlohmann::json;
using I = std::int64_t;

// Shared by sign-in, sign-out and the session check, which must agree on the name.
constexpr const char* kSessionCookie = "jiedai_session";

I now() { return static_cast<I>(std::time(nullptr)); }

void send_json(Response& res, int status, const json& body) {
    res.status = status;
    // With the default setting, dump throws on a string that is not valid UTF-8; replace writes a
    // substitute character, so the reply still goes out.
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json; charset=utf-8");
}

void send_error(Response& res, int status, const std::string& code, const std::string& message) {
    send_json(res, status, {{"error", code}, {"message", message}});
}

// The body as JSON, or nullopt once the error has been sent.
std::optional<json> json_body(const Request& req, Response& res) {
    const std::string type = req.get_header_value("Content-Type");
    // A test of the start, so "application/json; charset=utf-8" passes too. A missing header reads
    // as an empty string and gets the 415.
    if (type.rfind("application/json", 0) != 0) {
        send_error(res, 415, "unsupported_media_type", "請以 JSON 傳送（Content-Type: application/json）");
        return std::nullopt;
    }
    // The false turns exceptions off: bad input comes back as a discarded value and is answered
    // with 400 here, instead of reaching the exception handler as a 500.
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded()) {
        send_error(res, 400, "malformed_json", "收到的資料不是正確的 JSON");
        return std::nullopt;
    }
    return body;
}

std::string text_field(const json& body, const char* field) {
    const auto it = body.find(field);
    // A missing field and one of another type both read as "", so callers have one case to refuse.
    // find also gives end() when the body is not an object.
    return it != body.end() && it->is_string() ? it->get<std::string>() : "";
}

std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t");
    // Blank text has to leave here: the searches would both give npos, which is no position to cut
    // at.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Characters (code points) of valid UTF-8, or -1 when it holds a control character.
int visible_length(const std::string& text) {
    int length = 0;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) return -1;
        // Bytes of the form 10xxxxxx continue a character and are not counted, so the nine bytes
        // of "王小明" give 3. Text from json_body is valid UTF-8 already, since the parser refuses
        // anything else.
        if ((c & 0xc0) != 0x80) ++length;
    }
    return length;
}

std::string bearer_token(const Request& req) {
    const std::string header = req.get_header_value("Authorization");
    // The scheme is matched with its capital and its space, seven characters in all; any other
    // header gives an empty token.
    return header.rfind("Bearer ", 0) == 0 ? trimmed(header.substr(7)) : "";
}

std::string cookie(const Request& req, const std::string& name) {
    const std::string header = req.get_header_value("Cookie");
    std::size_t at = 0;
    while (at < header.size()) {
        std::size_t end = header.find(';', at);
        if (end == std::string::npos) end = header.size();
        const std::string pair = trimmed(header.substr(at, end - at));
        // Including "=" in the match keeps a longer name with the same beginning from being taken.
        // For "a=1; jiedai_session=xyz" the first round reads "a=1", the second trims the leading
        // space and returns "xyz". The first match wins.
        if (pair.rfind(name + "=", 0) == 0) return pair.substr(name.size() + 1);
        at = end + 1;
    }
    return "";
}

void unauthorized_device(Response& res) {
    send_error(res, 401, "unauthorized", "這台電腦尚未加入班級，或班級已不存在：請重新加入班級");
}

// A change from another site's page: the browser names that page's origin.
bool foreign_origin(const Request& req) {
    // A request without the header counts as not foreign, so callers that are not browsers get
    // past this test.
    if (!req.has_header("Origin")) return false;
    return req.get_header_value("Origin") != "http://" + req.get_header_value("Host");
}

}  // namespace

ClassServer::ClassServer(Store& store, ServerOptions options)
    : store_(store), options_(std::move(options)), http_(std::make_unique<httplib::Server>()) {
    // Copied so that the factory below does not depend on this object. httplib calls the factory
    // when it starts listening and deletes the pool itself.
    const int threads = options_.threads;
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    // A larger body is refused by the library with a 413, which the error handler in routes words
    // as JSON.
    http_->set_payload_max_length(kMaxBodyBytes);
    http_->set_tcp_nodelay(true);
    // A connection occupies a pool thread while it is kept alive, so a client that falls idle
    // gives its thread back after 3 seconds. A higher value lets fewer threads serve the same
    // number of clients.
    http_->set_keep_alive_timeout(3);
    http_->set_keep_alive_max_count(1000);
    http_->set_read_timeout(10);
    http_->set_write_timeout(10);
    // The handlers registered here capture this, so the object must stay where it is for as long
    // as requests are served.
    routes();
}

// Defined here because destroying the unique_ptr needs the complete httplib::Server, which this
// file includes.
ClassServer::~ClassServer() = default;

int ClassServer::bind(const std::string& host, int port) {
    // The library listens with a backlog of 5: a class whose games all connect in the same moment
    // would overflow it and see connections dropped, so the socket's backlog is raised once bound.
    int listening = -1;
    // Setting this callback replaces the library's own socket options, so SO_REUSEADDR has to be
    // set here for a restarted server to take its port again. The callback is also the way to get
    // hold of the socket.
    http_->set_socket_options([&listening](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listening = socket;
    });
    // Port 0 lets the system choose, and the chosen number is returned. For a given port the
    // library answers true or false, which becomes that port or -1, so callers see failure the
    // same way in both cases.
    const int bound = port == 0 ? http_->bind_to_any_port(host) : (http_->bind_to_port(host, port) ? port : -1);
    if (bound >= 0 && listening >= 0) ::listen(listening, SOMAXCONN);
    return bound;
}

// Blocks while the server accepts connections on the socket that bind opened; it gives false when
// listening ends in failure.
bool ClassServer::serve() { return http_->listen_after_bind(); }

void ClassServer::stop() { http_->stop(); }

void ClassServer::routes() {
    http_->set_exception_handler([](const Request& req, Response& res, std::exception_ptr failure) {
        try {
            // Rethrowing is how the type of a stored exception is found. Unavailable is caught
            // first, so that a database outage gets a 503 with Retry-After, which a client can act
            // on, and not the general 500. The details go to the log; the client gets a fixed
            // text.
            std::rethrow_exception(failure);
        } catch (const Unavailable& e) {
            std::cerr << "jiedai-class: database unavailable: " << e.what() << "\n";
            res.set_header("Retry-After", "2");
            send_error(res, 503, "unavailable", "伺服器暫時連不上資料庫，請稍後再試");
        } catch (const std::exception& e) {
            std::cerr << "jiedai-class: " << req.method << " " << req.path << ": " << e.what() << "\n";
            send_error(res, 500, "internal", "伺服器出了問題，這次的要求沒有完成");
        } catch (...) {
            send_error(res, 500, "internal", "伺服器出了問題，這次的要求沒有完成");
        }
    });
    http_->set_error_handler([](const Request& req, Response& res) {
        // The library calls this for any status of 400 or more, including those set by the
        // handlers above and below. Their bodies must stay as they are; what remains are replies
        // the library made itself, such as an unknown address.
        if (!res.body.empty()) return;
        // The limit in this text is written by hand and does not follow kMaxBodyBytes, so the two
        // have to be changed together.
        if (res.status == 413) return send_error(res, 413, "too_large", "傳送的資料太大（上限 256 KiB）");
        if (res.status == 404) return send_error(res, 404, "not_found", "找不到這個網址");
        if (res.status == 400) return send_error(res, 400, "bad_request", "無法理解這個要求");
    });
    // Runs just before the headers are written, after the error handler, so error replies carry
    // these headers as well.
    http_->set_post_routing_handler([](const Request& req, Response& res) {
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("Referrer-Policy", "no-referrer");
        if (req.path.rfind("/play", 0) == 0) {
            // Browsers refuse to compile WebAssembly under a script-src policy unless
            // 'wasm-unsafe-eval' is given; the other pages do without it.
            res.set_header("Content-Security-Policy", "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; frame-ancestors 'none'");
        } else {
            res.set_header("X-Frame-Options", "DENY");
            res.set_header("Content-Security-Policy",
                           "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'; form-action 'self'");
        }
        // Keeps browsers from storing replies that hold tokens or students' results.
        if (req.path.rfind("/api/", 0) == 0) res.set_header("Cache-Control", "no-store");
    });
    student_routes();
    teacher_routes();
    page_routes();
}

void ClassServer::student_routes() {
    auto& http = *http_;
    http.Get("/api/v1/health", [](const Request&, Response& res) {
        // Needs no token and does not touch the store: schema is the version this program knows,
        // not one read from the database.
        send_json(res, 200, {{"ok", true}, {"protocol", 1}, {"schema", schema_version()}});
    });

    http.Post("/api/v1/join", [this](const Request& req, Response& res) {
        const auto body = json_body(req, res);
        if (!body) return;
        if (!body->is_object()) return send_error(res, 400, "malformed_json", "收到的資料要是一個 JSON 物件");
        const std::string code = normalized_class_code(text_field(*body, "code"));
        if (code.empty()) return send_error(res, 400, "invalid_code", "班級代碼是 6 個英文字母或數字");
        const auto seat_field = body->find("seat");
        // The range is tested on the 64-bit value, before the cast to int: 4294967303 would
        // otherwise be cut down to seat 7. Both 7.0 and "7" are refused, as neither is a JSON
        // integer.
        if (seat_field == body->end() || !seat_field->is_number_integer() || seat_field->get<I>() < 1 ||
            seat_field->get<I>() > 99)
            return send_error(res, 400, "invalid_seat", "座號要是 1 到 99 的整數");
        const std::string nickname = trimmed(text_field(*body, "nickname"));
        const int length = visible_length(nickname);
        // Measured after trimming, in characters and not bytes. A control character gives -1 and
        // so fails the same test as an empty name.
        if (length < 1 || length > 16) return send_error(res, 400, "invalid_nickname", "暱稱要有 1 到 16 個字");
        const Joined joined = store_.join(code, static_cast<int>(seat_field->get<I>()), nickname, req.remote_addr, now());
        // Store::join reports a refusal through error, and each code needs its own branch here:
        // one without a branch would run on to the 200 reply below.
        if (joined.error == "too_many_attempts") {
            res.set_header("Retry-After", std::to_string(joined.retry_after));
            return send_error(res, 429, joined.error, "嘗試加入的次數太多，請稍後再試");
        }
        if (joined.error == "class_not_found") return send_error(res, 404, joined.error, "找不到這個班級代碼，請再確認一次");
        if (joined.error == "seat_removed")
            return send_error(res, 409, joined.error, "老師已把這個座號移出班級：請向老師確認你的座號");
        if (joined.error == "seat_taken")
            return send_error(res, 409, joined.error, "這個座號已經有同學用別的暱稱加入了：請確認座號，或用當時的暱稱");
        send_json(res, 200,
                  {{"token", joined.token},
                   {"class", {{"code", joined.device.klass.code}, {"name", joined.device.klass.name}}},
                   {"seat", joined.device.seat},
                   {"nickname", joined.device.nickname}});
    });

    http.Get("/api/v1/me", [this](const Request& req, Response& res) {
        const auto device = store_.device(bearer_token(req));
        if (!device) return unauthorized_device(res);
        send_json(res, 200, store_.status(*device));
    });

    http.Post("/api/v1/records", [this](const Request& req, Response& res) {
        // The device is settled before the body is parsed, so an unknown token gets its 401
        // whatever it sent.
        const auto device = store_.device(bearer_token(req));
        if (!device) return unauthorized_device(res);
        const auto body = json_body(req, res);
        if (!body) return;
        // Both sides of the choice must be iterators of the same body; the next line tests for an
        // object again before it uses the result.
        const auto list = body->is_object() ? body->find("records") : body->end();
        if (!body->is_object() || list == body->end() || !list->is_array())
            return send_error(res, 400, "malformed_batch", "上傳的資料要有 records 清單");
        if (list->size() > kMaxBatchRecords)
            return send_error(res, 413, "too_many_records", "一次最多上傳 " + std::to_string(kMaxBatchRecords) + " 筆紀錄");
        std::vector<UploadedRecord> records;
        // One time for the whole batch, so its records are checked and stored against the same
        // clock. Positions passed to check_record count from 1.
        const I at = now();
        for (std::size_t i = 0; i < list->size(); ++i) records.push_back(check_record((*list)[i], i + 1, at));
        // Refused records do not fail the request: the reply is 200 and tells the outcome record
        // by record, so the client has to read results.
        const auto results = store_.ingest(*device, records, at);
        json out = {{"results", json::array()}, {"stored", 0}, {"duplicates", 0}, {"refused", 0}};
        for (const auto& r : results) {
            json one = {{"id", r.id}, {"status", r.status}};
            if (r.status == "refused") one.update({{"error", r.error}, {"message", r.message}});
            out["results"].push_back(one);
            // The status is singular where the tally is plural, and an unlisted status counts as
            // refused. Stored, duplicate, refused, stored gives 2, 1 and 1.
            const char* tally = r.status == "stored" ? "stored" : r.status == "duplicate" ? "duplicates" : "refused";
            out[tally] = out[tally].get<int>() + 1;
        }
        send_json(res, 200, out);
    });

    http.Get("/api/v1/assignments", [this](const Request& req, Response& res) {
        const auto device = store_.device(bearer_token(req));
        if (!device) return unauthorized_device(res);
        send_json(res, 200, store_.assignments_for(*device, now()));
    });

    // Twelve digits at most keep std::stoll within range; a longer id matches no route and ends as
    // a 404.
    http.Get(R"(/api/v1/content-sets/(\d{1,12}))", [this](const Request& req, Response& res) {
        const auto device = store_.device(bearer_token(req));
        if (!device) return unauthorized_device(res);
        // The device is part of the lookup, and no result gives the same 404 whether or not the
        // set exists.
        const auto set = store_.content_set_for(*device, std::stoll(req.matches[1]), now());
        if (!set) return send_error(res, 404, "not_found", "沒有指派給你的這份教材");
        send_json(res, 200, *set);
    });
}

void ClassServer::teacher_routes() {
    auto& http = *http_;
    using TeacherHandler = std::function<void(const Request&, Response&, const TeacherSession&)>;
    // `change`: the request changes something, so it must come from the dashboard's own page
    // with the session's CSRF token.
    const auto teacher = [this](bool change, TeacherHandler handler) {
        // The handler is captured by copy because the returned function is kept by the server long
        // after teacher_routes has ended.
        return [this, change, handler](const Request& req, Response& res) {
            const auto session = store_.session(cookie(req, kSessionCookie), now());
            if (!session) return send_error(res, 401, "signed_out", "請先登入");
            // Tested after the session, since the token to compare with is the session's own.
            // Routes registered with false skip both tests, so they must not change data.
            if (change && (foreign_origin(req) || !same_secret(req.get_header_value("X-CSRF-Token"), session->csrf)))
                return send_error(res, 403, "csrf", "這個要求沒有通過安全檢查：請重新整理頁面再試一次");
            handler(req, res, *session);
        };
    };
    using ClassHandler = std::function<void(const Request&, Response&, const TeacherSession&, const ClassInfo&)>;
    // Adds the class to the teacher check. The route's first group must be the class code, which
    // leaves matches[2] for a seat; the class is looked up together with the teacher's id, and no
    // result is a 404.
    const auto in_class = [this, teacher](bool change, ClassHandler handler) {
        return teacher(change, [this, handler](const Request& req, Response& res, const TeacherSession& session) {
            const auto klass = store_.class_of(session.teacher_id, req.matches[1]);
            if (!klass) return send_error(res, 404, "not_found", "找不到這個班級");
            handler(req, res, session, *klass);
        });
    };

    http.Post("/api/teacher/sign-in", [this](const Request& req, Response& res) {
        // There is no session yet and so no CSRF token, which is why this route does not use the
        // wrapper and tests the origin itself.
        if (foreign_origin(req)) return send_error(res, 403, "csrf", "這個要求沒有通過安全檢查");
        const auto body = json_body(req, res);
        if (!body) return;
        if (!body->is_object()) return send_error(res, 400, "malformed_json", "收到的資料要是一個 JSON 物件");
        const std::string name = text_field(*body, "name"), password = text_field(*body, "password");
        // These sizes are bytes, not characters: 100 bytes hold 33 Chinese characters of three
        // bytes each.
        if (name.empty() || password.empty() || name.size() > 100 || password.size() > 200)
            return send_error(res, 400, "invalid_credentials", "請輸入帳號與密碼");
        const SignIn signed_in = store_.sign_in(name, password, req.remote_addr, now());
        // Read before the session token, so that a limited sign-in is answered with the waiting
        // time and not as a wrong password.
        if (signed_in.retry_after > 0) {
            res.set_header("Retry-After", std::to_string(signed_in.retry_after));
            return send_error(res, 429, "too_many_attempts", "登入失敗太多次，請 10 分鐘後再試");
        }
        if (signed_in.session_token.empty()) return send_error(res, 401, "wrong_credentials", "帳號或密碼不正確");
        // HttpOnly hides the cookie from the page's scripts, so the CSRF token travels in the body
        // instead; /api/teacher/me hands it out again after a reload.
        res.set_header("Set-Cookie", std::string(kSessionCookie) + "=" + signed_in.session_token +
                                         "; HttpOnly; SameSite=Strict; Path=/; Max-Age=" + std::to_string(kSessionSeconds));
        send_json(res, 200, {{"name", name}, {"csrf", signed_in.csrf}});
    });

    http.Post("/api/teacher/sign-out", teacher(true, [this](const Request& req, Response& res, const TeacherSession&) {
        store_.sign_out(cookie(req, kSessionCookie));
        // The browser drops the cookie only if name and path match those set at sign-in, so Path=/
        // has to stay the same in both places.
        res.set_header("Set-Cookie", std::string(kSessionCookie) + "=; HttpOnly; SameSite=Strict; Path=/; Max-Age=0");
        send_json(res, 200, {{"ok", true}});
    }));

    http.Get("/api/teacher/me", teacher(false, [](const Request&, Response& res, const TeacherSession& s) {
        send_json(res, 200, {{"name", s.teacher_name}, {"csrf", s.csrf}});
    }));

    http.Get("/api/teacher/catalogue", teacher(false, [this](const Request&, Response& res, const TeacherSession&) {
        json stages = json::array();
        for (const auto& s : store_.catalogue().stages())
            stages.push_back({{"scene", s.scene}, {"kind", s.kind}, {"title", s.title}});
        send_json(res, 200, {{"stages", stages}});
    }));

    http.Get("/api/teacher/classes", teacher(false, [this](const Request&, Response& res, const TeacherSession& s) {
        json list = json::array();
        for (const auto& c : store_.classes_of(s.teacher_id)) {
            // Called for the student count alone, once per class in the list.
            const json version = class_version(store_, c);
            list.push_back({{"code", c.code}, {"name", c.name}, {"students", version["students"]}});
        }
        send_json(res, 200, {{"classes", list}});
    }));

    http.Post("/api/teacher/classes", teacher(true, [this](const Request& req, Response& res, const TeacherSession& s) {
        const auto body = json_body(req, res);
        if (!body) return;
        // A body that is no object becomes an empty name and is refused by the length test.
        const std::string name = trimmed(body->is_object() ? text_field(*body, "name") : "");
        const int length = visible_length(name);
        if (length < 1 || length > 40) return send_error(res, 400, "invalid_name", "班級名稱要有 1 到 40 個字");
        send_json(res, 200, {{"code", store_.add_class(name, s.teacher_id, now())}, {"name", name}});
    }));

    // The pattern takes capitals only: a code typed in lower case is not normalized here and
    // matches no route.
    http.Get(R"(/api/teacher/classes/([A-Z0-9]{6})/version)",
             in_class(false, [this](const Request&, Response& res, const TeacherSession&, const ClassInfo& c) {
                 send_json(res, 200, class_version(store_, c));
             }));
    http.Get(R"(/api/teacher/classes/([A-Z0-9]{6})/overview)",
             in_class(false, [this](const Request&, Response& res, const TeacherSession&, const ClassInfo& c) {
                 send_json(res, 200, class_overview(store_, c, now()));
             }));
    http.Get(R"(/api/teacher/classes/([A-Z0-9]{6})/items)",
             in_class(false, [this](const Request&, Response& res, const TeacherSession&, const ClassInfo& c) {
                 send_json(res, 200, class_items(store_, c));
             }));
    http.Get(R"(/api/teacher/classes/([A-Z0-9]{6})/students/(\d{1,2}))",
             in_class(false, [this](const Request& req, Response& res, const TeacherSession&, const ClassInfo& c) {
                 // Two digits at most keep std::stoi in range. Seat 0 passes the pattern, and the
                 // null report is what turns a seat the class lacks into a 404.
                 const json report = student_report(store_, c, std::stoi(req.matches[2]));
                 if (report.is_null()) return send_error(res, 404, "not_found", "這個班級沒有這個座號");
                 send_json(res, 200, report);
             }));
    http.Post(R"(/api/teacher/classes/([A-Z0-9]{6})/students/(\d{1,2})/remove)",
              in_class(true, [this](const Request& req, Response& res, const TeacherSession&, const ClassInfo& c) {
                  const auto body = json_body(req, res);
                  if (!body) return;
                  const std::string records = body->is_object() ? text_field(*body, "records") : "";
                  // There is no default: a missing or misspelt choice is refused, because deleted
                  // records could not be brought back.
                  if (records != "keep" && records != "delete")
                      return send_error(res, 400, "invalid_choice", "請選擇保留或刪除這位同學的作答紀錄");
                  const int seat = std::stoi(req.matches[2]);
                  const Store::Removed removed = store_.remove_student(c, seat, records == "keep", now());
                  if (!removed.found) return send_error(res, 404, "not_found", "這個班級沒有這個座號");
                  send_json(res, 200, {{"seat", seat}, {"records", records == "keep" ? "kept" : "deleted"},
                                       {"answers_deleted", removed.answers}, {"plays_deleted", removed.plays}});
              }));
    http.Get(R"(/api/teacher/classes/([A-Z0-9]{6})/assignments)",
             in_class(false, [this](const Request&, Response& res, const TeacherSession&, const ClassInfo& c) {
                 send_json(res, 200, {{"assignments", store_.assignments_of(c)}});
             }));
    http.Post(R"(/api/teacher/classes/([A-Z0-9]{6})/assignments)",
              in_class(true, [this](const Request& req, Response& res, const TeacherSession& s, const ClassInfo& c) {
                  const auto body = json_body(req, res);
                  if (!body) return;
                  if (!body->is_object()) return send_error(res, 400, "malformed_json", "收到的資料要是一個 JSON 物件");
                  Assignment a;
                  a.kind = text_field(*body, "kind");
                  a.target = text_field(*body, "target");
                  const StageEntry* stage = store_.catalogue().find(a.target);
                  // An assignment of kind "content" must point at a catalogue entry of kind
                  // "stage"; for other kinds the two must be equal. An unknown target gives a null
                  // pointer, which makes fits false before it is read.
                  const bool fits = stage && (a.kind == "content" ? stage->kind == "stage" : stage->kind == a.kind);
                  if (!fits) return send_error(res, 400, "invalid_target", "請選擇要指派的關卡或練習");
                  a.title = stage->title;
                  if (a.kind == "content") {
                      // The id is checked against this teacher's own sets, so one belonging to
                      // another teacher is refused like one that does not exist.
                      const auto set = body->find("content_set");
                      if (set == body->end() || !set->is_number_integer() ||
                          !store_.owns_content_set(s.teacher_id, set->get<I>()))
                          return send_error(res, 400, "invalid_content_set", "請選擇一份已上傳的教材");
                      a.content_set = set->get<I>();
                      a.title = "教材：" + a.title;
                  }
                  const auto due = body->find("due_at");
                  // 366 * 86400 is 31,622,400 seconds, which leaves room for a leap year.
                  if (due == body->end() || !due->is_number_integer() || due->get<I>() < now() ||
                      due->get<I>() > now() + 366 * 86400)
                      return send_error(res, 400, "invalid_due", "截止時間要在現在之後、一年之內");
                  a.due_at = due->get<I>();
                  // The field may be left out, and then a.seats stays empty; null counts as
                  // present and is refused. Repeated seats are passed on as they are.
                  if (const auto seats = body->find("seats"); seats != body->end()) {
                      if (!seats->is_array() || seats->size() > 99)
                          return send_error(res, 400, "invalid_seats", "座號清單不正確");
                      for (const auto& seat : *seats) {
                          if (!seat.is_number_integer() || seat.get<I>() < 1 || seat.get<I>() > 99)
                              return send_error(res, 400, "invalid_seats", "座號要是 1 到 99 的整數");
                          a.seats.push_back(seat.get<int>());
                      }
                  }
                  // Reached after all the checks above, so a refused request stores nothing.
                  send_json(res, 200, {{"id", store_.add_assignment(c, a, now())}, {"title", a.title}});
              }));

    http.Get("/api/teacher/content-sets", teacher(false, [this](const Request&, Response& res, const TeacherSession& s) {
        send_json(res, 200, {{"content_sets", store_.content_sets_of(s.teacher_id)}});
    }));
    http.Post("/api/teacher/content-sets", teacher(true, [this](const Request& req, Response& res, const TeacherSession& s) {
        const auto body = json_body(req, res);
        if (!body) return;
        const std::string name = trimmed(body->is_object() ? text_field(*body, "name") : "");
        const int length = visible_length(name);
        if (length < 1 || length > 40) return send_error(res, 400, "invalid_name", "教材名稱要有 1 到 40 個字");
        // The body is surely an object here, since any other kind gave an empty name and was
        // refused; value would throw on it.
        const json files = body->value("files", json::object());
        const ContentCheck check = check_content_set(options_.resources, files);
        // The problems are sent together, so a teacher can mend them in one go, and nothing is
        // stored until the list is empty.
        if (!check.problems.empty())
            return send_json(res, 422,
                             {{"error", "content_invalid"},
                              {"message", "教材有 " + std::to_string(check.problems.size()) + " 個問題，沒有儲存："},
                              {"problems", check.problems}});
        send_json(res, 200, {{"id", store_.add_content_set(s.teacher_id, name, files, now())}});
    }));

    const auto csv_download = [](Response& res, const std::string& name, const std::string& csv) {
        // The name goes between the quotes unescaped, so it must hold no quote itself; the callers
        // below pass a class code and a fixed ending.
        res.set_header("Content-Disposition", "attachment; filename=\"" + name + "\"");
        res.set_content(csv, "text/csv; charset=utf-8");
    };
    http.Get(R"(/api/teacher/classes/([A-Z0-9]{6})/export/students\.csv)",
             in_class(false, [this, csv_download](const Request&, Response& res, const TeacherSession&, const ClassInfo& c) {
                 csv_download(res, c.code + "-students.csv", students_csv(store_, c));
             }));
    http.Get(R"(/api/teacher/classes/([A-Z0-9]{6})/export/answers\.csv)",
             in_class(false, [this, csv_download](const Request&, Response& res, const TeacherSession&, const ClassInfo& c) {
                 csv_download(res, c.code + "-answers.csv", answers_csv(store_, c));
             }));
}

void ClassServer::page_routes() {
    auto& http = *http_;
    const std::filesystem::path dashboard = options_.resources / "class" / "dashboard";
    http.set_mount_point("/dashboard", dashboard.string());
    http.Get("/", [](const Request&, Response& res) {
        res.status = 302;
        res.set_header("Location", "/dashboard/index.html");
    });
    std::error_code ec;
    // Decided once, when the server is constructed: a folder that appears later needs a restart.
    // With ec, an unreadable path counts as no folder instead of throwing.
    if (!options_.play.empty() && std::filesystem::is_directory(options_.play, ec)) {
        http.set_mount_point("/play", options_.play.string());
        http.Get("/play", [](const Request&, Response& res) {
            res.status = 302;
            res.set_header("Location", "/play/index.html");
        });
    } else {
        // Matches /play and anything below /play/, but not /player. Having a body, this 404 is
        // left alone by the error handler and reaches the visitor as a page, not as JSON.
        http.Get("/play(/.*)?", [](const Request&, Response& res) {
            res.status = 404;
            res.set_content("<!doctype html><meta charset=utf-8><title>借貸大挑戰</title>"
                            "<p>這台班級伺服器沒有網頁版的遊戲。請在電腦上安裝遊戲，從「設定 → 班級」加入班級。</p>",
                            "text/html; charset=utf-8");
        });
    }
}

}  // namespace classroom
