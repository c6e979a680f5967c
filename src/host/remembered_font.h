// host/remembered_font.h — the font file a screen found, kept in the save for the next start.
//
// Looking the face up through the system's font configuration reads every configuration file
// and font folder (a few milliseconds with its caches warm, far more without). The face found is
// remembered with its file's size and modification time, and the next start opens that file
// directly while both still match (still_on_disk()); when they do not — the font was moved,
// updated or removed — the screen looks it up again and the new face is remembered instead.
// as_text()/from_text() are its form in the settings store; from_text() of anything it did not
// write gives an empty RememberedFont, which means "look the face up".
#pragma once

#include <string>

namespace host {

struct RememberedFont {
    std::string file;
    int index = 0;
    std::string family;
    long long size = -1;
    long long modified_ns = -1;

    bool empty() const { return file.empty(); }
    bool still_on_disk() const;
    std::string as_text() const;
    static RememberedFont from_text(const std::string& text);
    bool operator==(const RememberedFont&) const = default;
};

// The face at index of file as it is on disk now; empty when the file cannot be read.
RememberedFont remember_font(const std::string& file, int index, const std::string& family);

}  // namespace host
