/*
 * Records a font file's size and modification time with its path, face index and family, and turns
 * that record into tab-separated text and back. remember_font() measures the file through stat,
 * still_on_disk() measures again and compares whole records, and a failed measurement or an
 * unreadable text gives the default, empty record instead of an error.
 */
#include "host/remembered_font.h"

#include <sys/stat.h>

#include <charconv>
#include <string_view>

namespace host {

namespace {

constexpr std::string_view kVersion = "font1";

bool next_field(std::string_view& rest, std::string_view* field) {
    const auto tab = rest.find('\t');
    if (tab == std::string_view::npos) return false;
    *field = rest.substr(0, tab);
    rest.remove_prefix(tab + 1);
    return true;
}

template <typename Number>
bool parse(std::string_view text, Number* out) {
    // from_chars stops at the first character it cannot use and still reports success, so "12x" is
    // turned down by the end check alone.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

RememberedFont remember_font(const std::string& file, int index, const std::string& family) {
    struct stat found{};
    if (file.empty() || ::stat(file.c_str(), &found) != 0 || !S_ISREG(found.st_mode)) return {};
    return {file, index, family, static_cast<long long>(found.st_size),
            static_cast<long long>(found.st_mtim.tv_sec) * 1000000000LL + found.st_mtim.tv_nsec};
}

bool RememberedFont::still_on_disk() const {
    // A file that has gone measures as the empty record, which cannot equal this one, so no
    // separate test is needed.
    return !empty() && remember_font(file, index, family) == *this;
}

// The file name goes last and takes the rest of the text whole, so a name with a tab survives.
std::string RememberedFont::as_text() const {
    if (empty()) return "";
    return std::string(kVersion) + '\t' + std::to_string(index) + '\t' + std::to_string(size) + '\t' +
           std::to_string(modified_ns) + '\t' + family + '\t' + file;
}

RememberedFont RememberedFont::from_text(const std::string& text) {
    std::string_view rest = text, version, index, size, modified, family;
    RememberedFont f;
    if (!next_field(rest, &version) || version != kVersion || !next_field(rest, &index) ||
        !next_field(rest, &size) || !next_field(rest, &modified) || !next_field(rest, &family) ||
        !parse(index, &f.index) || !parse(size, &f.size) || !parse(modified, &f.modified_ns) || rest.empty())
        return {};
    f.family = family;
    f.file = rest;
    return f;
}

}  // namespace host
