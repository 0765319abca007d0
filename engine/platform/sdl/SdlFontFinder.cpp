/*
 * Asks fontconfig for each wanted family, then for a font for each script whose sample character
 * no chosen font contains, and returns the file paths in that order. Every answer is checked, by
 * family name in the first pass and by character set in the second, because fontconfig offers a
 * substitute when it lacks the exact font. Matched patterns stay alive until both passes end,
 * since the coverage checks read character sets that belong to them.
 */
#include "engine/platform/sdl/SdlFontFinder.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"

namespace qv::fontfinder {
namespace {

// Has no destructor and frees nothing: whoever holds a Match must destroy its pattern once, after
// the last use of charset. The two strings are copies and outlive it.
struct Match {
    std::string file, family;
    FcCharSet* charset = nullptr;  // owned by `pattern`
    FcPattern* pattern = nullptr;
};

// fontconfig's best match for a pattern; fontconfig always answers with
// something, so the caller checks that the answer is what was asked for.
Match Best(FcPattern* wanted) {
    // Both substitutions have to run before FcFontMatch, which expects a pattern completed by the
    // configuration's rules and the defaults.
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    Match m;
    m.pattern = FcFontMatch(nullptr, wanted, &result);
    if (m.pattern == nullptr) return m;
    FcChar8* value = nullptr;
    if (FcPatternGetString(m.pattern, FC_FILE, 0, &value) == FcResultMatch) m.file = reinterpret_cast<char*>(value);
    if (FcPatternGetString(m.pattern, FC_FAMILY, 0, &value) == FcResultMatch)
        m.family = reinterpret_cast<char*>(value);
    FcPatternGetCharSet(m.pattern, FC_CHARSET, 0, &m.charset);
    return m;
}

// A match without a character set counts as covering nothing.
bool Covers(const Match& m, char32_t cp) {
    return m.charset != nullptr && FcCharSetHasChar(m.charset, static_cast<FcChar32>(cp)) != 0;
}

}  // namespace

const std::vector<std::string>& DefaultFamilies() {
    static const std::vector<std::string> families = {"Noto Sans", "Noto Sans Thai", "DejaVu Sans"};
    return families;
}

const std::vector<FontScript>& GameScripts() {
    static const std::vector<FontScript> scripts = {
        {"Latin", U'A'}, {"Vietnamese", U'\u1EA1'}, {"Cyrillic", U'\u0416'}, {"Thai", U'\u0E01'}};
    return scripts;
}

std::vector<std::string> FindFaceFiles(const std::vector<std::string>& families,
                                       const std::vector<FontScript>& scripts) {
    std::vector<std::string> files;
    if (FcInit() == FcFalse) {
        Log::Error("[SdlFonts] fontconfig did not start: no fonts can be found");
        return files;
    }
    // fontconfig keeps its configuration and caches until FcFini; release
    // them at exit so that leak checks see only what is really lost.
    static const bool finiAtExit = std::atexit([] { FcFini(); }) == 0;
    (void)finiAtExit;
    std::vector<Match> chosen;
    // Takes over the match: it is either stored in chosen or its pattern is destroyed here. Two
    // families can resolve to one file, which is then listed only once.
    auto keep = [&](Match m) {
        const bool known = std::any_of(chosen.begin(), chosen.end(), [&](const Match& c) { return c.file == m.file; });
        if (m.file.empty() || known) {
            if (m.pattern != nullptr) FcPatternDestroy(m.pattern);
            return;
        }
        files.push_back(m.file);
        chosen.push_back(std::move(m));
    };
    for (const std::string& family : families) {
        FcPattern* wanted = FcPatternCreate();
        FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(wanted, FC_WEIGHT, FC_WEIGHT_REGULAR);
        FcPatternAddInteger(wanted, FC_SLANT, FC_SLANT_ROMAN);
        Match m = Best(wanted);
        FcPatternDestroy(wanted);
        // A substitute carries another family name, so it is dropped here. The comparison ignores
        // case.
        if (strcasecmp(m.family.c_str(), family.c_str()) != 0) {
            Log::Message("[SdlFonts] The font family " + family + " is not installed");
            if (m.pattern != nullptr) FcPatternDestroy(m.pattern);
            continue;
        }
        keep(std::move(m));
    }
    for (const FontScript& script : scripts) {
        // Fonts kept for earlier scripts count too, so one fallback font can serve several
        // scripts.
        if (std::any_of(chosen.begin(), chosen.end(), [&](const Match& c) { return Covers(c, script.sample); }))
            continue;
        FcPattern* wanted = FcPatternCreate();
        FcCharSet* needed = FcCharSetCreate();
        FcCharSetAddChar(needed, static_cast<FcChar32>(script.sample));
        FcPatternAddCharSet(wanted, FC_CHARSET, needed);
        // The pattern keeps its own reference to the set, so the local one can be released before
        // matching.
        FcCharSetDestroy(needed);
        Match m = Best(wanted);
        FcPatternDestroy(wanted);
        if (!Covers(m, script.sample)) {
            Log::Error("[SdlFonts] No installed font covers " + script.name +
                       " text; it is drawn with the fallback font's missing-glyph boxes (install fonts-noto-core)");
            if (m.pattern != nullptr) FcPatternDestroy(m.pattern);
            continue;
        }
        Log::Message("[SdlFonts] " + script.name + " text uses " + m.family);
        keep(std::move(m));
    }
    // No Covers call follows, so the patterns can go; files holds its own copies of the paths.
    for (Match& m : chosen) FcPatternDestroy(m.pattern);
    if (files.empty()) Log::Error("[SdlFonts] fontconfig found no font at all");
    return files;
}

// The first call's result is kept even when it is empty, so fonts installed later are not noticed
// until the next start.
const std::vector<std::string>& DefaultFaceFiles() {
    static const std::vector<std::string> files = FindFaceFiles(DefaultFamilies(), GameScripts());
    return files;
}

}  // namespace qv::fontfinder
