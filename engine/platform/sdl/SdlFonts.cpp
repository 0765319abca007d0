/*
 * Opens a small probe font for each usable file, picks a face per character by asking the probes
 * for the glyph, and opens fonts for drawing on demand. A face is an index shared by faces and
 * probes, so FaceFor's result goes straight into Get. SDL_ttf must be running before construction
 * and until destruction has closed the fonts.
 */
#include "engine/platform/sdl/SdlFonts.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlFontFinder.h"

namespace qv {
namespace {

bool IsThai(char32_t cp) {
    return cp >= 0x0E00 && cp <= 0x0E7F;
}

bool JoinsOrSeparates(char32_t cp) {
    return cp == ' ' || cp == 0x00A0 || (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x2000 && cp <= 0x206F);
}

// Goes by the path alone, and the search is case-sensitive.
bool IsThaiFace(const std::string& file) {
    return file.find("Thai") != std::string::npos;
}

void SetScript(TTF_Font* font, const std::string& file) {
    // Thai needs its own shaping (marks stacked above and below); the rest is
    // shaped as Latin-like text.
    if (IsThaiFace(file)) TTF_SetFontScriptName(font, "Thai");
}

}  // namespace

std::vector<std::string> SdlFonts::DefaultFaceFiles() {
    return fontfinder::DefaultFaceFiles();
}

SdlFonts::SdlFonts(std::vector<std::string> faceFiles) {
    for (std::string& file : faceFiles) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
            Log::Error("[SdlFonts] Font file missing: " + file);
            continue;
        }
        TTF_Font* probe = TTF_OpenFont(file.c_str(), 16);
        if (probe == nullptr) {
            Log::Error("[SdlFonts] Cannot open font " + file + ": " + TTF_GetError());
            continue;
        }
        // Both lists grow together and only after a successful open, which keeps their indices
        // aligned. Skipped files leave no gap.
        faces.push_back(std::move(file));
        probes.push_back(probe);
    }
    if (faces.empty()) Log::Error("[SdlFonts] No font could be opened; text will not be drawn");
}

SdlFonts::~SdlFonts() {
    for (auto& [key, font] : open) TTF_CloseFont(font);
    for (TTF_Font* probe : probes) TTF_CloseFont(probe);
}

int SdlFonts::FaceFor(char32_t cp, int current) const {
    if (faces.empty()) return -1;
    // With current on a Thai face that has a space, the space between two Thai words stays on that
    // face.
    if (current >= 0 && JoinsOrSeparates(cp) && TTF_GlyphIsProvided32(probes[current], cp)) return current;
    // Thai faces go first for Thai characters, even when an earlier general face also has the
    // glyph.
    if (IsThai(cp)) {
        for (int f = 0; f < FaceCount(); ++f) {
            if (IsThaiFace(faces[f]) && TTF_GlyphIsProvided32(probes[f], cp)) return f;
        }
    }
    for (int f = 0; f < FaceCount(); ++f) {
        if (TTF_GlyphIsProvided32(probes[f], cp)) return f;
    }
    return current >= 0 ? current : 0;  // nobody has it: the missing-glyph box of the current face
}

TTF_Font* SdlFonts::Get(int face, int pixelSize, int outline) {
    if (face < 0 || face >= FaceCount()) return nullptr;
    // Clamping before the key is built lets sizes 1 and 4 share one cached font.
    pixelSize = std::clamp(pixelSize, MIN_SIZE, MAX_SIZE);
    const auto key = std::make_tuple(face, pixelSize, outline);
    if (auto it = open.find(key); it != open.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(faces[face].c_str(), pixelSize);
    // A failure is not cached, so the next request tries the file again.
    if (font == nullptr) {
        Log::Error("[SdlFonts] Cannot open font " + faces[face] + ": " + TTF_GetError());
        return nullptr;
    }
    SetScript(font, faces[face]);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    open.emplace(key, font);
    return font;
}

}  // namespace qv
