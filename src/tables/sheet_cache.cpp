/*
 * Reads files and remembers what was parsed from them, so that repeated requests for an unchanged
 * file share one result. key_of builds the map key from path, label, size and write time;
 * remembered then fills the entry once, with a value or an exception. key_shares builds on
 * sheet(), so both can share one parse of the file.
 */
#include "tables/sheet_cache.h"

#include <fstream>
#include <optional>
#include <sstream>

namespace tables {

namespace fs = std::filesystem;

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (!ec && in) {
        std::string bytes(size, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(size));
        // Fewer bytes arrive if the file shrank after its size was taken; the unused zeros are cut
        // off.
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        // peek() finds bytes beyond the stated size, as when the file grew meanwhile; the rest is
        // then appended.
        if (in.peek() == std::char_traits<char>::eof()) return bytes;
        std::ostringstream rest;
        rest << in.rdbuf();
        return bytes + rest.str();
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

namespace {

template <class Key>
std::optional<Key> key_of(const fs::path& file, const std::string& file_label) {
    std::error_code size_error, time_error;
    const std::uintmax_t size = fs::file_size(file, size_error);
    const fs::file_time_type written = fs::last_write_time(file, time_error);
    // Without both parts a change could go unnoticed, so there is no key and the caller reads
    // afresh.
    if (size_error || time_error) return std::nullopt;
    return Key{file.string(), file_label, size, written.time_since_epoch().count()};
}

// The entry's value, made by make on first use; a failure is kept and thrown again.
template <class Entry, class Make>
auto remembered(Entry& entry, Make make) {
    if (!entry.value && !entry.failure) {
        try {
            entry.value = make();
        } catch (...) {
            entry.failure = std::current_exception();
        }
    }
    if (entry.failure) std::rethrow_exception(entry.failure);
    return entry.value;
}

}  // namespace

std::shared_ptr<const CsvSheet> SheetCache::sheet(const fs::path& file, const std::string& file_label) {
    const auto read = [&] { return std::make_shared<const CsvSheet>(parse_csv_text(read_file(file), file_label)); };
    const auto key = key_of<Key>(file, file_label);
    if (!key) return read();
    // operator[] creates an empty entry for a new key, which remembered then fills.
    return remembered(sheets_[*key], read);
}

std::shared_ptr<const LongestKeyShares> SheetCache::key_shares(const fs::path& file, const std::string& file_label) {
    const auto read = [&] {
        auto shares = std::make_shared<LongestKeyShares>();
        read_bank_rows(*sheet(file, file_label), file_label, [&](const BankQuestion& q) { count_longest_key(q, *shares); });
        return std::shared_ptr<const LongestKeyShares>(std::move(shares));
    };
    const auto key = key_of<Key>(file, file_label);
    if (!key) return read();
    return remembered(key_shares_[*key], read);
}

}  // namespace tables
