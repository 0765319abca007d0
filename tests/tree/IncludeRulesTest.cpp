// The tree keeps its floor plan: no source file includes upward.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tree/IncludeRules.h"

using qv::test::IncludeRule;
using qv::test::IncludeRules;
using qv::test::IncludeViolation;

namespace {

// Built on first use and shared by the tests in this file, so engine/CMakeLists.txt is read once
// per run. QUELVAR_SOURCE_DIR has to be defined at compile time as the root of the tree.
const IncludeRules& Plan() {
    static const IncludeRules plan = IncludeRules::ForTree(QUELVAR_SOURCE_DIR);
    return plan;
}

}  // namespace

TEST(IncludeRules, TheTreeFollowsTheFloorPlan) {
    // Reads the real sources from disk, so the result depends on the checkout and not just on the
    // code compiled into the test. The violations are joined into one report, so a single failure
    // lists them all.
    const std::vector<IncludeViolation> found = Plan().Check(QUELVAR_SOURCE_DIR);
    std::string report;
    for (const IncludeViolation& v : found) report += "  " + qv::test::Describe(v) + "\n";
    EXPECT_TRUE(found.empty()) << found.size() << " include(s) against the floor plan:\n" << report;
}

// The checker itself, on one planted include per rule that matters: each
// upward include is caught and each allowed one passes.
TEST(IncludeRules, PlantedIncludesAreJudgedByTheirFolder) {
    struct Case {
        const char* file;
        const char* include;
        bool allowed;
    };
    // The files named here need not exist, since CheckFile is given a path and a made-up text. The
    // rules are the real ones, though: the engine rows rest on the dependencies in
    // engine/CMakeLists.txt, so changing a layer's DEPS there can turn a row's expected answer.
    // The last row shows that a file under no rule may include a shell header.
    const Case cases[] = {
        {"engine/core/World.h", "game/base/Settings.h", false},
        {"engine/core/World.h", "content/ContentCatalog.h", false},
        {"engine/core/World.h", "engine/ui/UIRoot.h", false},  // a lower layer including a higher one
        {"engine/ui/UIRoot.h", "engine/core/World.h", true},
        {"engine/platform/headless/HeadlessRuntime.h", "engine/platform/sdl/SdlRuntime.h", false},
        {"engine/platform/sdl/SdlRuntime.h", "engine/platform/headless/HeadlessRuntime.h", true},
        {"content/procedural/Canvas.h", "game/base/Settings.h", false},
        {"content/procedural/Canvas.h", "engine/render/Texture.h", true},
        {"content/views/StartViewTemplate.cpp", "game/shell/StartView.h", true},
        {"game/base/SingletonBehaviour.h", "game/shell/GameManager.h", false},
        {"game/base/SingletonBehaviour.h", "game/tables/TableKey.h", false},
        {"game/tables/VQDataTable.h", "game/base/TypeName.h", true},
        {"game/tables/VQDataTable.h", "game/profile/PlayerData.h", false},
        {"game/profile/PlayerData.h", "game/tables/Mission.h", true},
        {"game/profile/PlayerData.h", "game/ui/ViewManager.h", false},
        {"game/net/Client.h", "game/profile/PlayerData.h", true},
        {"game/net/Client.h", "game/ui/ViewManager.h", false},
        {"game/ui/ViewManager.h", "game/shell/GameManager.h", false},
        {"game/ui/ViewManager.h", "game/battle/ui/InGameView.h", false},
        {"game/ads/AdsManager.h", "game/profile/PlayerData.h", true},
        {"game/ads/AdsManager.h", "game/ui/ViewManager.h", false},
        {"game/battle/player/BasePlayer.h", "game/ads/AdsManager.h", true},
        {"game/battle/enemy/EnemyShip.h", "game/ui/DialogManager.h", true},
        {"game/battle/enemy/EnemyShip.h", "game/base/BattleHost.h", true},
        {"game/battle/enemy/EnemyShip.h", "game/battle/player/BasePlayer.h", true},
        {"game/battle/enemy/EnemyShip.h", "game/screens/ShopView.h", false},
        {"game/battle/player/BasePlayer.h", "game/shell/GameManager.h", false},
        {"game/battle/ui/InGameView.h", "game/ui/MainUI.h", false},
        {"game/battle/ui/InGameView.h", "game/net/Client.h", true},
        {"game/screens/ShopView.h", "game/battle/player/BasePlayer.h", true},
        {"game/screens/ShopView.h", "game/shell/GameManager.h", true},
        {"game/screens/ShopView.h", "game/shell/LocalizationManager.h", true},
        {"game/screens/ShopView.h", "game/shell/StartView.h", false},
        {"game/social/RankingView.h", "game/shell/StartMenu.h", false},
        {"game/shell/GameManager.h", "game/screens/ShopView.h", true},
        {"server/Store.h", "game/net/Client.h", false},
        {"server/Store.h", "engine/core/Log.h", false},
        {"server/Store.h", "wire/Contract.h", true},
        {"wire/Contract.h", "engine/core/Log.h", false},
        {"app/main.cpp", "server/Store.h", false},
        {"app/main.cpp", "game/shell/GameManager.h", true},
        {"tests/game/base/SomeTest.cpp", "game/shell/GameManager.h", true},
    };
    for (const Case& c : cases) {
        const std::string text =
            "#pragma once\n#include <vector>\n  #  include \"" + std::string(c.include) + "\"\n";
        const auto found = Plan().CheckFile(c.file, text);
        if (c.allowed) {
            EXPECT_TRUE(found.empty()) << c.file << " -> " << c.include << ": "
                                       << (found.empty() ? "" : qv::test::Describe(found[0]));
        } else {
            // ASSERT leaves the test here because the next checks read found[0]. A row that is not
            // caught therefore also ends the run through the remaining rows.
            ASSERT_EQ(found.size(), 1u) << c.file << " -> " << c.include << " was not caught";
            EXPECT_EQ(found[0].line, 3);
            EXPECT_EQ(found[0].included, c.include);
        }
    }
}

TEST(IncludeRules, AGameFolderOutsideThePlanIsReported) {
    // game/ is a closed folder and no rule covers game/minigame/, so the folder is reported
    // whatever the file includes. CheckFile returns before reading the text, hence exactly one
    // entry.
    const auto found = Plan().CheckFile("game/minigame/Spin.h", "#include \"engine/core/World.h\"\n");
    ASSERT_EQ(found.size(), 1u);
    // Matches part of the message written in CheckFile, so rewording that message must keep this
    // phrase or change it here too.
    EXPECT_NE(found[0].why.find("no place in the floor plan"), std::string::npos);
}

TEST(IncludeRules, EngineLayersFollowTheirDependenciesTransitively) {
    // A small layer list that covers three cases: dependencies from outside the list, a call
    // broken over two lines, and a layer reached through another. The headless layer names only
    // qv_render, and must gain qv_core through it.
    const auto rules = IncludeRules::EngineLayers(
        "quelvar_layer(qv_core engine/core DEPS Threads::Threads)\n"
        "quelvar_layer(qv_render engine/render DEPS qv_core)\n"
        "quelvar_layer(qv_platform_headless engine/platform/headless\n"
        "              DEPS qv_render nlohmann_json::nlohmann_json)\n");
    // Rules come back in the order of the calls, so index 2 is the headless layer and index 0 is
    // qv_core. The count is asserted first because the indexing below relies on it.
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[2].folder, "engine/platform/headless/");
    // The allowed folders are compared as a sorted copy, so the test does not depend on the order
    // in which EngineLayers lists them.
    std::vector<std::string> allow = rules[2].allow;
    std::sort(allow.begin(), allow.end());
    EXPECT_EQ(allow, (std::vector<std::string>{"engine/core/", "engine/render/"}));
    // Threads::Threads has no folder in the list, so it must not leave an entry in the allow list
    // of qv_core.
    EXPECT_TRUE(rules[0].allow.empty());
}
