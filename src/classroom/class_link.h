// classroom/class_link.h — the game's side of the class server (docs/class_protocol.md).
//
// start() begins a run's link: its Sender (the one owner of the network, sender.h) and its pump,
// which the host runs at the start of every frame. The pump never waits: it takes the answers
// that have come, and sends what is due:
//   - the outbox (class_store.h), oldest first, at most 200 records and 192 KiB a batch; each
//     record the server stored, already had, or refused for good leaves the outbox (a refusal
//     is written to the log); the next batch follows at once while the outbox holds more;
//   - after a failure (no answer, 5xx, 429) the outbox waits 2 s, doubling to 5 min, or the
//     server's Retry-After; upload_now() forgets the wait;
//   - the class's assignments, after joining, on every visit of the stage selection, and once
//     the outbox is empty again (their progress has moved).
// Every record the history makes while the student is in a class goes into the outbox with a
// fresh id (a UUID from the system's random source, never the game's seeded draws) and, while
// an assignment started from the stage selection is being played, that assignment's id.
//
// An assignment of a content set lays the set over the resources for its plays (begin()).
//
// Failures a player feels are shown once, in the server's own Chinese words where it sent
// some: a join refused (on the 班級 page), a server that cannot be reached or no longer knows
// this computer (a notice, once a run).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "classroom/class_store.h"

namespace classroom {

void start();

// --- joining ---------------------------------------------------------------------------------
enum class JoinState { Idle, Waiting, Joined, Refused };
struct JoinResult {
    JoinState state = JoinState::Idle;
    std::string words;  // what the page shows
    std::string error;  // the protocol's word, or "unreachable" / "invalid_address" / ...
};
// Checks what it can here (the address, the seat, a nickname) and sends the rest.
void join(const std::string& server, const std::string& code, int seat, const std::string& nickname);
const JoinResult& join_result();
// "http://host:port" from what a player types ("192.168.1.20:8080/", " HTTP://x "); empty when
// it is no address.
std::string server_address(const std::string& typed);

// --- uploading -------------------------------------------------------------------------------
void upload_now();
bool uploading();
std::string last_problem();  // the latest failure, for the log and `class status`
// 「已同步」, 「N 筆尚未上傳」; empty when the student is in no class.
std::string sync_words();
void refresh_assignments();

// --- assignments -----------------------------------------------------------------------------
// The records of the next plays of its target carry its id, until the stage selection shows.
void play_assignment(const Assignment& assignment);
// Whether this computer can play it: its scene is here, and a content set can be checked here.
bool playable(const Assignment& assignment);
// Plays it: at once, or for a content set once the set is fetched (or, offline, the copy kept
// from before) and has passed the checker; its stage is then played with the set laid over the
// resources until the stage selection shows, which is read again without it. A set that cannot
// be had or fails the checker is told, once, in Chinese, and nothing starts.
void begin(const Assignment& assignment);
bool preparing_content();
std::optional<std::int64_t> assignment_playing();

// --- automation ------------------------------------------------------------------------------
// Runs the pump until nothing is on the wire or `limit` has passed; true when nothing is. In the
// browser, where answers come only between frames, it looks once and returns.
bool settle(std::chrono::milliseconds limit);
// The server's own count of this student's records (GET /api/v1/me), waited for up to `limit`.
struct ServerCounts {
    int answers = 0, plays = 0;
    std::int64_t last_at = 0;
};
std::optional<ServerCounts> ask_server(std::chrono::milliseconds limit, std::string* problem);

}  // namespace classroom
