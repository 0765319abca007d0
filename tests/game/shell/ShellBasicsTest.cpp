// Singleton bases, kept boot objects and settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/Engine.h"
#include "game/base/Settings.h"
#include "game/base/SingletonBehaviour.h"
#include "game/shell/GlobalData.h"
#include "tests/support/TempFolder.h"

using namespace quelvar;

namespace quelvar {
class SampleManager : public SingletonBehaviour<SampleManager> {};
}  // namespace quelvar

TEST(SingletonBehaviour, FindsTheSceneInstanceOrCreatesANamedOne) {
    qv::World world;
    EXPECT_FALSE(SampleManager::IsInstanceValid());
    // No instance exists yet, so this call makes an object named after the class in the "[@...]"
    // form, and the next call returns the same component. Reset() then renames the object to the
    // bare class name.
    SampleManager* created = SampleManager::instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->gameObject().Name(), "[@SampleManager]");
    EXPECT_EQ(SampleManager::instance(), created);
    EXPECT_TRUE(SampleManager::IsInstanceValid());
    created->Reset();
    EXPECT_EQ(created->gameObject().Name(), "SampleManager");

    world.Destroy(&created->gameObject());
    EXPECT_FALSE(SampleManager::IsInstanceValid());  // a destroyed singleton does not dangle
    SampleManager* placed = world.CreateObject("Managers")->AddComponent<SampleManager>();
    EXPECT_EQ(SampleManager::instance(), placed);  // found in the scene, not created
    world.Destroy(&placed->gameObject());
}

TEST(GlobalData, SecondObjectOfAKeptNameIsDestroyedAtOnce) {
    qv::World world;
    qv::LogCapture log;
    // The builder runs on each load of Boot, so the second visit creates another "Managers" object
    // beside the kept one.
    world.Scenes().Register("Boot", 0, [](qv::World& w) { w.CreateObject("Managers")->AddComponent<GlobalData>(); });
    world.Scenes().Register("Menu", 2, [](qv::World&) {});
    world.Scenes().LoadScene("Boot");
    qv::Ref<qv::GameObject> first = world.Find("Managers");
    ASSERT_TRUE(first);
    world.Scenes().LoadScene("Menu");
    EXPECT_TRUE(first);  // kept across the load
    world.Scenes().LoadScene("Boot");  // entering boot again makes a second one
    EXPECT_TRUE(first);
    EXPECT_EQ(log.Count("Object [Managers] exists. Destroy new one"), 1);
    int named = 0;
    // Roots already marked as destroyed are skipped, so the count covers living objects.
    for (auto* root : world.RootObjects()) named += root->Name() == "Managers" && !root->IsDestroyed() ? 1 : 0;
    EXPECT_EQ(named, 1);
    // The list is reached through the class and not the world, so it is emptied here before other
    // tests use the same name.
    GlobalData::Objects().clear();
}

TEST(Settings, FileThenEnvironmentThenCommandLine) {
    qv::test::TempFolder config;
    qv::Paths::SetConfigFolder(config.Path());
    std::ofstream(config.Path() / "settings.json") << R"({"apiBaseUrl":"http://file/","lumenixPackageName":"from.file"})";
    // lumenixPackageName is set twice, by the file and here, and the environment wins. The
    // variable belongs to the process, so it is unset at the end.
    setenv("QUELVAR_LUMENIX_PACKAGE_NAME", "from.env", 1);
    qv::LogCapture log;
    EXPECT_TRUE(Settings::Load({"halvanePackageName=from.cli"}));
    EXPECT_EQ(Settings::Get("apiBaseUrl"), "http://file/");
    EXPECT_EQ(Settings::Get("lumenixPackageName"), "from.env");
    EXPECT_EQ(Settings::Get("halvanePackageName"), "from.cli");
    // An unknown name makes the load fail instead of being ignored; a key of the wrong length also
    // fails and leaves a 24-character key in force.
    EXPECT_FALSE(Settings::Load({"noSuchSetting=1"}));
    EXPECT_FALSE(Settings::Load({"cipherKey=SHORT"}));
    EXPECT_EQ(Settings::Get("cipherKey").size(), 24u);
    EXPECT_TRUE(log.Contains("Unknown setting noSuchSetting"));
    // A capital starts a new word: apiBaseUrl becomes API_BASE_URL behind the QUELVAR_ prefix.
    EXPECT_EQ(Settings::EnvironmentName("apiBaseUrl"), "QUELVAR_API_BASE_URL");
    unsetenv("QUELVAR_LUMENIX_PACKAGE_NAME");
    Settings::ResetToDefaults();
    qv::Paths::ResetOverrides();
}
