/*
 * Opens one face of a font file and resizes that single handle on demand. at() also measures where
 * the middle of a CJK glyph lies, which ideographic_middle() then returns for the size last asked
 * for.
 */
#include "host/sdl/font.h"

#include <SDL_ttf.h>

#include <string>

namespace host::sdl {

CjkFont::CjkFont(const FontFace& face) : face_(face) {
    if (TTF_Init() != 0) throw FontError(std::string("SDL_ttf did not start: ") + TTF_GetError());
    font_ = TTF_OpenFontIndex(face.file.c_str(), 32, face.index);
    if (!font_) {
        // Copied before TTF_Quit(), which is called here because a throwing constructor never runs
        // the destructor.
        const std::string why = TTF_GetError();
        TTF_Quit();
        throw FontError("cannot open font " + face.file + " (face " + std::to_string(face.index) + "): " + why);
    }
    TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
    size_ = 32;
}

CjkFont::~CjkFont() {
    TTF_CloseFont(font_);
    TTF_Quit();
}

TTF_Font* CjkFont::at(int pixel_size) {
    pixel_size = pixel_size < 1 ? 1 : pixel_size;
    // The constructor sets size_ but not middle_, so the zero test forces a first measurement even
    // at 32.
    if (pixel_size != size_ || middle_ == 0) {
        TTF_SetFontSize(font_, pixel_size);
        size_ = pixel_size;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        // Measured down from the top of the line: ascent 28 with miny -2 and maxy 26 gives 28 - 12
        // = 16.
        middle_ = TTF_GlyphMetrics32(font_, U'中', &minx, &maxx, &miny, &maxy, &advance) == 0
                      ? TTF_FontAscent(font_) - (miny + maxy) / 2
                      : TTF_FontHeight(font_) / 2;
    }
    return font_;
}

int CjkFont::ideographic_middle() { return middle_; }

}  // namespace host::sdl
