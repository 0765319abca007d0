// The sound manager in a world stepped frame by frame, heard through a null
// device that records every voice (nothing is mixed, so no clip ends on its own).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "game/base/SoundManager.h"
#include "game/base/SoundSwitches.h"
#include "tests/support/TempFolder.h"

using namespace quelvar;

namespace {
// Drives a SoundManager through single frames and checks what its sources do and what reaches the
// device. A test stores the switches if it needs them, builds the manager with MakeManager and
// steps once, which makes the manager read the switches and start the menu music if music is on.
// From then on there are two views: Playing reads the state of the sources at once, while Started
// and Heard list events that reach the device during a Step. Forget empties that list, so a check
// covers just what follows it.
constexpr float FRAME = 1.0f / 60.0f;
// Makes 0 to 5 the valid gun indices, which the literal indices in the tests rely on.
constexpr int GUNS = 6;
// With three sounds the draw can give 0 or 1, since the last is left out; Effects lists those two
// as candidates.
constexpr int EXPLOSIONS = 3;

// The name is what the tests know a voice by; the samples just make the clip non-empty.
std::shared_ptr<qv::AudioClip> TestClip(const std::string& name) {
    auto clip = std::make_shared<qv::AudioClip>();
    clip->name = name;
    clip->samples.assign(4410, 0.25f);
    return clip;
}

class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() {
        // The folder is redirected before the switches are closed, so the next use of the store
        // starts from this test's folder and not from an earlier test's values.
        qv::Paths::SetUserDataFolder(folder.Path());
        SoundSwitches::Close();
        world.System<qv::AudioSystem>().AttachDevice(&device);
        // The scenes have empty loaders, so loading one adds no objects and what changes is the
        // manager's reaction. The tests load them by number: 1 is the battle, 2 the menu.
        world.Scenes().Register("Boot", 0, [](qv::World&) {});
        world.Scenes().Register("Game", 1, [](qv::World&) {});
        world.Scenes().Register("MainMenu", 2, [](qv::World&) {});
    }
    ~SoundManagerTest() override {
        // Runs before the members are destroyed, so the temporary folder still exists while the
        // store is closed.
        SoundSwitches::Close();
        qv::Paths::ResetOverrides();
    }

    // A kept manager with a source for every field, each named after its field.
    SoundManager& MakeManager(int guns = GUNS, int explosions = EXPLOSIONS) {
        qv::GameObject* holder = world.CreateObject("SoundManager");
        // Tests load scenes and go on using the returned reference, so the holder must survive a
        // scene change.
        world.DontDestroyOnLoad(holder);
        SoundManager* m = holder->AddComponent<SoundManager>();
        // Source and clip share one name, so Playing, which reads source names, and Heard, which
        // reads clip names, can be compared with the same words.
        auto add = [m](const std::string& name, bool loop = false) {
            return m->AddSource(name, TestClip(name), loop);
        };
        // The order of these calls is the order in which Playing lists names. Moving one can break
        // tests that compare several, such as the guns, then playerLazerNLine, then playerHit.
        m->menuBGM = add("menuBGM", true);
        m->ingameBGM = add("ingameBGM", true);
        m->ingameBGM_1 = add("ingameBGM_1", true);
        m->btnClick = add("btnClick");
        m->swicthView = add("swicthView");
        for (int i = 0; i < explosions; ++i) {
            m->largeExpolosions.push_back(add("largeExpolosions" + std::to_string(i)));
            m->smallExpolosions.push_back(add("smallExpolosions" + std::to_string(i)));
        }
        for (int i = 0; i < guns; ++i)
            m->playerCanons.push_back(add("playerCanons" + std::to_string(i), true));
        m->playerElectric = add("playerElectric");
        m->playerLazerTarger = add("playerLazerTarger");
        m->playerLazerHit = add("playerLazerHit");
        m->playerLazer = add("playerLazer");
        m->playerLazerLine = add("playerLazerLine");
        m->playerLazerNLine = add("playerLazerNLine", true);
        m->playerHit = add("playerHit");
        m->playeraGetItem = add("playeraGetItem");
        m->hommingExplosion = add("hommingExplosion");
        m->hommingFly = add("hommingFly");
        m->playerExplosion = add("playerExplosion");
        return *m;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(FRAME);
    }

    // Clip names of the voices of one kind the device has seen since the last Forget().
    std::vector<std::string> Heard(qv::AudioEventKind kind) const {
        std::vector<std::string> names;
        for (const qv::AudioEvent& e : device.Played()) {
            if (e.kind == kind) names.push_back(e.ClipName());
        }
        return names;
    }
    std::vector<std::string> Started() const { return Heard(qv::AudioEventKind::Start); }
    void Forget() { device.ClearPlayed(); }

    // The manager's sources that are playing, in the order they were added.
    static std::vector<std::string> Playing(const SoundManager& m) {
        std::vector<std::string> names;
        for (qv::AudioSource* s : m.gameObject().GetComponentsInChildren<qv::AudioSource>(true)) {
            if (s->IsPlaying()) names.push_back(s->Name());
        }
        return names;
    }

    // The game manager's switches as stored before the sound manager starts.
    static void StoreSwitches(int isSound, int isBGM) {
        // Writes to the store and nothing more, so it has to come before the manager's first step.
        // SoundSwitches::SetIsBGM, by contrast, acts on a running manager at once.
        SoundSwitches::Store().SetInt(SoundSwitches::IS_SOUND_KEY, isSound);
        SoundSwitches::Store().SetInt(SoundSwitches::IS_BGM_KEY, isBGM);
    }

    // Declared first and so destroyed last, after the world and the device.
    qv::test::TempFolder folder;
    qv::NullAudioDevice device{qv::NullAudioDevice::Pacing::Manual};  // outlives the world
    qv::World world;
};

using Names = std::vector<std::string>;

// One call on the manager and what it may start. An empty candidate list means the call must start
// nothing, as with PlayerLazerHit.
struct EffectCase {
    const char* operation;
    std::function<void(SoundManager&)> run;
    Names candidates;  // the sources one of which it plays
};

// Row order counts: PlayerCanonReplay takes no index and brings back the last gun, so it has to
// follow PlayerCanon(4) to give playerCanons4.
std::vector<EffectCase> Effects() {
    return {
        {"PlayAudioClick", [](SoundManager& m) { m.PlayAudioClick(); }, {"btnClick"}},
        {"PlaySwicthView", [](SoundManager& m) { m.PlaySwicthView(); }, {"swicthView"}},
        {"LargeExplosion",
         [](SoundManager& m) { m.LargeExplosion(); },
         {"largeExpolosions0", "largeExpolosions1"}},
        {"SmallExplosion",
         [](SoundManager& m) { m.SmallExplosion(); },
         {"smallExpolosions0", "smallExpolosions1"}},
        {"PlayHommingExplosion", [](SoundManager& m) { m.PlayHommingExplosion(); }, {"hommingExplosion"}},
        {"PlayHommingFly", [](SoundManager& m) { m.PlayHommingFly(); }, {"hommingFly"}},
        {"PlayExplosion", [](SoundManager& m) { m.PlayExplosion(); }, {"playerExplosion"}},
        {"PlayerHit", [](SoundManager& m) { m.PlayerHit(); }, {"playerHit"}},
        {"PlayerLazerLine", [](SoundManager& m) { m.PlayerLazerLine(); }, {"playerLazerLine"}},
        {"PlayerLazerNLine", [](SoundManager& m) { m.PlayerLazerNLine(); }, {"playerLazerNLine"}},
        {"PlayerLazer", [](SoundManager& m) { m.PlayerLazer(); }, {"playerLazer"}},
        {"PlayerGetItem", [](SoundManager& m) { m.PlayerGetItem(); }, {"playeraGetItem"}},
        {"PlayerElectric", [](SoundManager& m) { m.PlayerElectric(); }, {"playerElectric"}},
        {"PlayerLazerTarget", [](SoundManager& m) { m.PlayerLazerTarget(); }, {"playerLazerTarger"}},
        {"PlayerCanon(4)", [](SoundManager& m) { m.PlayerCanon(4); }, {"playerCanons4"}},
        {"PlayerCanonReplay", [](SoundManager& m) { m.PlayerCanonReplay(); }, {"playerCanons4"}},
        {"PlayerLazerHit", [](SoundManager& m) { m.PlayerLazerHit(); }, {}},
    };
}
}  // namespace

TEST_F(SoundManagerTest, EachEffectPlaysItsOwnSoundWhileEffectsAreOn) {
    StoreSwitches(1, 0);  // keeps the menu music out of the record
    SoundManager& m = MakeManager();
    Step();
    ASSERT_TRUE(m.isSound);
    for (const EffectCase& effect : Effects()) {
        Forget();
        effect.run(m);
        Step();
        const Names started = Started();
        if (effect.candidates.empty()) {
            EXPECT_TRUE(started.empty()) << effect.operation;
            continue;
        }
        // Exactly one start is expected even for the replay row, where gun 4 is already playing
        // from the row before: it is started again.
        ASSERT_EQ(started.size(), 1u) << effect.operation;
        EXPECT_NE(std::find(effect.candidates.begin(), effect.candidates.end(), started[0]),
                  effect.candidates.end())
            << effect.operation << " played " << started[0];
    }
    // Left by the PlayerCanon(4) row; the replay and the effects after it do not change it.
    EXPECT_EQ(m.tempIndex, 4);
}

TEST_F(SoundManagerTest, AnEffectStartsOnceAFrameHoweverOftenItIsAsked) {
    StoreSwitches(1, 0);
    SoundManager& m = MakeManager();
    Step();
    Forget();
    for (int hit = 0; hit < 12; ++hit) m.PlayerHit();
    for (int volley = 0; volley < 5; ++volley) m.PlayHommingFly();
    m.PlayerGetItem();
    Step();
    Names started = Started();
    // The order of starts within a frame is not under test. Sorting goes by character code, so
    // playerHit comes before playeraGetItem: capital H is lower than small a.
    std::sort(started.begin(), started.end());
    EXPECT_EQ(started, (Names{"hommingFly", "playerHit", "playeraGetItem"}));
    EXPECT_TRUE(Heard(qv::AudioEventKind::Stop).empty()) << "no start was cut by a second one";
    // The next frame restarts it, as Play does.
    Forget();
    m.PlayerHit();
    m.PlayerHit();
    Step();
    EXPECT_EQ(Started(), Names{"playerHit"});
    // The voice from the frame before is cut once and started once, although two calls were made.
    EXPECT_EQ(Heard(qv::AudioEventKind::Stop), Names{"playerHit"});
}

TEST_F(SoundManagerTest, WithEffectsOffNoEffectPlays) {
    StoreSwitches(0, 0);
    SoundManager& m = MakeManager();
    Step();
    ASSERT_FALSE(m.isSound);
    Forget();
    for (const EffectCase& effect : Effects()) effect.run(m);
    // Read before any step to show that no source was even set playing; the step after it confirms
    // that nothing reaches the device.
    EXPECT_TRUE(Playing(m).empty());
    Step();
    EXPECT_TRUE(Started().empty());
    // The gun index is kept, so that switching effects on before a resume brings that gun back.
    EXPECT_EQ(m.tempIndex, 4);
    m.isSound = true;
    m.PlayerCanonReplay();
    EXPECT_EQ(Playing(m), Names{"playerCanons4"});
}

TEST_F(SoundManagerTest, CanonMuteStopsEveryGunAndTheBeamHumEvenWithEffectsOff) {
    StoreSwitches(1, 0);
    SoundManager& m = MakeManager();
    Step();
    m.PlayerCanon(1);
    // A second gun does not stop the first: both are expected to be playing below.
    m.PlayerCanon(5);
    m.PlayerLazerNLine();
    m.PlayerHit();
    Step();
    ASSERT_EQ(Playing(m), (Names{"playerCanons1", "playerCanons5", "playerLazerNLine", "playerHit"}));
    Forget();
    // Switched off before the mute on purpose. If the mute obeyed the switch like the effects do,
    // looping guns would go on sounding after effects were turned off.
    m.isSound = false;
    m.PlayerCanonMute();
    EXPECT_EQ(Playing(m), Names{"playerHit"});  // only guns and the hum
    Step();
    const Names stopped = Heard(qv::AudioEventKind::Stop);
    // Compared as sets, because the order in which the guns and the hum stop is not part of the
    // rule.
    EXPECT_EQ(std::set<std::string>(stopped.begin(), stopped.end()),
              (std::set<std::string>{"playerCanons1", "playerCanons5", "playerLazerNLine"}));
}

TEST_F(SoundManagerTest, CanonReplayBringsBackTheLastGunAndNothingBeforeAnyGun) {
    StoreSwitches(1, 0);
    SoundManager& m = MakeManager();
    Step();
    Forget();
    m.PlayerCanonReplay();
    Step();
    EXPECT_TRUE(Started().empty());
    // The value -1 stands for no gun played yet, which is why the replay above starts nothing.
    EXPECT_EQ(m.tempIndex, -1);

    m.PlayerCanon(2);
    m.PlayerCanon(3);
    // Muting stops the sound but keeps the index, so the replay below returns gun 3, the later of
    // the two.
    m.PlayerCanonMute();
    Step();
    Forget();
    m.PlayerCanonReplay();
    Step();
    EXPECT_EQ(Started(), Names{"playerCanons3"});
}

TEST_F(SoundManagerTest, GunIndexOutsideTheGunsIsLoggedAndForgotten) {
    StoreSwitches(1, 0);
    SoundManager& m = MakeManager();
    Step();
    m.PlayerCanon(2);
    qv::LogCapture log;
    // GUNS itself is the first index past the end: with six guns the last valid one is 5.
    for (int index : {-1, GUNS, GUNS + 10}) m.PlayerCanon(index);
    EXPECT_EQ(log.Count("[SoundManager] No gun sound"), 3);
    EXPECT_EQ(m.tempIndex, 2);  // a replay still brings back a gun that exists
    EXPECT_EQ(Playing(m), Names{"playerCanons2"});
}

// The drawn range stops one short of the last index: three sounds give 0 or 1, five give 0 to 3.
// One sound gives 0, as there is no other choice, and an empty array gives -1.
TEST(SoundManagerExplosionDraw, NeverTheLastOfTwoOrMoreAndTheOnlyOneOfOne) {
    struct Case {
        int count;
        std::set<int> drawn;  // every index that comes up over many draws
    };
    const Case cases[] = {
        {0, {-1}}, {1, {0}}, {2, {0}}, {3, {0, 1}}, {5, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        // A fixed seed makes the draws repeat from run to run. With at most four possible values,
        // 400 draws are ample to see each of them.
        qv::Random::InitState(77);
        for (int i = 0; i < 400; ++i) seen.insert(SoundManager::RandomExplosionIndex(c.count));
        EXPECT_EQ(seen, c.drawn) << "array of " << c.count;
    }
}

TEST_F(SoundManagerTest, ExplosionArraysOfOneAndNone) {
    StoreSwitches(1, 0);
    SoundManager& one = MakeManager(GUNS, 1);
    Step();
    // Repeated to show that the sole sound of each array starts anew each time, even while its
    // earlier voice is still playing.
    for (int i = 0; i < 5; ++i) {
        Forget();
        one.LargeExplosion();
        one.SmallExplosion();
        Step();
        EXPECT_EQ(Started(), (Names{"largeExpolosions0", "smallExpolosions0"}));
    }
    // Empties the list alone; the source object stays. The call must then log and start nothing
    // instead of using index -1.
    one.largeExpolosions.clear();
    qv::LogCapture log;
    Forget();
    one.LargeExplosion();
    Step();
    EXPECT_TRUE(Started().empty());
    EXPECT_TRUE(log.Contains("[SoundManager] No sounds in largeExpolosions"));
}

TEST_F(SoundManagerTest, SwitchesDoNotShiftTheGameRandomStream) {
    // Whatever the switches, an explosion and a battle start each take one draw.
    SoundManager& m = MakeManager();
    Step();
    for (bool on : {true, false}) {
        m.isSound = on;
        m.SetisBGM(on);
        // Seeded after the switches are set, so the count of draws starts at the first explosion.
        qv::Random::InitState(5);
        m.LargeExplosion();
        m.SmallExplosion();
        world.Scenes().LoadScene(1);
        qv::RandomStream expected(5);
        // Skips the three draws made above: one for each explosion and one for the battle track.
        // The fourth numbers of both streams are then compared; a draw left out while sound is off
        // would give the third instead.
        for (int i = 0; i < 3; ++i) expected.NextUInt();
        EXPECT_EQ(qv::Random::Game().NextUInt(), expected.NextUInt()) << (on ? "on" : "off");
    }
}

TEST_F(SoundManagerTest, FirstActivationTakesTheGameManagersSwitches) {
    struct Case {
        int isSound;  // -1: nothing stored
        int isBGM;
        bool effects;
        bool music;
    };
    // Nothing stored counts as on. Of the stored values 1 means on, while 0 and 2 both mean off,
    // so the test is for 1 and not for non-zero.
    const Case cases[] = {
        {-1, -1, true, true}, {0, 1, false, true}, {1, 0, true, false}, {2, 2, false, false}};
    for (const Case& c : cases) {
        // Clears the values of the round before, so that -1 really means an absent key.
        SoundSwitches::Store().DeleteAll();
        if (c.isSound >= 0) SoundSwitches::Store().SetInt(SoundSwitches::IS_SOUND_KEY, c.isSound);
        if (c.isBGM >= 0) SoundSwitches::Store().SetInt(SoundSwitches::IS_BGM_KEY, c.isBGM);
        SoundManager& m = MakeManager();
        EXPECT_FALSE(m.menuBGM->IsPlaying());  // not before its first activation
        Forget();
        Step();
        EXPECT_EQ(m.isSound, c.effects) << c.isSound;
        EXPECT_EQ(m.isBGM(), c.music) << c.isBGM;
        EXPECT_EQ(Started(), c.music ? Names{"menuBGM"} : Names{}) << c.isBGM;
        // Each round needs a manager that has not been activated yet, so this one is removed
        // before the next is made.
        world.Destroy(&m.gameObject());
    }
}

TEST_F(SoundManagerTest, MusicSwitchDuringTheMenuStartsAndStopsTheMenuMusicAtOnce) {
    SoundManager& m = MakeManager();
    Step();
    world.Scenes().LoadScene(2);
    ASSERT_TRUE(m.menuBGM->IsPlaying());
    SoundSwitches::SetIsBGM(0);
    // No step lies between the switch and this check: the manager reacts inside SetIsBGM.
    EXPECT_FALSE(m.menuBGM->IsPlaying());
    EXPECT_FALSE(m.isBGM());
    SoundSwitches::SetIsBGM(1);
    EXPECT_TRUE(m.menuBGM->IsPlaying());
    EXPECT_TRUE(m.isBGM());
    Forget();
    Step();
    // The sources changed at once, but the device learns of it in the step: one stop for the old
    // voice and one start for the new.
    EXPECT_EQ(Heard(qv::AudioEventKind::Stop), Names{"menuBGM"});
    EXPECT_EQ(Started(), Names{"menuBGM"});
}

TEST_F(SoundManagerTest, MenuSceneKeepsRunningMenuMusicAndStopsBattleTracks) {
    SoundManager& m = MakeManager();
    Step();  // the menu music starts with the manager
    // Started by hand to stand for tracks left over from a battle, which the menu scene has to
    // stop.
    m.ingameBGM->Play();
    m.ingameBGM_1->Play();
    Step();
    Forget();
    world.Scenes().LoadScene(2);
    Step();
    EXPECT_TRUE(Started().empty()) << "the running menu music is not restarted";
    EXPECT_EQ(Playing(m), Names{"menuBGM"});

    // With the music on but silent, loading the menu has to start it; the load above had to leave
    // it running without a restart.
    m.menuBGM->Stop();
    world.Scenes().LoadScene(2);
    EXPECT_EQ(Playing(m), Names{"menuBGM"});

    m.SetisBGM(false);
    m.ingameBGM->Play();
    m.ingameBGM_1->Play();
    // Played by hand with the switch off, so the menu scene has to stop all three tracks and not
    // merely refrain from starting one.
    m.menuBGM->Play();
    world.Scenes().LoadScene(2);
    EXPECT_TRUE(Playing(m).empty());
}

TEST_F(SoundManagerTest, BattleSceneDrawsItsTrackThreeTimesInFiveTheSecond) {
    SoundManager& m = MakeManager();
    Step();
    std::set<std::string> reached;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        world.Scenes().LoadScene(2);
        // The remainder keeps the index between 0 and 5, so a valid gun is running when the battle
        // loads.
        m.PlayerCanon(static_cast<int>(seed % GUNS));
        m.PlayerLazerNLine();
        // Has to come right before the battle is loaded, so that the track is the first draw from
        // this seed.
        qv::Random::InitState(seed);
        // A separate stream with the same seed foretells the manager's draw. The upper bound is
        // exclusive, so r is 1 to 5: 1, 2 and 3 give ingameBGM_1, 4 and 5 give ingameBGM.
        const int r = qv::RandomStream(seed).Range(1, 6);
        world.Scenes().LoadScene(1);
        const std::string track = r < 4 ? "ingameBGM_1" : "ingameBGM";
        EXPECT_EQ(Playing(m), Names{track}) << "seed " << seed << ", r " << r;  // menu music and guns stopped
        reached.insert(track);
    }
    // Shows that the forty seeds covered both tracks, so neither branch went untested.
    EXPECT_EQ(reached, (std::set<std::string>{"ingameBGM", "ingameBGM_1"}));
}

TEST_F(SoundManagerTest, BattleSceneWithMusicOffStopsTheMenuMusicAndPlaysNoTrack) {
    SoundManager& m = MakeManager();
    Step();
    m.SetisBGM(false);
    m.menuBGM->Play();
    m.ingameBGM->Play();
    // Lets the device hear both tracks start; the stops checked at the end need voices that are
    // already running.
    Step();
    Forget();
    world.Scenes().LoadScene(1);
    EXPECT_TRUE(Playing(m).empty());
    Step();
    EXPECT_TRUE(Started().empty());
    // The list is not sorted, so it also fixes the order: ingameBGM stops before menuBGM, though
    // menuBGM was added and played first.
    EXPECT_EQ(Heard(qv::AudioEventKind::Stop), (Names{"ingameBGM", "menuBGM"}));
}

TEST_F(SoundManagerTest, MissingSourcesAreLoggedNotFollowed) {
    qv::GameObject* holder = world.CreateObject("Bare");
    world.DontDestroyOnLoad(holder);
    SoundManager* m = holder->AddComponent<SoundManager>();
    // Opened before the first step, because the message about the missing menu music comes during
    // it.
    qv::LogCapture log;
    Step();  // the music switch is on, but there is no menu music
    m->PlayAudioClick();
    m->PlayerCanonMute();
    world.Scenes().LoadScene(1);
    EXPECT_TRUE(log.Contains("[SoundManager] No audio source for menuBGM"));
    EXPECT_TRUE(log.Contains("[SoundManager] No audio source for btnClick"));
    // The random stream is not seeded here, so either track may be drawn. A message about
    // ingameBGM_1 would begin with the same text.
    EXPECT_TRUE(log.Contains("[SoundManager] No audio source for ingameBGM"));
}
