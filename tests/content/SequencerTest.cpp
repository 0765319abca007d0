// The step sequencer: reading patterns, and rendering loops that join up.
#include <gtest/gtest.h>

#include <cmath>

#include "content/procedural/Sequencer.h"
#include "engine/core/Log.h"
#include "tests/content/SoundProbes.h"

using namespace qv;
using namespace qv::procedural;
using qv::test::PeakOf;
using qv::test::RmsOf;

TEST(SequencerTest, NoteNamesBecomeMidiNumbers) {
    struct Case {
        const char* name;
        float midi;
    };
    // Octave 4 starts at 60, so C#3 is 48 + 1 = 49 and Bb2 is 47 - 1 = 46. C-1 is a real note at
    // 0, which is why failure is -1 and not 0. The last four fail for an unknown letter, a missing
    // octave (twice) and trailing text.
    const Case cases[] = {{"A4", 69}, {"C4", 60}, {"C#3", 49}, {"Bb2", 46}, {"G#5", 80},
                          {"C-1", 0}, {"H2", -1}, {"A", -1},  {"C#", -1},  {"E4x", -1}};
    for (const Case& c : cases) EXPECT_EQ(NoteNumber(c.name), c.midi) << c.name;
}

TEST(SequencerTest, PatternsPlaceNotesAndHolds) {
    // The second argument is the step of the first token. Bar lines take no step, so the chord
    // after four tokens lands on 16 + 4 = 20 and the last E4 on 23.
    const std::vector<Note> notes = ParseNotes("A4 - - . | C4+E4 - . E4", 16);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].step, 16);
    EXPECT_EQ(notes[0].midi, 69);
    EXPECT_EQ(notes[0].lengthSteps, 3);
    EXPECT_EQ(notes[1].step, 20);
    EXPECT_EQ(notes[2].step, 20);
    EXPECT_EQ(notes[1].lengthSteps, 2);
    EXPECT_EQ(notes[2].lengthSteps, 2) << "a hold extends the whole chord";
    EXPECT_EQ(notes[3].step, 23);
    EXPECT_EQ(notes[3].lengthSteps, 1);

    // Every character but the space and the bar line takes a step, so the last x is on step 6.
    const std::vector<Note> hits = ParseHits("x.o. |..x.");
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].step, 0);
    EXPECT_EQ(hits[1].step, 2);
    EXPECT_LT(hits[1].velocity, hits[0].velocity);
    EXPECT_EQ(hits[2].step, 6);
}

TEST(SequencerTest, UnreadableTokensAreLoggedAndSkipped) {
    LogCapture log;
    EXPECT_EQ(ParseNotes("A4 Q7 C5").size(), 2u);
    EXPECT_EQ(ParseHits("x?x").size(), 2u);
    // One message from each call: Q7 from the notes, the question mark from the hits.
    EXPECT_EQ(log.Count("[Sequencer]"), 2);
}

TEST(SequencerTest, ALoopIsExactlyItsBarsLong) {
    Sequence s;
    s.bpm = 120;
    s.bars = 2;
    // Sixteen steps a bar. At 120 bpm a beat is 0.5 s and a step 0.125 s, so 32 steps last 4 s.
    EXPECT_EQ(s.Steps(), 32);
    EXPECT_FLOAT_EQ(s.Seconds(), 4.0f);
    EXPECT_EQ(RenderLoop(s).size(), static_cast<std::size_t>(4 * SAMPLE_RATE));
}

TEST(SequencerTest, WhatRingsPastTheEndComesRoundToTheStart) {
    // One long note on the last step: its release and echo run past the end.
    Sequence s;
    s.bpm = 120;
    s.bars = 1;
    Track t;
    t.instrument.tone.wave = Wave::Triangle;
    t.instrument.tone.envelope = {0.01f, 0, 1, 0.3f, 1};
    // The note starts at 1.875 s of a 2 s loop, so its 0.3 s release must wrap round.
    t.notes = ParseNotes(". . . . . . . . . . . . . . . A3");
    t.lowPassHz = 3000;
    t.echoSteps = 1;
    t.echoFeedback = 0.3f;
    t.echoMix = 0.5f;
    s.tracks.push_back(t);
    const std::vector<float> loop = RenderLoop(s);
    const std::size_t step = static_cast<std::size_t>(s.StepSeconds() * SAMPLE_RATE);
    EXPECT_GT(RmsOf(loop, 0, step), 0.05f) << "the tail sounds at the start";
    // Stops before step 15, where the note itself begins.
    EXPECT_LT(RmsOf(loop, 8 * step, 14 * step), 0.001f) << "and has died away in the middle";
    // Across the seam the wave moves no more than between its neighbours there.
    const float seam = std::fabs(loop.back() - loop.front());
    float nearby = 0;
    for (std::size_t i = 1; i < 100; ++i) nearby = std::max(nearby, std::fabs(loop[i] - loop[i - 1]));
    // A silent start would let the seam check pass without proving anything.
    EXPECT_GT(nearby, 0.0f);
    EXPECT_LE(seam, 1.2f * nearby);
}
