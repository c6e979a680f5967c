// host/sdl/font.h — the Traditional Chinese face every label is drawn in.
//
// find_cjk_face() looks for "Noto Sans CJK TC" through fontconfig (or opens the file an earlier
// start found there, while it is unchanged), or, given a font file, picks
// that file's Traditional Chinese face (a .ttc holds several). A face that cannot draw the
// game's Chinese is refused: the caller gets a FontError saying what to install, before any
// window opens, instead of boxes where the glyphs should be. CjkFont keeps the face open and
// hands it out at a pixel size; sizes are switched on the one open face, so only one copy of
// the face's tables stays in memory.
#pragma once

#include <stdexcept>
#include <string>

#include "host/remembered_font.h"

struct _TTF_Font;

namespace host::sdl {

// Characters of the game's own screens: a face that lacks any of them would show boxes.
inline constexpr char32_t kFaceSample[] = U"借貸大挑戰開始遊戲關卡選擇會計科目分類錄練習離";

struct FontFace {
    std::string file;
    int index = 0;
    std::string family;
};

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// configured_file empty: the remembered face while its file is unchanged on disk, else ask
// fontconfig. Throws FontError.
FontFace find_cjk_face(const std::string& configured_file, const RememberedFont& remembered = {});

class CjkFont {
public:
    explicit CjkFont(const FontFace& face);  // throws FontError
    ~CjkFont();
    CjkFont(const CjkFont&) = delete;
    CjkFont& operator=(const CjkFont&) = delete;

    const FontFace& face() const { return face_; }
    // The face at this em size in pixels (at least 1).
    _TTF_Font* at(int pixel_size);
    // Pixels from a line's top to the middle of the ideographic box, at the current size.
    int ideographic_middle();

private:
    FontFace face_;
    _TTF_Font* font_ = nullptr;
    int size_ = 0;
    int middle_ = 0;
};

}  // namespace host::sdl
