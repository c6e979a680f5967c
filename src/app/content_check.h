// app/content_check.h — `jiedai check` over a teacher's content folder.
//
// The checks read the resources as the game would with --content: the content folder's files
// over the installed ones. They run on a temporary folder of hard links that shows exactly that
// view, and every problem in a file that comes from the content folder is printed with that
// file's own path, so the teacher sees which of their files and which line to mend.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace app {

// Runs every registered check over resources with content laid over it; gives the number of
// problems. A content folder that does not exist is one problem.
// When summary is given it receives tables::passed_summary of the view.
int check_with_content(const std::filesystem::path& resources, const std::filesystem::path& content, std::ostream& out,
                       std::string* summary = nullptr);

}  // namespace app
