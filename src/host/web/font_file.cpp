// The browser's build ships its font at a known path and has no fontconfig: the face is the
// file it is given, checked for the game's characters with SDL_ttf itself.
#include <SDL_ttf.h>

#include <filesystem>

#include "host/sdl/font.h"

namespace host::sdl {

FontFace find_cjk_face(const std::string& configured_file, const RememberedFont&) {
    if (configured_file.empty()) throw FontError("this build finds no font by itself: give the font file (--font)");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(configured_file, ec)) throw FontError("font file not found: " + configured_file);
    if (TTF_Init() != 0) throw FontError(std::string("SDL_ttf did not start: ") + TTF_GetError());
    TTF_Font* font = TTF_OpenFont(configured_file.c_str(), 16);
    bool covers = font != nullptr;
    for (char32_t c : kFaceSample)
        if (covers && c && !TTF_GlyphIsProvided32(font, c)) covers = false;
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    if (!covers) throw FontError("font file " + configured_file + " does not draw the game's Traditional Chinese");
    return FontFace{configured_file, 0, "Noto Sans CJK TC"};
}

}  // namespace host::sdl
