/*
 * Builds two sound effects and a music loop from fixed recipes. An effect mixes tone and noise
 * layers into one buffer, which is then levelled, brought to its exact length and moved into a
 * clip. The music takes another path: text patterns become the notes of a score, which is rendered
 * as a seamless loop, then saturated and levelled. Randomness comes from constant seeds, so a
 * changed seed is a changed sound.
 */
#include "content/procedural/SoundFactory.h"

#include <string>

#include "content/procedural/Synth.h"
#include "engine/core/Random.h"

namespace qv::procedural {
namespace {
// The layers offset this seed, by 1 for the rumble and by 100 to 113 for the debris, so that they
// don't share one noise pattern.
constexpr std::uint64_t EXPLOSION_SEED = 0xB00Au;
constexpr std::uint64_t SHOT_SEED = 0x5407u;

// Eighth-note pulses between a root and its octave, the engine of the groove.
std::string BassBar(const std::string& low, const std::string& high) {
    // Sixteen tokens, one bar of 4 beats by 4 steps; a token more or less would shift the bars
    // after it. The closing space keeps the next bar's first note from running into the separator.
    return low + " . " + high + " . " + low + " " + low + " " + high + " . " + low + " . " + high + " . " + low + " " +
           low + " " + high + " . | ";
}

// A chord held for a whole bar.
std::string PadBar(const std::string& chord) { return chord + " - - - - - - - - - - - - - - - | "; }
}  // namespace

std::shared_ptr<AudioClip> SoundFactory::Explosion() {
    std::vector<float> s;
    // A bright crack that darkens as it dies away...
    NoiseBurst blast;
    // With no hold, the release starts as soon as the 2 ms attack is done. The blast ends after
    // 1.352 s, just inside the clip's 1.4 s.
    blast.gate = 0;
    blast.envelope = {0.002f, 0, 1, 1.35f, 2.6f};
    // The cutoff falls by equal ratios, so halfway through it is near 1120 Hz, not at the
    // arithmetic middle of 3590.
    blast.lowPassStartHz = 7000;
    blast.lowPassEndHz = 180;
    blast.volume = 2.6f;
    blast.seed = EXPLOSION_SEED;
    AddNoise(s, 0, blast);
    // ...over a long low rumble...
    NoiseBurst rumble;
    rumble.gate = 0.05f;
    rumble.envelope = {0.01f, 0, 1, 1.3f, 1.6f};
    rumble.lowPassStartHz = 400;
    rumble.lowPassEndHz = 60;
    rumble.volume = 2.4f;
    rumble.seed = EXPLOSION_SEED + 1;
    AddNoise(s, 0, rumble);
    // ...a thump you feel...
    Tone thump;
    thump.startHz = 120;
    thump.endHz = 38;
    thump.gate = 0;
    thump.envelope = {0.001f, 0, 1, 0.55f, 2.0f};
    thump.volume = 0.7f;
    AddTone(s, 0, thump);
    // ...and debris crackling as it falls.
    RandomStream random(EXPLOSION_SEED);
    // Fourteen clicks of about 20 ms, scattered by the seeded stream. The last can start at 0.7 s,
    // well before the clip's end.
    for (int i = 0; i < 14; ++i) {
        NoiseBurst crackle;
        crackle.gate = 0;
        crackle.envelope = {0.0005f, 0, 1, 0.02f, 2.0f};
        crackle.highPassHz = 2000;
        const float at = random.Range(0.05f, 0.7f);
        // Later pieces are quieter: about 0.33 at 0.05 s, down to 0.105 at 0.7 s.
        crackle.volume = 0.35f * (1.0f - at);
        crackle.seed = EXPLOSION_SEED + 100 + static_cast<std::uint64_t>(i);
        AddNoise(s, at, crackle);
    }
    // The layers add up to far more than 1, and this squeezes them to at most about 1.1 before the
    // peak is set. Levelling first would change how hard the curve bites.
    Saturate(s, 1.5f);
    Normalize(s, 0.9f);
    FitLength(s, EXPLOSION_SECONDS, 0.05f);
    return MakeClip("Sound/Explosion", std::move(s));
}

std::shared_ptr<AudioClip> SoundFactory::Shot() {
    std::vector<float> s;
    // Shared by both pitched layers so they die together, at 0.151 s. The final fade starts at
    // 0.155 s, when they are already silent.
    const Envelope zap{0.001f, 0, 1, 0.15f, 1.8f};
    Tone laser;
    laser.wave = Wave::Square;
    laser.duty = 0.3f;
    laser.startHz = 1500;
    laser.endHz = 320;
    laser.gate = 0;
    laser.envelope = zap;
    laser.volume = 0.7f;
    AddTone(s, 0, laser);
    // Copies the gate and envelope; the copied duty has no effect on a triangle. It sweeps about
    // an octave below the laser to give it weight.
    Tone body = laser;
    body.wave = Wave::Triangle;
    body.startHz = 760;
    body.endHz = 180;
    body.volume = 0.5f;
    AddTone(s, 0, body);
    NoiseBurst click;
    click.gate = 0;
    click.envelope = {0.0005f, 0, 1, 0.02f, 2.0f};
    click.highPassHz = 3000;
    click.volume = 0.35f;
    click.seed = SHOT_SEED;
    AddNoise(s, 0, click);
    Normalize(s, 0.7f);
    FitLength(s, SHOT_SECONDS, 0.005f);
    return MakeClip("Sound/Shot", std::move(s));
}

// A step lasts 60 / 140 / 4, about 0.107 s, and eight bars make 128 steps, about 13.7 s. The
// patterns below each fill all 128, so a change to the bar count means changing them too.
Sequence SoundFactory::BattleScore() {
    Sequence score;
    score.bpm = 140;
    score.bars = 8;

    Track bass;
    bass.name = "bass";
    bass.instrument.tone.wave = Wave::Saw;
    bass.instrument.tone.envelope = {0.003f, 0.08f, 0.6f, 0.05f, 1.5f};
    bass.instrument.detuneCents = 8;
    bass.instrument.gateShare = 0.7f;
    // One root per bar, matching the chords of the pad. The closing E leads back to the A of the
    // first bar when the loop restarts.
    bass.notes = ParseNotes(BassBar("A1", "A2") + BassBar("F1", "F2") + BassBar("C2", "C3") + BassBar("G1", "G2") +
                            BassBar("A1", "A2") + BassBar("F1", "F2") + BassBar("G1", "G2") + BassBar("E1", "E2"));
    bass.volume = 0.55f;
    bass.lowPassHz = 900;
    score.tracks.push_back(bass);

    Track pad;
    pad.name = "pad";
    pad.instrument.tone.wave = Wave::Triangle;
    pad.instrument.tone.envelope = {0.25f, 0.3f, 0.8f, 0.6f, 1.0f};
    pad.instrument.detuneCents = 6;
    // A chord is held for 15.2 of its 16 steps and then released over 0.6 s, so it rings about
    // half a second into the next bar and the chords blend.
    pad.instrument.gateShare = 0.95f;
    pad.notes = ParseNotes(PadBar("A3+C4+E4") + PadBar("F3+A3+C4") + PadBar("G3+C4+E4") + PadBar("G3+B3+D4") +
                           PadBar("A3+C4+E4") + PadBar("F3+A3+C4") + PadBar("G3+B3+D4") + PadBar("G#3+B3+E4"));
    pad.volume = 0.16f;
    pad.lowPassHz = 2500;
    score.tracks.push_back(pad);

    Track lead;
    lead.name = "lead";
    lead.instrument.tone.wave = Wave::Square;
    lead.instrument.tone.duty = 0.25f;
    lead.instrument.tone.envelope = {0.005f, 0.12f, 0.55f, 0.12f, 1.5f};
    lead.instrument.tone.vibratoHz = 5.5f;
    lead.instrument.tone.vibratoSemitones = 0.08f;
    lead.notes = ParseNotes(
        "A4 - - C5 - - E5 - D5 - C5 - B4 - C5 - | A4 - - F4 - - A4 - C5 - - - . . . . | "
        "G4 - - C5 - - E5 - G5 - E5 - D5 - C5 - | B4 - - D5 - - G5 - - - F5 - E5 - D5 - | "
        "E5 - - A5 - - G5 - E5 - - - C5 - D5 - | C5 - - A4 - - C5 - F5 - - - E5 - C5 - | "
        "D5 - - B4 - - D5 - G5 - - - F5 - D5 - | E5 - G#5 - B5 - - - G#5 - - - E5 - - - |");
    lead.volume = 0.24f;
    lead.lowPassHz = 5000;
    // Three sixteenths, about 0.32 s, so the repeats fall between the beats.
    lead.echoSteps = 3;
    lead.echoFeedback = 0.4f;
    lead.echoMix = 0.3f;
    score.tracks.push_back(lead);

    // Adds a finished track to the score it captures by reference.
    auto drums = [&](const char* name, Drum drum, const std::string& pattern, float volume) {
        Track t;
        t.name = name;
        t.instrument.isDrum = true;
        t.instrument.drum = drum;
        t.notes = ParseHits(pattern);
        t.volume = volume;
        score.tracks.push_back(t);
    };
    std::string kicks, snares, hats;
    // One 16-character pattern per bar. The snare plays a fill in the last bar to lead into the
    // repeat, and the hats gain soft hits from the fifth bar on.
    for (int bar = 0; bar < score.bars; ++bar) {
        kicks += "x...x...x...x..x|";
        snares += bar == score.bars - 1 ? "....x.....x.x.xx|" : "....x.......x...|";
        hats += bar < 4 ? "..x...x...x...x.|" : ".ox.o.x..ox.o.x.|";
    }
    drums("kick", Drum::Kick, kicks, 0.7f);
    drums("snare", Drum::Snare, snares, 0.45f);
    drums("hat", Drum::Hat, hats, 0.3f);
    return score;
}

std::shared_ptr<AudioClip> SoundFactory::MusicLoop() {
    Sequence score = BattleScore();
    // The loop isn't passed through FitLength as the effects are: its fade to zero would break the
    // seam.
    std::vector<float> samples = RenderLoop(score);
    Saturate(samples, 1.2f);  // glues the parts together; memoryless, so the loop stays seamless
    Normalize(samples, 0.85f);
    return MakeClip("Music/Battle", std::move(samples));
}

}  // namespace qv::procedural
