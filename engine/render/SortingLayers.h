#pragma once
// The named sorting layers every renderer draws on, lowest first. A layer has a
// stable id (its place of creation; "Default" is id 0) and a rank (its place in
// the draw order), so layers can be inserted below others without renumbering
// what renderers already hold. The set is shared by the whole process, like a
// project setting.
#include <string>
#include <string_view>

namespace qv {

class SortingLayers {
public:
    static constexpr int DEFAULT_ID = 0;

    // The id of a layer by name: exact match first, then ignoring case (older
    // content spells "player" for "Player"); -1 when there is none.
    static int Find(std::string_view name);
    // As Find, but an unknown name draws on "Default".
    static int IdOrDefault(std::string_view name);
    static const std::string& NameOf(int id);
    // The draw position of a layer: lower ranks are drawn first. Unknown ids
    // rank as "Default".
    static int Rank(int id);
    static int Count();

    // Adds a layer on top of all others (or returns the existing one's id).
    static int Add(std::string name);
    // Adds a layer just below another one.
    static int AddBelow(std::string name, std::string_view above);
    // "Background", "Default", "bullet", "Player", "UI", lowest first.
    static void ResetToDefaults();
    // Changes whenever a layer is added or the set is reset, so a caller may
    // keep the id it found for a name while this stays the same.
    static unsigned Generation();
};

}  // namespace qv
