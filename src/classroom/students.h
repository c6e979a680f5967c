// classroom/students.h — several students on one computer, each with a save of their own.
//
// A shared computer keeps one save per student, so that each one's coins, history, exam
// paper, settings and class stay apart by construction: nothing a student sees is read from
// another's file, and 重設進度 clears only the save that is open. The first student's save is
// the data folder's own settings.db (a save from before there were students is theirs); every
// student added after has the folder students/N beside it. A student's name is a text in their
// own save ("student.name", 「同學 N」 until named); the data folder's save remembers who played
// last ("student.current"), and the game opens with them.
//
// choose() and add() switch the host to the other save between two frames (Host::switch_save):
// everything the game holds in memory of a player (the statics, the coins, the settings, the
// history, the class's state) is put back to what the new save says, and the main menu shows.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace classroom {

struct Student {
    int number = 1;
    std::filesystem::path folder;
    std::string name;
};

inline constexpr int kMostStudents = 60;
inline constexpr int kLongestName = 12;

// What the game holds in memory of the save and of the tables is forgotten and read again (a
// new student's save, or another content folder over the resources).
void read_everything_again();
// The folder whose save the game opens with: who played last on this data folder.
std::filesystem::path folder_at_start(const std::filesystem::path& data_dir);
std::vector<Student> students();
int current_student();
std::string current_name();

// False (and nothing changes) for a number no student has.
bool choose(int number, const std::string& then_scene = "S0_Menu");
// The new student's number, or 0 when the folder could not be made or the name is no name.
int add(const std::string& name, const std::string& then_scene = "S0_Menu");
// Renames the current student.
bool rename(const std::string& name);

}  // namespace classroom
