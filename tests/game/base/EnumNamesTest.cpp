// One name table per enumeration, read both ways, and the mappings built on it.
#include <gtest/gtest.h>

#include <string>

#include "game/base/EnumNames.h"
#include "game/profile/FreeCrysTalType.h"
#include "game/ui/DialogIndex.h"
#include "game/ui/ViewIndexName.h"

using namespace quelvar;

namespace {

// Checks that a name table turns a value into its text and the text back, first on a small table
// made here and then through the game's own mappings. The gap between 1 and 4 leaves 2 as a value
// of the type without an entry. The table answers nullopt for what it lacks, while the mappings
// built on such tables answer with the number as text or with "None".
enum class Colour { Red = 1, Green = 4 };
constexpr EnumNames<Colour, 2> COLOUR_NAMES{{{{Colour::Red, "Red"}, {Colour::Green, "Green"}}}};

TEST(EnumNames, ATableAnswersBothWaysAndNoneForWhatItLacks) {
    // Checked while compiling, so the lookup has to stay usable in constant expressions.
    static_assert(COLOUR_NAMES.NameOf(Colour::Green) == "Green");
    EXPECT_EQ(COLOUR_NAMES.ValueOf("Red"), Colour::Red);
    EXPECT_EQ(COLOUR_NAMES.NameOf(static_cast<Colour>(2)), std::nullopt);
    EXPECT_EQ(COLOUR_NAMES.ValueOf("red"), std::nullopt);  // names match exactly
    EXPECT_EQ(COLOUR_NAMES.ValueOf(""), std::nullopt);
}

TEST(EnumNames, TheGamesMappingsKeepTheirAnswersForUnknownValues) {
    EXPECT_EQ(ViewIndexName(ViewIndex::ShopView), "ShopView");
    EXPECT_EQ(ViewIndexName(static_cast<ViewIndex>(99)), "99");
    EXPECT_EQ(DialogIndexName(DialogIndex::Loding), "Loding");
    EXPECT_EQ(DialogIndexName(DialogIndex::None), "None");
    EXPECT_EQ(DialogIndexName(static_cast<DialogIndex>(42)), "42");
    EXPECT_EQ(FreeCrysTalTypeName(FreeCrysTalType::InstallHalvane), "InstallHalvane");
    EXPECT_EQ(FreeCrysTalTypeName(static_cast<FreeCrysTalType>(12)), "None");
    // Sends each value to its name and back. The text for 0 reads back as None, not as 0, so that
    // value has its own branch.
    for (int v = -1; v <= 7; ++v) {
        const auto type = static_cast<FreeCrysTalType>(v);
        const auto back = FreeCrysTalTypeFromName(FreeCrysTalTypeName(type));
        if (v == 0) {
            EXPECT_EQ(back, FreeCrysTalType::None);  // 0 names no offer
        } else {
            EXPECT_EQ(back, type) << v;
        }
    }
    EXPECT_EQ(FreeCrysTalTypeFromName("WatchAd"), std::nullopt);
}

}  // namespace
