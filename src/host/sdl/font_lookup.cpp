// Finding the face through fontconfig, on a desktop. (The browser's build ships its font at a
// known path and looks nothing up: host/web/font_file.cpp.)
#include "host/sdl/font.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

namespace host::sdl {

namespace {

constexpr const char* kFamily = "Noto Sans CJK TC";

const char* kInstallHint =
    "install the Traditional Chinese face of Noto Sans CJK (Debian: apt-get install fonts-noto-cjk), "
    "or give a font file that has it in the display options (--font)";

using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

// Tells whether the face has every character of kFaceSample. The array ends in the literal's
// terminating zero, which no face needs to have, so c is tested first. A pattern without a
// character set counts as unable to draw.
bool draws_the_game(FcPattern* pattern) {
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
    for (char32_t c : kFaceSample)
        if (c && !FcCharSetHasChar(chars, c)) return false;
    return true;
}

// A face can carry several family names, for instance one per language, so each is compared until
// the index runs out.
bool is_family(FcPattern* pattern, const char* family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (std::strcmp(reinterpret_cast<const char*>(name), family) == 0) return true;
    return false;
}

// The strings fontconfig returns belong to the pattern, so they are copied into the FontFace
// before the caller's PatternPtr frees it.
FontFace face_of(FcPattern* pattern, const std::string& fallback_file) {
    FontFace face;
    FcChar8* text = nullptr;
    face.file = FcPatternGetString(pattern, FC_FILE, 0, &text) == FcResultMatch
                    ? reinterpret_cast<const char*>(text) : fallback_file;
    if (FcPatternGetInteger(pattern, FC_INDEX, 0, &face.index) != FcResultMatch) face.index = 0;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &text) == FcResultMatch)
        face.family = reinterpret_cast<const char*>(text);
    // The first name may be a localised one; a face that has kFamily anywhere in its list is
    // reported under that name.
    if (is_family(pattern, kFamily)) face.family = kFamily;
    return face;
}

FontFace from_fontconfig() {
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(), FcConfigDestroy);
    if (!config) throw FontError(std::string("fontconfig could not load its configuration; ") + kInstallHint);
    PatternPtr wanted(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
    FcPatternAddString(wanted.get(), FC_LANG, reinterpret_cast<const FcChar8*>("zh-tw"));
    // The substitutions must come before the match: they apply the configured rules and fill in
    // the defaults that FcFontMatch compares.
    FcConfigSubstitute(config.get(), wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    // FcFontMatch gives the nearest font, not necessarily the family asked for, so the result is
    // accepted by the characters it covers.
    PatternPtr match(FcFontMatch(config.get(), wanted.get(), &result), FcPatternDestroy);
    if (!match || !draws_the_game(match.get()))
        throw FontError(std::string("no font that draws Traditional Chinese is installed: ") + kInstallHint);
    return face_of(match.get(), "");
}

FontFace from_file(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw FontError("font file not found: " + file);
    const auto* name = reinterpret_cast<const FcChar8*>(file.c_str());
    // Starts at 1 so that face 0 is queried; the query then stores the file's real number of
    // faces, which extends the loop.
    int count = 1;
    std::optional<FontFace> covering;
    for (int id = 0; id < count; ++id) {
        PatternPtr p(FcFreeTypeQuery(name, id, nullptr, &count), FcPatternDestroy);
        if (!p || !draws_the_game(p.get())) continue;
        if (is_family(p.get(), kFamily)) return face_of(p.get(), file);
        // Only the first covering face is kept as a fallback. If faces 0 and 3 both cover the
        // sample and only 3 is kFamily, 0 is stored here and 3 is returned.
        if (!covering) covering = face_of(p.get(), file);
    }
    if (covering) return *covering;
    throw FontError("font file " + file + " has no face that draws Traditional Chinese; " + kInstallHint);
}

}  // namespace

// A configured file wins over the remembered face, and its failure throws rather than falling back
// to fontconfig.
FontFace find_cjk_face(const std::string& configured_file, const RememberedFont& remembered) {
    if (!configured_file.empty()) return from_file(configured_file);
    if (remembered.still_on_disk()) return FontFace{remembered.file, remembered.index, remembered.family};
    return from_fontconfig();
}

}  // namespace host::sdl
