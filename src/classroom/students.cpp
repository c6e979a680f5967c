/*
 * Maps student numbers to save folders and moves the game from one save to another. Student 1 is
 * the data folder itself, and a higher number counts as a student once its folder holds a
 * settings.db. choose() and add() check or prepare the target folder, then give switch_save() a
 * callback that reads the new save into memory, records who plays and refreshes the class's work.
 * folder_at_start() uses that record at the next start.
 */
#include "classroom/students.h"

#include <algorithm>
#include <system_error>

#include "classroom/class_link.h"
#include "flow/counters.h"
#include "flow/player_settings.h"
#include "host/assets.h"
#include "host/logging.h"
#include "host/registry.h"
#include "host/save.h"
#include "host/settings.h"
#include "learn/learning.h"

namespace classroom {

namespace {
constexpr const char* kName = "student.name";
constexpr const char* kCurrent = "student.current";

std::filesystem::path folder_of(const std::filesystem::path& data_dir, int number) {
    return number == 1 ? data_dir : data_dir / "students" / std::to_string(number);
}

// Gives 0 for whatever is not a student's number: "7" gives 7, but "61", "0", "2a" and the empty
// text give 0. The limit of three characters comes before std::stoi, which therefore cannot
// overflow.
int number_in(const std::string& text) {
    if (text.empty() || text.size() > 3 || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return 0;
    const int n = std::stoi(text);
    return n >= 1 && n <= kMostStudents ? n : 0;
}

bool has_save(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / "settings.db", ec);
}

std::string default_name(int number) { return "同學 " + std::to_string(number); }

std::string clean_name(const std::string& typed) {
    std::string name = typed;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    return name;
}

// The data folder's own save keeps who played last. When another student's save is the one
// open, the data folder's is opened for that one text and closed again.
void remember_current(int number) {
    const std::filesystem::path data_dir = host::data_dir();
    // The data folder's save is already the open one here, so the text goes through it instead of
    // opening the same save a second time.
    if (host::save_dir() == data_dir) {
        host::settings().set_text(kCurrent, std::to_string(number));
        return;
    }
    host::Save top(data_dir.string(), [](host::SaveProblem, const std::string&) {});
    top.set_text(kCurrent, std::to_string(number));
}

// A new save is a new player: what the game keeps of one in memory is read again from it.
void read_the_new_save(int number) {
    read_everything_again();
    remember_current(number);
    host::log_line("student: " + std::to_string(number));
    refresh_assignments();
    upload_now();
}
}  // namespace

void read_everything_again() {
    // Both resets come before the loads, so that these fill emptied state and nothing of the
    // previous player stays mixed in.
    host::Registry::instance().reset_statics();
    learn::reset();
    flow::load_score_at_startup();
    flow::apply_player_settings();
    learn::history();
}

std::filesystem::path folder_at_start(const std::filesystem::path& data_dir) {
    const int number = number_in(host::Save::peek_text(data_dir.string(), kCurrent));
    // If the remembered student's save has gone, or the text is no valid number, the game opens
    // with student 1.
    if (number > 1 && has_save(folder_of(data_dir, number))) return folder_of(data_dir, number);
    return data_dir;
}

std::vector<Student> students() {
    const std::filesystem::path data_dir = host::data_dir();
    std::vector<Student> list;
    for (int n = 1; n <= kMostStudents; ++n) {
        const std::filesystem::path folder = folder_of(data_dir, n);
        if (n > 1 && !has_save(folder)) continue;
        // The open save is asked through host::settings(); the others are peeked at without
        // switching to them.
        std::string name = n == current_student() ? host::settings().get_text(kName) : host::Save::peek_text(folder.string(), kName);
        list.push_back({n, folder, name.empty() ? default_name(n) : name});
    }
    return list;
}

int current_student() {
    const std::filesystem::path data_dir = host::data_dir();
    const std::filesystem::path open = host::save_dir();
    if (open == data_dir) return 1;
    // The number is read back from the folder's name: students/7 gives 7, and a name that is no
    // number falls back to 1.
    if (open.parent_path() == data_dir / "students") return std::max(number_in(open.filename().string()), 1);
    return 1;
}

std::string current_name() {
    const std::string name = host::settings().get_text(kName);
    return name.empty() ? default_name(current_student()) : name;
}

bool choose(int number, const std::string& then_scene) {
    const std::filesystem::path folder = folder_of(host::data_dir(), number);
    // Student 1 needs no settings.db to be chosen, since the data folder counts as a student even
    // before it has a save.
    if (number < 1 || number > kMostStudents || (number > 1 && !has_save(folder))) return false;
    host::switch_save(folder, [number] { read_the_new_save(number); }, then_scene);
    return true;
}

int add(const std::string& typed, const std::string& then_scene) {
    const std::string name = clean_name(typed);
    if (name.empty()) return 0;
    const std::filesystem::path data_dir = host::data_dir();
    // Takes the lowest free number, so a gap is filled: with saves in 2 and 4, the new student is
    // 3.
    int number = 2;
    while (number <= kMostStudents && has_save(folder_of(data_dir, number))) ++number;
    if (number > kMostStudents) return 0;
    const std::filesystem::path folder = folder_of(data_dir, number);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return 0;
    {
        // The new save must open without a reported problem, be durable and take the name, or no
        // switch happens. The block ends its life before switch_save() gets the same folder.
        bool refused = false;
        host::Save fresh(folder.string(), [&](host::SaveProblem, const std::string&) { refused = true; });
        if (!fresh.durable() || refused || !fresh.set_text(kName, name)) return 0;
    }
    host::switch_save(folder, [number] { read_the_new_save(number); }, then_scene);
    return number;
}

bool rename(const std::string& typed) {
    const std::string name = clean_name(typed);
    if (name.empty()) return false;
    return host::settings().set_text(kName, name);
}

}  // namespace classroom
