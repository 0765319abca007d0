// The sound bank: every clip the sound manager needs, loud but never
// clipping, one-shots short and clean at both ends, loops seamless, the same
// on every run, and a manager equipped with one source per sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/sounds/EffectSounds.h"
#include "content/sounds/MusicScores.h"
#include "content/sounds/SoundBank.h"
#include "content/sounds/WeaponSounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "game/base/GameConfig.h"
#include "game/base/SoundSwitches.h"
#include "tests/content/SoundProbes.h"
#include "tests/support/TempFolder.h"

using namespace quelvar;
using namespace quelvar::content;
using qv::test::PeakOf;
using qv::test::RmsOf;

namespace {
// Judges the bank's clips first as raw samples and then as the sound manager plays them. The early
// tests walk SoundBank::Entries() and measure peak, RMS, ends, seams and likeness between clips.
// The later ones call SoundBank::Reset() first, because clips are made on a worker and these tests
// watch the moments before and after they arrive. Tests with a world also change process-wide
// state, the user data folder and SoundSwitches, so they set it before the world exists and
// restore it once the world is gone.
constexpr std::size_t RATE = 44100;

// How far the wave moves between neighbours: the seam of a loop must not jump
// further than the loop itself almost ever does.
float NeighbourStep(const std::vector<float>& s, double share) {
    std::vector<float> steps;
    steps.reserve(s.size());
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    // An order statistic, not the maximum: 1001 samples give 1000 steps, and a share of 0.999
    // picks index 998 of 0 to 999, leaving out the single largest. The signal needs at least two
    // samples, since with no steps size() - 1 would wrap round.
    return steps[static_cast<std::size_t>(share * static_cast<double>(steps.size() - 1))];
}

// Normalised correlation of two signals over their common length.
float Correlation(const std::vector<float>& a, const std::vector<float>& b) {
    // Compared from the first sample on, with no shift tried; the longer signal's tail is ignored.
    const std::size_t n = std::min(a.size(), b.size());
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += static_cast<double>(a[i]) * b[i];
        aa += static_cast<double>(a[i]) * a[i];
        bb += static_cast<double>(b[i]) * b[i];
    }
    // Dividing by both energies takes loudness out: {1, 2} against {2, 4} gives 10 / sqrt(5 * 20)
    // = 1. A silent signal has no energy to divide by and counts as a full match, so it fails the
    // "less than" checks below instead of passing them.
    return aa > 0 && bb > 0 ? static_cast<float>(ab / std::sqrt(aa * bb)) : 1.0f;
}

const std::vector<float>& Samples(const char* path) {
    const SoundBank::Entry* entry = SoundBank::Find(path);
    EXPECT_NE(entry, nullptr) << path;
    // Static, so the reference returned for an unknown path stays valid after the call; the
    // failure is recorded above and the caller goes on with an empty signal.
    static const std::vector<float> none;
    return entry != nullptr ? entry->clip->samples : none;
}
}  // namespace

TEST(SoundBank, EveryClipIsPlayableLoudAndNeverClips) {
    const auto& bank = SoundBank::Entries();
    // Comes to 28, which is also the number of sources the equipped manager is checked for below:
    // 16 single ones, two sets of 3 explosions and 6 guns.
    EXPECT_EQ(bank.size(), 3u + 2u + 3u + 3u + 6u + 6u + 4u + 1u);
    std::set<std::string> paths;
    for (const SoundBank::Entry& e : bank) {
        // An ASSERT, because the lines after it dereference the clip.
        ASSERT_NE(e.clip, nullptr) << e.path;
        EXPECT_TRUE(paths.insert(e.path).second) << e.path << " twice";
        EXPECT_TRUE(e.clip->IsPlayable()) << e.path;
        EXPECT_EQ(e.clip->name, e.path);
        EXPECT_EQ(e.clip->sampleRate, static_cast<int>(RATE));
        EXPECT_EQ(e.clip->channels, 1);
        const float peak = PeakOf(e.clip->samples);
        EXPECT_GT(peak, 0.4f) << e.path;
        EXPECT_LE(peak, 0.95f) << e.path << " leaves headroom for the mix";
        // The peak alone could come from one stray sample: a second of silence with a single 0.9
        // in it has an RMS of about 0.004 and fails here.
        EXPECT_GT(RmsOf(e.clip->samples), 0.03f) << e.path << " is not silent";
        EXPECT_GT(e.volume, 0.0f);
        EXPECT_LE(e.volume, 1.0f);
    }
}

TEST(SoundBank, EffectsAreShortPunchyAndCleanAtBothEnds) {
    for (const SoundBank::Entry& e : SoundBank::Entries()) {
        if (e.loop) continue;
        const auto& s = e.clip->samples;
        EXPECT_LE(e.clip->Duration(), 2.2f) << e.path;
        EXPECT_LT(std::fabs(s.front()), 0.05f) << e.path << " starts without a click";
        EXPECT_LT(std::fabs(s.back()), 0.01f) << e.path << " ends without a click";
        // Loudest early, then dying away.
        const std::size_t quarter = s.size() / 4;
        // The first half against the last quarter; the third quarter is left unjudged. With 1000
        // samples that is 0 to 499 against 750 onwards, and the opening must be more than twice as
        // strong.
        EXPECT_GT(RmsOf(s, 0, 2 * quarter), 2 * RmsOf(s, 3 * quarter)) << e.path;
        // Compares magnitudes, so a trough of -0.9 counts as louder than a crest of 0.8.
        const auto loudest = std::max_element(s.begin(), s.end(),
                                              [](float a, float b) { return std::fabs(a) < std::fabs(b); });
        EXPECT_LT(static_cast<std::size_t>(loudest - s.begin()), s.size() / 2) << e.path;
    }
    EXPECT_LT(SoundBank::Find(SoundBank::CLICK)->clip->Duration(), 0.1f);
}

TEST(SoundBank, LoopsRunIntoTheirStartWithoutAClickOrAGap) {
    int loops = 0;
    for (const SoundBank::Entry& e : SoundBank::Entries()) {
        if (!e.loop) continue;
        // Counted so that the total can be checked at the end; with no entry marked as a loop, the
        // checks in this body would otherwise pass without running.
        ++loops;
        const auto& s = e.clip->samples;
        // Stops here on a clip of half a second or less: the code below reads the last two
        // samples, needs steps to sort, and should have at least two quarter-second windows to
        // measure.
        ASSERT_GT(s.size(), RATE / 2) << e.path;
        const float seam = std::fabs(s.front() - s.back());
        EXPECT_LE(seam, NeighbourStep(s, 0.999)) << e.path;
        const float slopeBefore = s[s.size() - 1] - s[s.size() - 2];
        const float slopeAfter = s[0] - s[s.size() - 1];
        // slopeAfter is the step across the seam and slopeBefore the last step inside the clip.
        // Two steps of size d in opposite directions differ by 2d, hence the factor of two.
        EXPECT_LE(std::fabs(slopeAfter - slopeBefore), 2 * NeighbourStep(s, 0.999))
            << e.path << ": a kink at the seam";
        // Whole windows of 11025 samples only. A clip of 30000 samples is measured at 0 and 11025;
        // the 7950 left over are too few for a third window.
        for (std::size_t at = 0; at + RATE / 4 <= s.size(); at += RATE / 4) {
            // Measured window by window, because the RMS of the whole clip would hide a short
            // silence.
            EXPECT_GT(RmsOf(s, at, at + RATE / 4), 0.02f)
                << e.path << ": a gap at " << at / double(RATE) << " s";
        }
    }
    EXPECT_EQ(loops, 3 + SoundBank::GUN_SOUNDS + 1);
    // Lengths must match to the frame: a clip even slightly longer or shorter than its score's
    // loop would slip against the beat at each repeat.
    EXPECT_EQ(SoundBank::Find(SoundBank::MENU_MUSIC)->clip->Frames(), MusicScores::Hangar().LoopFrames());
    EXPECT_EQ(SoundBank::Find(SoundBank::BATTLE_MUSIC)->clip->Frames(),
              MusicScores::Interceptor().LoopFrames());
    EXPECT_EQ(SoundBank::Find(SoundBank::BATTLE_MUSIC_2)->clip->Frames(),
              MusicScores::Dreadnought().LoopFrames());
}

TEST(SoundBank, MusicTracksAndGunsAreEachTheirOwn) {
    const char* music[] = {SoundBank::MENU_MUSIC, SoundBank::BATTLE_MUSIC, SoundBank::BATTLE_MUSIC_2};
    // Each pair is compared once. The absolute value makes an inverted copy of a track count as
    // the same track.
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            EXPECT_LT(std::fabs(Correlation(Samples(music[i]), Samples(music[j]))), 0.3f)
                << music[i] << " " << music[j];
    EXPECT_NE(MusicScores::Interceptor().bpm, MusicScores::Dreadnought().bpm);
    for (int i = 0; i < SoundBank::GUN_SOUNDS; ++i)
        for (int j = i + 1; j < SoundBank::GUN_SOUNDS; ++j)
            EXPECT_LT(std::fabs(Correlation(Samples(SoundBank::CANON[i]), Samples(SoundBank::CANON[j]))),
                      0.5f)
                << SoundBank::CANON[i] << " " << SoundBank::CANON[j];
    for (int i = 0; i < SoundBank::LARGE_EXPLOSIONS; ++i)
        for (int j = i + 1; j < SoundBank::LARGE_EXPLOSIONS; ++j) {
            // Explosions only have to differ somewhere in their samples; unlike the music and the
            // guns, they may resemble each other. One count serves both sizes, so the two sets
            // must be equally large.
            EXPECT_NE(Samples(SoundBank::LARGE_EXPLOSION[i]), Samples(SoundBank::LARGE_EXPLOSION[j]));
            EXPECT_NE(Samples(SoundBank::SMALL_EXPLOSION[i]), Samples(SoundBank::SMALL_EXPLOSION[j]));
        }
}

TEST(SoundBank, SoundsAreTheSameOnEveryRun) {
    // Renders each sound anew under another name and compares it float for float with the bank's
    // copy. A generator that drew on unseeded randomness, or carried state over from an earlier
    // render, would fail.
    EXPECT_EQ(EffectSounds::LargeExplosion("again", 1)->samples, Samples(SoundBank::LARGE_EXPLOSION[1]));
    EXPECT_EQ(EffectSounds::GetItem("again")->samples, Samples(SoundBank::GET_ITEM));
    EXPECT_EQ(WeaponSounds::Canon("again", 5)->samples, Samples(SoundBank::CANON[5]));
    EXPECT_EQ(WeaponSounds::LazerNLine("again")->samples, Samples(SoundBank::LAZER_NLINE));
    EXPECT_EQ(MusicScores::Render("again", MusicScores::Dreadnought())->samples,
              Samples(SoundBank::BATTLE_MUSIC_2));
}

TEST(SoundBank, AtStartOnlyTheStartScreensClipsAreRegisteredAndTheRestOnceCollected) {
    // Both are emptied, the bank and the resource table, since clips registered by an earlier test
    // would make the lookups below succeed too soon.
    SoundBank::Reset();
    qv::Resources::Clear();
    // Before anything asks for the whole bank: the start screen's effects, made before the first frame.
    SoundBank::RegisterAll();
    for (const char* path : {SoundBank::CLICK, SoundBank::SWITCH_VIEW})
        EXPECT_NE(qv::LoadAudioClip(path), nullptr) << path;
    {
        // Captures the log while a lookup is meant to fail.
        qv::LogCapture quiet;
        // The music (and, on a busy machine, everything else) is still on the worker.
        EXPECT_EQ(qv::LoadAudioClip(SoundBank::PLAYER_EXPLOSION), nullptr);
    }
    // Asking for the bank collects the worker's clips; then every clip is registered.
    SoundBank::RegisterAll();
    // Entries() is evaluated once, before the first pass, so the calls inside the loop run with
    // the bank complete. Repeating RegisterAll() must leave the same clip object registered, not a
    // fresh copy.
    for (const SoundBank::Entry& e : SoundBank::Entries()) {
        SoundBank::RegisterAll();
        EXPECT_EQ(qv::LoadAudioClip(e.path), e.clip) << e.path;
    }
    qv::Resources::Clear();
}

TEST(SoundBank, TheMenuMusicArrivesFromTheWorkerAndFadesInWithoutAClick) {
    qv::test::TempFolder folder;
    qv::Paths::SetUserDataFolder(folder.Path());
    SoundSwitches::Close();
    // Manual pacing: samples leave the mixer only when the test pulls them, so it knows exactly
    // which one is the first of the music. Declared outside the world's block, the device outlives
    // the audio system attached to it.
    qv::NullAudioDevice device(qv::NullAudioDevice::Pacing::Manual);
    SoundBank::Reset();
    {
        qv::World world;
        world.System<qv::AudioSystem>().AttachDevice(&device);
        SoundManager* m = world.CreateObject("SoundManager")->AddComponent<SoundManager>();
        SoundBank::Equip(*m);
        // Read before the first step, because the swap to the real music sets the volume to zero
        // for a frame and this is the value it must return to.
        const float volume = m->menuBGM->Volume();
        world.Step(1.0f / 60.0f);  // music on by default: the manager starts it
        EXPECT_TRUE(m->menuBGM->IsPlaying());
        EXPECT_EQ(qv::test::PeakOf(device.Pull(512)), 0.0f) << "silence while the music is being made";

        // Waits for the worker (the whole bank), so the next frame finds the music there.
        const SoundBank::Entry* music = SoundBank::Find(SoundBank::MENU_MUSIC);
        ASSERT_NE(music, nullptr);
        ASSERT_NE(music->clip, nullptr);
        // The swap takes two frames: this one puts the real clip in at zero volume, the next
        // raises the volume. Nothing is pulled in between, so the pull below begins with the
        // raised voice.
        world.Step(1.0f / 60.0f);
        EXPECT_EQ(m->menuBGM->Clip(), music->clip);
        EXPECT_TRUE(m->menuBGM->IsPlaying());
        EXPECT_EQ(m->menuBGM->Volume(), 0.0f) << "started silent";
        world.Step(1.0f / 60.0f);
        EXPECT_EQ(m->menuBGM->Volume(), volume) << "then raised to its own volume";
        EXPECT_EQ(qv::LoadAudioClip(SoundBank::MENU_MUSIC), music->clip);

        // The mixer ramps the voice up from nothing: the first sample is
        // far below what the music's own first sample would give.
        const std::vector<float> heard = device.Pull(4096);
        ASSERT_FALSE(heard.empty());
        const float loud = qv::test::PeakOf(heard);
        EXPECT_GT(loud, 0.05f) << "the music plays";
        // The limit grows with the loudness heard: a peak of 0.5 allows 0.0051. The small constant
        // keeps it above zero for quiet music.
        EXPECT_LT(std::fabs(heard[0]), 0.01f * loud + 1e-4f) << "no step at its start";
        // Keeps the check above from passing by luck: had the music's own first sample been near
        // zero, a start without any ramp would look just as smooth.
        EXPECT_GT(std::fabs(music->clip->samples[0]) * volume, 10 * std::fabs(heard[0]))
            << "a start at full volume would have stepped";
    }
    SoundBank::Reset();
    SoundSwitches::Close();
    qv::Paths::ResetOverrides();
}

TEST(SoundBank, TheBattleTrackTheManagerStartsOnTheBattlesLoadPlaysItsOwnClip) {
    qv::test::TempFolder folder;
    qv::Paths::SetUserDataFolder(folder.Path());
    SoundSwitches::Close();
    qv::NullAudioDevice device;
    SoundBank::Reset();
    {
        // Opened before the world, so that it hears everything the equipping and the scene load
        // log; it is read at the end of the block.
        qv::LogCapture log;
        qv::World world;
        world.System<qv::AudioSystem>().AttachDevice(&device);
        world.Scenes().Register(GameConfig::SceneName::GAME, 1, [](qv::World&) {});
        // The manager hears the scene load before the bank's sources get their clips.
        SoundManager* m = world.CreateObject("SoundManager")->AddComponent<SoundManager>();
        // The manager must survive the scene load, since its sources are examined afterwards.
        world.DontDestroyOnLoad(&m->gameObject());
        SoundBank::Equip(*m);
        world.Step(1.0f / 60.0f);
        world.Scenes().LoadScene(GameConfig::SceneName::GAME);
        // Either battle track may be the one started. If neither plays, this falls to ingameBGM_1
        // and the ASSERT on the next line reports it.
        const SoundManager::Source& track = m->ingameBGM->IsPlaying() ? m->ingameBGM : m->ingameBGM_1;
        ASSERT_TRUE(track->IsPlaying()) << "music is on: one battle track plays";
        EXPECT_EQ(track->Clip(), SoundBank::Find(track == m->ingameBGM ? SoundBank::BATTLE_MUSIC
                                                                       : SoundBank::BATTLE_MUSIC_2)->clip);
        // Ten frames, a sixth of a second, give the voice time to rise from silence before the
        // peak is read.
        for (int i = 0; i < 10; ++i) world.Step(1.0f / 60.0f);
        EXPECT_GT(device.LastPeak(), 0.01f) << "heard";
        EXPECT_FALSE(log.HasErrors()) << "no Play without a clip";
    }
    SoundBank::Reset();
    SoundSwitches::Close();
    qv::Paths::ResetOverrides();
}

TEST(SoundBank, EquippedManagerHasOneSourcePerSoundAndPlaysTheMenuMusic) {
    qv::test::TempFolder folder;
    qv::Paths::SetUserDataFolder(folder.Path());
    SoundSwitches::Close();
    qv::NullAudioDevice device;  // paced by the frames: the mixer really plays
    SoundBank::Reset();
    {
        qv::World world;
        world.System<qv::AudioSystem>().AttachDevice(&device);
        // The battle scene: where the sounds made on the worker must be in place.
        world.Scenes().Register(GameConfig::SceneName::GAME, 2, [](qv::World&) {});
        SoundManager* m = world.CreateObject("SoundManager")->AddComponent<SoundManager>();
        world.DontDestroyOnLoad(&m->gameObject());
        SoundBank::Equip(*m);
        // Until then only the start screen's effects have their clips, and
        // the menu music a stand-in it can play until its own arrives.
        ASSERT_NE(m->menuBGM->Clip(), nullptr);
        EXPECT_EQ(PeakOf(m->menuBGM->Clip()->samples), 0.0f);
        EXPECT_NE(m->btnClick->Clip(), nullptr);
        EXPECT_EQ(m->ingameBGM->Clip(), m->menuBGM->Clip()) << "the same stand-in";
        EXPECT_EQ(m->playerCanons[0]->Clip(), m->menuBGM->Clip());
        world.Scenes().LoadScene(GameConfig::SceneName::GAME);
        EXPECT_EQ(m->ingameBGM->Clip(), SoundBank::Find(SoundBank::BATTLE_MUSIC)->clip);
        world.Scenes().LoadScene(GameConfig::SceneName::GAME);  // loading it again changes nothing

        const std::vector<SoundManager::Source> single = {
            m->menuBGM,        m->ingameBGM,        m->ingameBGM_1,       m->btnClick,
            m->swicthView,     m->playerElectric,   m->playerLazerTarger, m->playerLazerHit,
            m->playerLazer,    m->playerLazerLine,  m->playerLazerNLine,  m->playerHit,
            m->playeraGetItem, m->hommingExplosion, m->hommingFly,        m->playerExplosion};
        for (const SoundManager::Source& s : single) {
            ASSERT_TRUE(s);
            EXPECT_EQ(s->transform().Parent(), &m->transform()) << s->Name();
        }
        EXPECT_EQ(m->largeExpolosions.size(), 3u);
        EXPECT_EQ(m->smallExpolosions.size(), 3u);
        ASSERT_EQ(m->playerCanons.size(), 6u);
        std::set<const qv::AudioClip*> clips;
        for (const SoundManager::Source& s : single) clips.insert(s->Clip().get());
        for (const auto* array : {&m->largeExpolosions, &m->smallExpolosions, &m->playerCanons})
            for (const SoundManager::Source& s : *array) {
                ASSERT_TRUE(s);
                clips.insert(s->Clip().get());
            }
        EXPECT_EQ(clips.size(), SoundBank::Entries().size()) << "every sound its own clip";
        EXPECT_TRUE(m->menuBGM->Loop());
        EXPECT_TRUE(m->playerCanons[3]->Loop());
        EXPECT_TRUE(m->playerLazerNLine->Loop());
        EXPECT_FALSE(m->btnClick->Loop());

        for (int i = 0; i < 10; ++i) world.Step(1.0f / 60.0f);  // music on by default
        EXPECT_TRUE(m->menuBGM->IsPlaying());
        EXPECT_GT(device.LastPeak(), 0.01f);
    }
    SoundSwitches::Close();
    qv::Paths::ResetOverrides();
}
