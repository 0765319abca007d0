/*
 * Writes three eight-bar pieces as text patterns and turns a finished score into a looping clip.
 * Pitched and Drums set up the tracks, ParseNotes and ParseHits read their text, and Render mixes
 * the score, saturates it and sets its peak. A bar is sixteen steps and each track's text covers
 * all eight bars, so changing `bars` means changing the written-out patterns too. Tracks are
 * copied into the score, so each must be complete before its push_back.
 */
#include "content/sounds/MusicScores.h"

#include <string>
#include <vector>

#include "content/procedural/Synth.h"

namespace quelvar::content {
namespace p = qv::procedural;
namespace {
// Applied to whatever score Render is given, so the pieces match in peak however many tracks they
// mix.
constexpr float MUSIC_PEAK = 0.8f;

// Sixteen steps that repeat `notes` in order (a rest where a note is ".").
std::string Cycle(const std::vector<std::string>& notes) {
    std::string bar;
    // Needs at least one entry, since the step is taken modulo the size. A list that does not
    // divide sixteen is cut off at the bar line, and the next bar starts afresh.
    for (int step = 0; step < 16; ++step) bar += notes[static_cast<std::size_t>(step) % notes.size()] + " ";
    return bar + "| ";
}

// A chord held for the whole bar.
std::string Held(const std::string& chord) {
    return chord + " - - - - - - - - - - - - - - - | ";
}

std::string Repeat(const std::string& pattern, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += pattern;
    return out;
}

// Leaves `notes` for the caller to fill before adding the track, unlike Drums, which parses its
// pattern itself.
p::Track Pitched(std::string name, p::Wave wave, p::Envelope envelope, float volume, float lowPassHz) {
    p::Track track;
    track.name = std::move(name);
    track.instrument.tone.wave = wave;
    track.instrument.tone.envelope = envelope;
    track.volume = volume;
    track.lowPassHz = lowPassHz;
    return track;
}

p::Track Drums(std::string name, p::Drum drum, const std::string& pattern, float volume) {
    p::Track track;
    track.name = std::move(name);
    track.instrument.isDrum = true;
    track.instrument.drum = drum;
    track.notes = p::ParseHits(pattern);
    track.volume = volume;
    return track;
}
}  // namespace

p::Sequence MusicScores::Hangar() {
    p::Sequence score;
    score.bpm = 96;
    score.bars = 8;

    // Fmaj7 - Am7 - Bbmaj7 - C, twice; eighth-note arpeggios ringing into an echo.
    const std::vector<std::vector<std::string>> arps = {
        {"F3", "-", "A3", "-", "C4", "-", "E4", "-", "A4", "-", "E4", "-", "C4", "-", "A3", "-"},
        {"A3", "-", "C4", "-", "E4", "-", "G4", "-", "C5", "-", "G4", "-", "E4", "-", "C4", "-"},
        {"Bb3", "-", "D4", "-", "F4", "-", "A4", "-", "D5", "-", "A4", "-", "F4", "-", "D4", "-"},
        {"C4", "-", "E4", "-", "G4", "-", "Bb4", "-", "C5", "-", "G4", "-", "E4", "-", "D4", "-"},
    };
    // Each row already has sixteen entries, so Cycle writes it out once: eight notes of two steps
    // each. Four rows played twice make the eight bars.
    std::string arpBars;
    for (int half = 0; half < 2; ++half)
        for (const auto& bar : arps) arpBars += Cycle(bar);
    p::Track arp = Pitched("arp", p::Wave::Triangle, {0.004f, 0.25f, 0.25f, 0.3f, 1.8f}, 0.3f, 4200);
    arp.instrument.gateShare = 0.6f;
    arp.notes = p::ParseNotes(arpBars);
    arp.echoSteps = 3;
    arp.echoFeedback = 0.35f;
    arp.echoMix = 0.35f;
    score.tracks.push_back(arp);

    p::Track pad = Pitched("pad", p::Wave::Saw, {0.6f, 0.4f, 0.8f, 0.9f, 1.0f}, 0.08f, 1400);
    pad.instrument.detuneCents = 9;
    pad.instrument.gateShare = 0.98f;
    // Neighbouring chords share notes (A3 and C4 stay from the first to the second), so the pad
    // moves little. The Bb in the last chord makes it C7, which leads back to the F the loop
    // restarts on.
    pad.notes = p::ParseNotes(
        Repeat(Held("F3+A3+C4+E4") + Held("E3+A3+C4+G4") + Held("F3+Bb3+D4+A4") + Held("E3+G3+C4+Bb4"), 2));
    score.tracks.push_back(pad);

    p::Track bass = Pitched("bass", p::Wave::Sine, {0.01f, 0.2f, 0.6f, 0.2f, 1.5f}, 0.45f, 0);
    // Each bar has the root on steps 0 and 8 and the chord's fifth on step 12; the fourth bar adds
    // E2 on step 14, a semitone below the F2 that follows.
    bass.notes =
        p::ParseNotes(Repeat("F2 - - - - - - - F2 - - - C2 - - - | A1 - - - - - - - A1 - - - E2 - - - | "
                             "Bb1 - - - - - - - Bb1 - - - F2 - - - | C2 - - - - - - - C2 - - - G2 - E2 - | ",
                             2));
    score.tracks.push_back(bass);

    p::Track tune = Pitched("tune", p::Wave::Square, {0.01f, 0.15f, 0.5f, 0.25f, 1.4f}, 0.14f, 3500);
    tune.instrument.tone.duty = 0.35f;
    tune.instrument.tone.vibratoHz = 5;
    tune.instrument.tone.vibratoSemitones = 0.1f;
    // Four bars of rest come first, so the tune enters only on the second pass of the chords.
    tune.notes = p::ParseNotes(Repeat(". . . . . . . . . . . . . . . . | ", 4) +
                               "C5 - - - A4 - - - G4 - A4 - C5 - - - | E5 - - - - - D5 - C5 - - - A4 - - - | "
                               "D5 - - - C5 - - - Bb4 - A4 - G4 - - - | G4 - - - - - - - - - - - . . . . | ");
    tune.echoSteps = 6;
    tune.echoFeedback = 0.3f;
    tune.echoMix = 0.25f;
    score.tracks.push_back(tune);

    score.tracks.push_back(Drums("kick", p::Drum::Kick, Repeat("x.......x.......|", 8), 0.5f));
    score.tracks.push_back(Drums("hat", p::Drum::Hat, Repeat("..o...o...o...o.|", 8), 0.18f));
    // The only hits, on steps 12 and 14 of the last bar, lead into the repeat.
    score.tracks.push_back(
        Drums("snare", p::Drum::Snare, Repeat("................|", 7) + "............o.o.|", 0.2f));
    return score;
}

p::Sequence MusicScores::Interceptor() {
    p::Sequence score;
    score.bpm = 150;
    score.bars = 8;

    // Em - C - D - B, a galloping sixteenth bass between root and octave.
    auto gallop = [](const std::string& low, const std::string& high) {
        // The high notes fall on steps 2, 5 and 7, which groups the eight as 3 + 3 + 2; Cycle
        // plays the figure twice a bar.
        return Cycle({low, low, high, low, low, high, low, high});
    };
    p::Track bass = Pitched("bass", p::Wave::Saw, {0.002f, 0.07f, 0.5f, 0.04f, 1.5f}, 0.5f, 1100);
    bass.instrument.detuneCents = 7;
    bass.instrument.gateShare = 0.6f;
    bass.notes = p::ParseNotes(
        Repeat(gallop("E2", "E3") + gallop("C2", "C3") + gallop("D2", "D3") + gallop("B1", "B2"), 2));
    score.tracks.push_back(bass);

    p::Track pad = Pitched("pad", p::Wave::Triangle, {0.2f, 0.3f, 0.8f, 0.5f, 1.0f}, 0.14f, 2600);
    pad.instrument.detuneCents = 6;
    pad.instrument.gateShare = 0.95f;
    // The last chord is B major with D# at the bottom, a semitone below the E that opens the loop.
    pad.notes = p::ParseNotes(
        Repeat(Held("E3+G3+B3") + Held("E3+G3+C4") + Held("D3+F#3+A3") + Held("D#3+F#3+B3"), 2));
    score.tracks.push_back(pad);

    p::Track lead = Pitched("lead", p::Wave::Square, {0.004f, 0.1f, 0.55f, 0.1f, 1.5f}, 0.22f, 5200);
    lead.instrument.tone.duty = 0.25f;
    lead.instrument.tone.vibratoHz = 6;
    lead.instrument.tone.vibratoSemitones = 0.08f;
    // Written out in full over a four-bar progression that plays twice. The second half answers
    // higher, reaching D6 where the first goes no further than A5.
    lead.notes = p::ParseNotes(
        "E5 - - B4 - - E5 - G5 - F#5 - E5 - D5 - | E5 - - - C5 - - - G4 - C5 - E5 - G5 - | "
        "F#5 - - D5 - - A4 - D5 - F#5 - A5 - G5 F#5 | D#5 - - - B4 - - - F#5 - - - D#5 - - - | "
        "G5 - - E5 - - B5 - A5 - G5 - F#5 - E5 - | G5 - - E5 - - C5 - E5 - G5 - C6 - B5 - | "
        "A5 - - F#5 - - D5 - F#5 - A5 - D6 - C6 - | B5 - - - A5 - G5 - F#5 - - - D#5 - - - | ");
    lead.echoSteps = 3;
    lead.echoFeedback = 0.35f;
    lead.echoMix = 0.25f;
    score.tracks.push_back(lead);

    std::string kicks, snares, hats;
    for (int bar = 0; bar < score.bars; ++bar) {
        // Bars count from 0: odd ones add a kick on step 14, and the last extends the snare's
        // usual steps 4 and 12 into a fill.
        kicks += bar % 2 == 0 ? "x...x...x...x...|" : "x...x...x...x.x.|";
        snares += bar == score.bars - 1 ? "....x.....x.xxxx|" : "....x.......x...|";
        hats += "xoxoxoxoxoxoxoxo|";
    }
    score.tracks.push_back(Drums("kick", p::Drum::Kick, kicks, 0.85f));
    score.tracks.push_back(Drums("snare", p::Drum::Snare, snares, 0.45f));
    score.tracks.push_back(Drums("hat", p::Drum::Hat, hats, 0.2f));
    score.tracks.push_back(Drums("crash", p::Drum::OpenHat,
                                 "x...............|" + Repeat("................|", 3) + "x...............|" +
                                     Repeat("................|", 3),
                                 0.3f));
    return score;
}

p::Sequence MusicScores::Dreadnought() {
    p::Sequence score;
    score.bpm = 128;
    score.bars = 8;

    // Dm - Bb - Gm - A: a pumping saw arpeggio, a heavy half-time bass.
    const std::vector<std::vector<std::string>> arps = {
        {"D4", "F4", "A4", "D5", "A4", "F4"},
        {"Bb3", "D4", "F4", "Bb4", "F4", "D4"},
        {"G3", "Bb3", "D4", "G4", "D4", "Bb3"},
        {"A3", "C#4", "E4", "A4", "E4", "C#4"},
    };
    // These rows have six notes, so the top one lands on steps 3, 9 and 15, across the beat, until
    // the next bar restarts on its own root.
    std::string arpBars;
    for (int half = 0; half < 2; ++half)
        for (const auto& bar : arps) arpBars += Cycle(bar);
    p::Track arp = Pitched("arp", p::Wave::Saw, {0.002f, 0.09f, 0.2f, 0.06f, 1.8f}, 0.16f, 2400);
    arp.instrument.gateShare = 0.5f;
    arp.notes = p::ParseNotes(arpBars);
    arp.echoSteps = 3;
    arp.echoFeedback = 0.3f;
    arp.echoMix = 0.3f;
    score.tracks.push_back(arp);

    p::Track bass = Pitched("bass", p::Wave::Square, {0.003f, 0.12f, 0.7f, 0.08f, 1.5f}, 0.42f, 700);
    bass.instrument.tone.duty = 0.45f;
    bass.instrument.detuneCents = 10;
    bass.notes = p::ParseNotes(
        Repeat("D2 - - D2 - - D3 - D2 - - D2 - - C3 - | Bb1 - - Bb1 - - Bb2 - Bb1 - - Bb1 - - A2 - | "
               "G1 - - G1 - - G2 - G1 - - G1 - - F2 - | A1 - - A1 - - A2 - A1 - - A1 - - G#2 - | ",
               2));
    score.tracks.push_back(bass);

    p::Track lead = Pitched("lead", p::Wave::Saw, {0.05f, 0.2f, 0.7f, 0.3f, 1.2f}, 0.13f, 3000);
    lead.instrument.detuneCents = 12;
    lead.instrument.gateShare = 0.9f;
    lead.instrument.tone.vibratoHz = 5;
    lead.instrument.tone.vibratoSemitones = 0.12f;
    // The final C#5 rises a semitone to the D5 that opens the loop.
    lead.notes = p::ParseNotes(
        "D5 - - - - - - - E5 - - - F5 - - - | F5 - - - - - - - D5 - - - Bb4 - - - | "
        "G4 - - - - - - - A4 - - - Bb4 - - - | A4 - - - - - - - C#5 - - - E5 - - - | "
        "A5 - - - - - - - G5 - - - F5 - - - | F5 - - - - - - - G5 - - - D5 - - - | "
        "Bb5 - - - - - - - A5 - - - G5 - - - | A5 - - - - - - - - - - - E5 - C#5 - | ");
    lead.echoSteps = 6;
    lead.echoFeedback = 0.35f;
    lead.echoMix = 0.3f;
    score.tracks.push_back(lead);

    std::string kicks, snares, hats;
    for (int bar = 0; bar < score.bars; ++bar) {
        // Bars 3 and 7 close a pass of the chords with an extra kick on step 12. The single snare
        // on step 8 gives the half-time feel, with a fill after it in the last bar. From bar 4 the
        // hats gain hits on steps 3 and 11, so the second pass is busier.
        kicks += bar % 4 == 3 ? "x.....x...x.x...|" : "x.....x...x.....|";
        snares += bar == score.bars - 1 ? "........x...x.xx|" : "........x.......|";
        hats += bar < 4 ? "x.x.x.x.x.x.x.x.|" : "x.xox.x.x.xox.x.|";
    }
    score.tracks.push_back(Drums("kick", p::Drum::Kick, kicks, 0.95f));
    score.tracks.push_back(Drums("snare", p::Drum::Snare, snares, 0.55f));
    score.tracks.push_back(Drums("hat", p::Drum::Hat, hats, 0.22f));
    return score;
}

// Gives null when RenderLoop returns no samples; CachedClip passes a null on without storing it.
std::shared_ptr<qv::AudioClip> MusicScores::Render(std::string name, const p::Sequence& score) {
    std::vector<float> samples = p::RenderLoop(score);
    if (samples.empty()) return nullptr;  // stopped
    p::Saturate(samples, 1.15f);  // memoryless, so the seam stays seamless
    // Comes after the saturation, which alters the peak. FitLength is not used here, because its
    // end fade would leave a dip at the seam.
    p::Normalize(samples, MUSIC_PEAK);
    return p::MakeClip(std::move(name), std::move(samples));
}

}  // namespace quelvar::content
