// app/content_check.h — a teacher's content folder, as the game would read it.
//
// The checks read the resources as the game would with --content: the content folder's files
// over the installed ones. They run on a temporary folder that shows exactly that view (hard
// links or copies of the files, never a link), made and removed by the checker alone: nothing
// outside it is ever written. Every problem in a file that comes from the content folder is
// printed with that file's own path, so the teacher sees which of their files and which line to
// mend.
//
// Entries the game would not read are told, one notice each, never skipped in silence: a link
// that leads out of the folder (the game refuses it) or nowhere (a loop, a missing target), a
// pipe or device, a folder where a file is read, a table beside ExcelData/ instead of in it, a
// name the game does not read, a spreadsheet instead of CSV, and a folder with nothing the game
// reads. Notes (a README, any file of a kind the game never reads) are left alone.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace app {

struct ContentNotice {
    enum class Kind {
        LinkLeadsOut,
        BrokenLink,
        NotAFile,
        FolderForFile,
        FileForFolder,
        Misplaced,      // value: where the game reads a file of that name
        UnknownName,
        UnknownFolder,
        Spreadsheet,
        Unreadable,     // value: why
        Empty,          // the content folder itself
    };
    Kind kind;
    std::filesystem::path entry;  // the entry in the content folder
    std::string value;
    // One sentence that follows the entry's path, for the log.
    std::string message() const;
    // The same sentence in Chinese, as `jiedai check` tells the teacher.
    std::string words() const;
};

// What the game would not read in the content folder, in folder order.
std::vector<ContentNotice> content_notices(const std::filesystem::path& resources, const std::filesystem::path& content);

// Where the check runs. In a program of its own (`jiedai check`, the class server) every check
// runs. Inside a playing game the checks that build scenes cannot (they fill the game's own
// tables and runs, see host::CheckNeeds): there a folder may lay tables (ExcelData/) only, which
// leaves the view's scenes and pictures the installed ones, and the scene builds read its tables
// through the same readers the table checks hold to their rules, so the verdict is the same.
enum class CheckPlace { OwnProgram, PlayingGame };

// Runs every registered check over resources with content laid over it, after the notices;
// gives the number of problems and notices. A content folder that does not exist is one problem.
// When summary is given it receives tables::passed_summary of the view.
int check_with_content(const std::filesystem::path& resources, const std::filesystem::path& content, std::ostream& out,
                       std::string* summary = nullptr, CheckPlace place = CheckPlace::OwnProgram);

// The checker's lines for a content set the game is about to play, checked inside it, as
// `jiedai check --content` prints them but with the set's folder left out of each file's name;
// none when the set passes.
std::vector<std::string> check_set_in_game(const std::filesystem::path& resources, const std::filesystem::path& content);

}  // namespace app
