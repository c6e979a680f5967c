/*
 * Keeps a student's class, assignments and unsent records in tables of their save, with a copy in
 * memory so that pages can ask every frame. Every public function goes through cache(), which
 * reloads the copy when the save's serial differs. Writers change the copy and the table in the
 * same call, so readers see the new state at once. A record enters by put_in_outbox(), is handed
 * out by outbox_oldest() and stays in the table until take_from_outbox() removes it, so a batch
 * that got no answer can be sent again.
 */
#include "classroom/class_store.h"

#include <algorithm>
#include <optional>
#include <set>

#include "host/save.h"
#include "host/settings.h"

namespace classroom {

namespace {

// The migration to version 3. kTables below spells out the same columns, and the two have to stay
// in step. CHECK (id = 1) limits class_link to a single row.
const char* kVersion3 =
    "CREATE TABLE IF NOT EXISTS class_link (id INTEGER PRIMARY KEY CHECK (id = 1), server TEXT NOT NULL,"
    " code TEXT NOT NULL, class_name TEXT NOT NULL, seat INTEGER NOT NULL, nickname TEXT NOT NULL, token TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS class_outbox (id TEXT PRIMARY KEY, class_key TEXT NOT NULL, body TEXT NOT NULL,"
    " made INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS class_assignments (id INTEGER PRIMARY KEY, kind TEXT NOT NULL, target TEXT NOT NULL,"
    " title TEXT NOT NULL, due_at INTEGER NOT NULL, due TEXT NOT NULL, content_set INTEGER NOT NULL,"
    " answers INTEGER NOT NULL, right INTEGER NOT NULL, plays INTEGER NOT NULL, cleared INTEGER NOT NULL,"
    " done INTEGER NOT NULL);";

// The bool exists only so that the lambda runs while this file's globals are initialised, which
// adds the tables and the migration to the game's schema without a call from elsewhere.
const bool kTables = [] {
    host::SaveSchema& schema = host::SaveSchema::game();
    schema.add_table({"class_link", "班級設定",
                      "id INTEGER PRIMARY KEY CHECK (id = 1), server TEXT NOT NULL, code TEXT NOT NULL,"
                      " class_name TEXT NOT NULL, seat INTEGER NOT NULL, nickname TEXT NOT NULL, token TEXT NOT NULL",
                      3, host::SaveTable::Kept});
    schema.add_table({"class_outbox", "尚未上傳的紀錄",
                      "id TEXT PRIMARY KEY, class_key TEXT NOT NULL, body TEXT NOT NULL, made INTEGER NOT NULL", 3,
                      host::SaveTable::Kept});
    schema.add_table({"class_assignments", "班級作業",
                      "id INTEGER PRIMARY KEY, kind TEXT NOT NULL, target TEXT NOT NULL, title TEXT NOT NULL,"
                      " due_at INTEGER NOT NULL, due TEXT NOT NULL, content_set INTEGER NOT NULL, answers INTEGER NOT NULL,"
                      " right INTEGER NOT NULL, plays INTEGER NOT NULL, cleared INTEGER NOT NULL, done INTEGER NOT NULL",
                      3, host::SaveTable::Kept});
    schema.add_migration({3, kVersion3});
    return true;
}();

struct Cache;
void read_waiting(host::Save& save, Cache& c);

// What the pages ask every frame, read from the save once per save.
struct Cache {
    // Serial of the save the other members were read from.
    std::uint64_t save = 0;
    Membership link;
    // The ids in the outbox for the current class, kept as rows are put and taken: the file
    // cannot tell while the frame's transaction still holds the latest of them.
    std::set<std::string> waiting;
    std::int64_t made = 0;  // the outbox's order, past every row it holds
    // Unset until first asked for; an empty list is a known answer and is not read again.
    std::optional<std::vector<Assignment>> assignments;
};

// One cache serves all saves: a call with another save overwrites what earlier references point
// to, and the next call for the host's save reads everything again.
Cache& cache(host::Save& save = host::settings()) {
    static Cache c;
    if (c.save != save.serial()) {
        // Emptied first because a save without a class_link row never runs the callback below, and
        // the previous student's class would remain.
        c = Cache{};
        c.save = save.serial();
        save.read_rows("SELECT server, code, class_name, seat, nickname, token FROM class_link WHERE id = 1",
                       [&](const host::SaveRow& r) {
                           c.link = {r.text(0), r.text(1), r.text(2), static_cast<int>(r.integer(3)), r.text(4), r.text(5)};
                       });
        // COALESCE turns the MAX of an empty outbox into 0, so its first record gets 1. Rows of
        // every class count here, since they share one sequence.
        save.read_rows("SELECT COALESCE(MAX(made), 0) FROM class_outbox", [&](const host::SaveRow& r) { c.made = r.integer(0); });
        // Has to follow the class_link read, as it compares rows with the key of c.link.
        read_waiting(save, c);
    }
    return c;
}

void read_waiting(host::Save& save, Cache& c) {
    c.waiting.clear();
    const std::string key = c.link.key();
    save.read_rows("SELECT id, class_key FROM class_outbox", [&](const host::SaveRow& r) {
        if (r.text(1) == key) c.waiting.insert(r.text(0));
    });
}

// Clamps before narrowing, so an odd value in the save cannot wrap: -5 gives 0 and 3,000,000,000
// gives 1,000,000,000.
int whole(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, 1'000'000'000)); }

}  // namespace

Membership membership() { return cache().link; }
Membership membership(host::Save& save) { return cache(save).link; }

bool set_membership(const Membership& link) {
    Cache& c = cache();
    // Compared before c.link is overwritten. The key is the server and code, so a new seat,
    // nickname or token in the same class keeps the assignments.
    const bool other_class = c.link.key() != link.key();
    c.link = link;
    host::Save& save = host::settings();
    // Works with the new key already in c.link. A student who returns to an earlier class gets its
    // unsent rows counted again.
    if (other_class) read_waiting(save, c);
    const host::Save::Batch together(save);
    if (other_class) {
        // An empty list rather than an unset one, so assignments() answers without reading the
        // table.
        c.assignments = std::vector<Assignment>{};
        save.run("DELETE FROM class_assignments");
    }
    return save.run("INSERT OR REPLACE INTO class_link (id, server, code, class_name, seat, nickname, token)"
                    " VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6)",
                    {link.server, link.code, link.class_name, std::int64_t{link.seat}, link.nickname, link.token});
}

// The row takes its class from the save passed in, not from the one the host holds. made is a
// running number, not a time: if the highest is 41, this record gets 42.
bool put_in_outbox(host::Save& save, const std::string& id, const std::string& body) {
    Cache& c = cache(save);
    c.waiting.insert(id);
    return save.append("class_outbox", {{"id", id}, {"class_key", c.link.key()}, {"body", body}, {"made", ++c.made}});
}

int outbox_count() { return static_cast<int>(cache().waiting.size()); }

std::vector<OutboxRow> outbox_oldest(std::size_t count) {
    const std::string key = cache().link.key();
    std::vector<OutboxRow> rows;
    // Other classes' rows are skipped in the callback, so they do not use up count. The result can
    // be shorter than outbox_count(), which also includes rows still held by the frame's
    // transaction.
    host::settings().read_rows("SELECT id, class_key, body FROM class_outbox ORDER BY made", [&](const host::SaveRow& r) {
        if (rows.size() < count && r.text(1) == key) rows.push_back({r.text(0), r.text(2)});
    });
    return rows;
}

bool take_from_outbox(const std::vector<std::string>& ids) {
    Cache& c = cache();
    host::Save& save = host::settings();
    const host::Save::Batch together(save);
    bool kept = true;
    for (const std::string& id : ids) {
        // The delete stands before && so that it runs for each id even after one has failed; the
        // result is true only if all succeeded.
        kept = save.run("DELETE FROM class_outbox WHERE id = ?1", {id}) && kept;
        c.waiting.erase(id);
    }
    return kept;
}

std::vector<Assignment> assignments() {
    Cache& c = cache();
    // Pages ask several times a frame, so the table is read at most once until the save changes.
    if (c.assignments) return *c.assignments;
    std::vector<Assignment> list;
    host::settings().read_rows(
        "SELECT id, kind, target, title, due_at, due, content_set, answers, right, plays, cleared, done"
        " FROM class_assignments ORDER BY due_at, id",
        [&](const host::SaveRow& r) {
            // The numbers are positions in the SELECT above, so its columns and these indexes have
            // to change together.
            list.push_back({r.integer(0), r.text(1), r.text(2), r.text(3), r.integer(4), r.text(5), r.integer(6),
                            {whole(r.integer(7)), whole(r.integer(8)), whole(r.integer(9)), r.integer(10) != 0,
                             r.integer(11) != 0}});
        });
    c.assignments = list;
    return list;
}

bool set_assignments(const std::vector<Assignment>& list) {
    cache().assignments = list;
    host::Save& save = host::settings();
    const host::Save::Batch together(save);
    // Clearing first drops assignments the new list no longer has; an empty list leaves the table
    // empty.
    bool kept = save.run("DELETE FROM class_assignments");
    for (const Assignment& a : list)
        kept = save.append("class_assignments",
                           {{"id", a.id}, {"kind", a.kind}, {"target", a.target}, {"title", a.title}, {"due_at", a.due_at},
                            {"due", a.due}, {"content_set", a.content_set},
                            {"answers", std::int64_t{a.progress.answers}}, {"right", std::int64_t{a.progress.right}},
                            {"plays", std::int64_t{a.progress.plays}}, {"cleared", std::int64_t{a.progress.cleared}},
                            {"done", std::int64_t{a.progress.done}}}) && kept;
    return kept;
}

}  // namespace classroom
