// Any bytes as the shape of a teacher's content folder: each entry a kind and a name (a file,
// a folder, a link to another entry, to nowhere, to itself or out of the folder, a pipe), laid
// out in a fresh folder and read by the content view of `jiedai check --content`. The view
// must end, say something or nothing about each entry, and never touch a file outside it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/content_check.h"

namespace {
namespace fs = std::filesystem;

// The names an entry may take: the game's own folders and tables, and a few strangers.
const char* const kNames[] = {"ExcelData", "QuestionBank.csv", "Project_001.csv", "MockExamPlan.csv", "Lumeria",
                              "Level 1", "7.png", "99.png", "README.md", "x.xlsx", "scenes", "..", "."};

struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("jiedai-fuzz-content-" + std::to_string(getpid()));
    Scratch() {
        fs::create_directories(dir);
        std::ofstream(dir / "outside.csv") << "no\n1\n";
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Scratch scratch;
    const fs::path content = scratch.dir / "content";
    std::error_code ec;
    fs::remove_all(content, ec);
    fs::create_directories(content);
    fs::path at = content;
    for (std::size_t i = 0; i + 1 < size && i < 64; i += 2) {
        const unsigned kind = data[i] % 8;
        const std::string name = kNames[data[i + 1] % (sizeof kNames / sizeof *kNames)];
        if (name == "." || name == "..") {
            if (at != content) at = at.parent_path();
            continue;
        }
        const fs::path entry = at / name;
        if (fs::exists(fs::symlink_status(entry, ec))) continue;
        switch (kind) {
        case 0: std::ofstream(entry) << "no,topic\n1,x\n"; break;
        case 1: fs::create_directory(entry, ec); at = entry; break;
        case 2: fs::create_symlink(entry, entry, ec); break;
        case 3: fs::create_symlink(scratch.dir / "outside.csv", entry, ec); break;
        case 4: fs::create_symlink(content, entry, ec); break;
        case 5: fs::create_symlink("missing/nowhere.csv", entry, ec); break;
        case 6: mkfifo(entry.c_str(), 0600); break;
        default: fs::create_symlink("/dev/zero", entry, ec); break;
        }
    }
    (void)app::content_notices(JIEDAI_FUZZ_RESOURCES, content);
    std::ifstream outside(scratch.dir / "outside.csv");
    std::string text((std::istreambuf_iterator<char>(outside)), {});
    if (text != "no\n1\n") std::abort();
    return 0;
}
