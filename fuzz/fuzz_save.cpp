// Any bytes as the save the game opens: a damaged settings.db (any file SQLite is handed), or,
// for input that is no database, a stored exam paper of any numbers. Opening, migrating,
// reading the history, resuming the paper, writing and resetting either work or refuse; none
// may crash, hang or read out of bounds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "exam/exam_paper.h"
#include "host/save.h"
#include "learn/history_store.h"

namespace {

namespace fs = std::filesystem;

struct DataFolder {
    fs::path dir = fs::temp_directory_path() / ("jiedai-fuzz-save-" + std::to_string(getpid()));
    DataFolder() { fs::create_directories(dir); }
    ~DataFolder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void clear() const {
        std::error_code ec;
        for (const char* f : {"settings.db", "settings.db-wal", "settings.db-shm", "settings.db-journal"})
            fs::remove(dir / f, ec);
    }
};

const DataFolder& folder() {
    static const DataFolder f;
    return f;
}

// Questions 1..120, every seventh with three choices.
const std::vector<exam::BankQuestion>& bank() {
    static const std::vector<exam::BankQuestion> questions = [] {
        std::vector<exam::BankQuestion> out;
        for (int no = 1; no <= 120; ++no)
            out.push_back({no, no % 2 ? "分錄" : "結帳", "題目", {"甲", "乙", "丙", no % 7 ? "丁" : ""}, 1 + no % 3, "解析"});
        return out;
    }();
    return questions;
}

// Everything a game does with its save, start to finish.
void play_on(const fs::path& dir) {
    host::Save save(dir.string(), nullptr);
    learn::HistoryStore history(save);
    (void)history.review_items();
    (void)history.progress();
    (void)history.by_day(7);
    std::string refused;
    if (auto paper = exam::load_paper(save, bank(), &refused)) {
        (void)exam::mark(*paper, bank());
        exam::hand_in(save, history, *paper, bank(), "S2_MockExam", 1);
    }
    history.record({1, "S2_Stage1_1", learn::QuestionKind::Classification, "x#1", "q", "a", "b", learn::Outcome::Wrong, 1,
                    "資產", ""});
    save.set_int("score", save.get_int("score") + 1);
    (void)save.get_text("font_face");
    save.reset_progress();
}

// Input that is no database: little-endian ints, the paper's count, its clock, then a bank
// number and an answer for each question, stored as the game stores a paper.
void stored_paper(const std::uint8_t* data, std::size_t size) {
    auto next = [&](std::size_t& at) {
        std::int32_t v = 0;
        if (at + 4 <= size) std::memcpy(&v, data + at, 4);
        at += 4;
        return static_cast<int>(v);
    };
    {
        host::Save save(folder().dir.string(), nullptr);
        const host::Save::Batch one_transaction(save);
        std::size_t at = 0;
        const int count = next(at);
        save.set_int("exam.count", count);
        save.set_int("exam.seconds_left", next(at));
        for (int k = 0; at < size && k < 200; ++k) {
            save.set_int("exam.no." + std::to_string(k), next(at));
            save.set_int("exam.answer." + std::to_string(k), next(at));
        }
        save.set_int("exam.in_progress", 1);
    }
    play_on(folder().dir);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    folder().clear();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!text.starts_with(std::string_view("SQLite format 3\0", 16))) {
        stored_paper(data, size);
        return 0;
    }
    std::ofstream(folder().dir / "settings.db", std::ios::binary).write(text.data(), static_cast<std::streamsize>(size));
    play_on(folder().dir);
    return 0;
}
