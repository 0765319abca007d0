#pragma once
// Finds the font files text is drawn with through fontconfig, so the game
// finds its fonts wherever the system keeps them (not only at Debian's
// paths). Families are taken in preference order; then every script the
// game's languages write must be covered by one of them, or by whatever
// installed font fontconfig offers for it. A script no installed font covers
// is reported once, clearly, and its text falls back to the first face's
// missing-glyph boxes.
#include <string>
#include <vector>

namespace qv {

struct FontScript {
    std::string name;  // for the report: "Thai"
    char32_t sample;   // a character only that script writes
};

namespace fontfinder {

// Noto Sans (Latin, Cyrillic, Vietnamese), Noto Sans Thai, DejaVu Sans.
const std::vector<std::string>& DefaultFamilies();
// Latin, Vietnamese, Cyrillic and Thai: the eight languages' scripts.
const std::vector<FontScript>& GameScripts();

// The files of the families found, then one per script still uncovered.
std::vector<std::string> FindFaceFiles(const std::vector<std::string>& families,
                                       const std::vector<FontScript>& scripts);
// FindFaceFiles(DefaultFamilies(), GameScripts()), looked up once per process.
const std::vector<std::string>& DefaultFaceFiles();

}  // namespace fontfinder
}  // namespace qv
