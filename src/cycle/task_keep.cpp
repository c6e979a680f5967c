/*
 * Keeps unfinished tasks in two tables of the save and mirrors them in a map in memory, which
 * answers the reads. The tables are declared while the program's statics are initialised; their
 * rows are loaded at the first use and again when the save's serial changes. The writers change
 * the map and the database together, so an edit to one side needs its counterpart on the other.
 * keep_step has to come first for a task and case, since keep_cell and keep_clock do nothing where
 * no step is kept.
 */
#include "cycle/task_keep.h"

#include <cstdint>
#include <utility>

#include "flow/progress_reset.h"
#include "host/save.h"
#include "host/settings.h"

namespace cycle {

namespace {

// The columns and keys here repeat those given to add_table below, so a change to one needs the
// same change to the other. IF NOT EXISTS lets the script run on a save that has the tables
// already.
const char* kVersion4 =
    "CREATE TABLE IF NOT EXISTS cycle_kept (task TEXT NOT NULL, case_id TEXT NOT NULL, step INTEGER NOT NULL,"
    " first_try INTEGER NOT NULL, seconds INTEGER NOT NULL, PRIMARY KEY (task, case_id));"
    "CREATE TABLE IF NOT EXISTS cycle_kept_cells (task TEXT NOT NULL, case_id TEXT NOT NULL, cell TEXT NOT NULL,"
    " value TEXT NOT NULL, PRIMARY KEY (task, case_id, cell));";

[[maybe_unused]] const bool kTables = [] {
    host::SaveSchema& schema = host::SaveSchema::game();
    schema.add_table({"cycle_kept", "會計循環練習的進度",
                      "task TEXT NOT NULL, case_id TEXT NOT NULL, step INTEGER NOT NULL, first_try INTEGER NOT NULL,"
                      " seconds INTEGER NOT NULL, PRIMARY KEY (task, case_id)",
                      4, host::SaveTable::Progress});
    schema.add_table({"cycle_kept_cells", "會計循環練習填到一半的格子",
                      "task TEXT NOT NULL, case_id TEXT NOT NULL, cell TEXT NOT NULL, value TEXT NOT NULL,"
                      " PRIMARY KEY (task, case_id, cell)",
                      4, host::SaveTable::Progress});
    schema.add_migration({4, kVersion4});
    return true;
}();

using Key = std::pair<std::string, std::string>;  // task, case

// The file is read once per save; after that the writes of this run are known here as well,
// even while the frame's transaction still holds them.
struct Cache {
    std::uint64_t save = 0;
    std::map<Key, Kept> kept;
};

// The old map is dropped before the rows are read, so nothing of a former save remains. Later
// calls return at the serial check without reading the tables.
Cache& cache() {
    static Cache c;
    host::Save& save = host::settings();
    if (c.save == save.serial()) return c;
    c = Cache{};
    c.save = save.serial();
    save.read_rows("SELECT task, case_id, step, first_try, seconds FROM cycle_kept", [&](const host::SaveRow& r) {
        Kept& k = c.kept[{r.text(0), r.text(1)}];
        k.step = static_cast<int>(r.integer(2));
        k.first_try = static_cast<int>(r.integer(3));
        k.seconds = static_cast<int>(r.integer(4));
    });
    // Steps are loaded first because the cells hang on them: a cell row with no step row finds no
    // entry and is left out.
    save.read_rows("SELECT task, case_id, cell, value FROM cycle_kept_cells", [&](const host::SaveRow& r) {
        const auto it = c.kept.find({r.text(0), r.text(1)});
        if (it != c.kept.end()) it->second.cells[r.text(2)] = r.text(3);
    });
    return c;
}

// 重設進度 empties the tables; what this run knew of them goes with them.
[[maybe_unused]] const bool kResetForgets = flow::on_progress_reset([] { cache().kept.clear(); });

}  // namespace

std::optional<Kept> kept(const std::string& task, const std::string& case_id) {
    const auto& all = cache().kept;
    const auto it = all.find({task, case_id});
    if (it == all.end()) return std::nullopt;
    return it->second;
}

void keep_step(const std::string& task, const std::string& case_id, int step, int first_try, int seconds) {
    Kept& k = cache().kept[{task, case_id}];
    // Assigning a whole new Kept also drops the cells of the step before, the counterpart of the
    // DELETE below.
    k = Kept{step, first_try, seconds, {}};
    host::Save& save = host::settings();
    // The upsert and the delete belong together: with the new step written and the old cells still
    // there, a later load would put them into the wrong step.
    const host::Save::Batch one_transaction(save);
    save.run("INSERT INTO cycle_kept (task, case_id, step, first_try, seconds) VALUES (?1, ?2, ?3, ?4, ?5)"
             " ON CONFLICT (task, case_id) DO UPDATE SET step = excluded.step, first_try = excluded.first_try,"
             " seconds = excluded.seconds",
             {task, case_id, std::int64_t{step}, std::int64_t{first_try}, std::int64_t{seconds}});
    save.run("DELETE FROM cycle_kept_cells WHERE task = ?1 AND case_id = ?2", {task, case_id});
}

void keep_cell(const std::string& task, const std::string& case_id, const std::string& cell, const std::string& value) {
    auto& all = cache().kept;
    const auto it = all.find({task, case_id});
    if (it == all.end()) return;  // a cell belongs to a step kept before it
    // An empty value is kept as no row at all, which reads back as "" through Kept::cell.
    if (value.empty()) {
        it->second.cells.erase(cell);
        host::settings().run("DELETE FROM cycle_kept_cells WHERE task = ?1 AND case_id = ?2 AND cell = ?3", {task, case_id, cell});
        return;
    }
    it->second.cells[cell] = value;
    host::settings().run("INSERT INTO cycle_kept_cells (task, case_id, cell, value) VALUES (?1, ?2, ?3, ?4)"
                         " ON CONFLICT (task, case_id, cell) DO UPDATE SET value = excluded.value",
                         {task, case_id, cell, value});
}

// Only the seconds change; the step, the first-try count and the typed cells stay as they were
// kept.
void keep_clock(const std::string& task, const std::string& case_id, int seconds) {
    auto& all = cache().kept;
    const auto it = all.find({task, case_id});
    if (it == all.end()) return;
    it->second.seconds = seconds;
    host::settings().run("UPDATE cycle_kept SET seconds = ?3 WHERE task = ?1 AND case_id = ?2", {task, case_id, std::int64_t{seconds}});
}

// Erasing a key that isn't there does nothing, in the map and in the tables alike, so this may be
// called for a task that was never kept.
void forget_kept(const std::string& task, const std::string& case_id) {
    cache().kept.erase({task, case_id});
    host::Save& save = host::settings();
    const host::Save::Batch one_transaction(save);
    save.run("DELETE FROM cycle_kept WHERE task = ?1 AND case_id = ?2", {task, case_id});
    save.run("DELETE FROM cycle_kept_cells WHERE task = ?1 AND case_id = ?2", {task, case_id});
}

}  // namespace cycle
