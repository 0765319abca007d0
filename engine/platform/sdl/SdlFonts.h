#pragma once
// The font faces text is drawn with, chosen per character: Noto Sans (Latin,
// Cyrillic, Vietnamese), Noto Sans Thai, and DejaVu Sans as the last resort,
// found through fontconfig (SdlFontFinder). Fonts are opened per face, pixel
// size and outline thickness, and kept open.
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace qv {

class SdlFonts {
public:
    static constexpr int MIN_SIZE = 4, MAX_SIZE = 400;

    // Takes the first existing file of each face in `faceFiles`, in
    // preference order; the default list is what fontconfig finds.
    explicit SdlFonts(std::vector<std::string> faceFiles = DefaultFaceFiles());
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    static std::vector<std::string> DefaultFaceFiles();

    int FaceCount() const { return static_cast<int>(faces.size()); }
    const std::string& FaceFile(int face) const { return faces[face]; }
    // The face to draw a character with: the first that has it; characters
    // that only join or separate (spaces, combining marks) stay with
    // `current` when it has them, so a run is not cut for them.
    int FaceFor(char32_t cp, int current) const;
    // nullptr when the face cannot be opened.
    TTF_Font* Get(int face, int pixelSize, int outline = 0);

private:
    std::vector<std::string> faces;
    std::vector<TTF_Font*> probes;  // one small instance per face, for glyph coverage
    std::map<std::tuple<int, int, int>, TTF_Font*> open;
};

}  // namespace qv
