/*
 * Parses text patterns into notes on a step grid and renders them as a loop whose end runs on into
 * its start. Each track is synthesised note by note, folded to one lap, then filtered and echoed;
 * RenderLoop mixes the tracks and removes the offset, and RenderLoopClip scales the result and
 * makes the clip. Folding has to come first, because the loop filters and the echo treat the
 * buffer as exactly one lap. A raised stop flag ends the work with an empty result.
 */
#include "content/procedural/Sequencer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace qv::procedural {
namespace {
constexpr float DC_CUTOFF_HZ = 20.0f;

// The tokens are views into `text`, so they last only as long as it does.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

// Adds one hit at `at` seconds. Kick and snare layer a tone with noise, hats are noise alone, and
// velocity scales every layer. The seed goes to the noise parts only.
void AddDrum(std::vector<float>& out, float at, Drum drum, float velocity, std::uint64_t seed) {
    switch (drum) {
        case Drum::Kick: {
            Tone body;
            body.startHz = 160;
            body.endHz = 42;
            body.gate = 0;
            body.envelope = {0.001f, 0, 1, 0.32f, 2.2f};
            body.volume = velocity;
            AddTone(out, at, body);
            NoiseBurst click;
            click.gate = 0;
            click.envelope = {0.0005f, 0, 1, 0.008f, 1.5f};
            click.highPassHz = 2000;
            click.volume = 0.3f * velocity;
            click.seed = seed;
            AddNoise(out, at, click);
            break;
        }
        case Drum::Snare: {
            NoiseBurst rattle;
            rattle.gate = 0;
            rattle.envelope = {0.001f, 0, 1, 0.18f, 2.0f};
            // Equal start and end values hold the cutoff still.
            rattle.lowPassStartHz = rattle.lowPassEndHz = 7000;
            rattle.highPassHz = 900;
            rattle.volume = 0.8f * velocity;
            rattle.seed = seed;
            AddNoise(out, at, rattle);
            Tone body;
            body.wave = Wave::Triangle;
            body.startHz = 220;
            body.endHz = 160;
            body.gate = 0;
            body.envelope = {0.001f, 0, 1, 0.09f, 2.0f};
            body.volume = 0.5f * velocity;
            AddTone(out, at, body);
            break;
        }
        case Drum::Hat:
        case Drum::OpenHat: {
            NoiseBurst hat;
            hat.gate = 0;
            // The two hats differ only in this envelope value, 0.045 against 0.2.
            hat.envelope = {0.0005f, 0, 1, drum == Drum::Hat ? 0.045f : 0.2f, 2.5f};
            hat.highPassHz = 7000;
            hat.volume = 0.5f * velocity;
            hat.seed = seed;
            AddNoise(out, at, hat);
            break;
        }
    }
}

// Folds everything past `frames` back onto the start, as the loop will play it.
void Fold(std::vector<float>& samples, std::size_t frames) {
    if (samples.size() < frames) samples.resize(frames, 0.0f);
    // Each lap past the first is added onto it: with 4 frames and 10 samples, sample 9 lands on 1.
    // `frames` must not be 0, or `lap` would never advance; RenderLoop passes at least 1.
    for (std::size_t lap = frames; lap < samples.size(); lap += frames) {
        const std::size_t n = std::min(frames, samples.size() - lap);
        for (std::size_t i = 0; i < n; ++i) samples[i] += samples[lap + i];
    }
    samples.resize(frames);
}

// How far back from a loop's end a one-pole filter must start to reach the
// loop's steady state: where `memory` (the share of its state a sample keeps)
// has shrunk what it started from below a millionth. The whole loop when it
// is shorter (the filter then settles over the loop itself).
std::size_t SettleStart(std::size_t size, float memory) {
    constexpr double FORGOTTEN = 1e-6;
    // A filter that keeps nothing of its state needs just the last sample.
    if (memory <= 0) return size == 0 ? 0 : size - 1;
    // Solves memory^n = FORGOTTEN for n. A memory of 0.5 needs 20 samples, so a loop of 100 starts
    // at 80. The comparison is made in double, before the cast, so a huge count never reaches the
    // integer type.
    const double needed = std::ceil(std::log(FORGOTTEN) / std::log(static_cast<double>(memory)));
    return needed >= static_cast<double>(size) ? 0 : size - static_cast<std::size_t>(needed);
}

// A low-pass over a loop: a pass over the loop's last samples settles the
// filter into the state it has when the loop comes round, then the pass that
// writes starts from that state.
void LowPassLoop(std::vector<float>& loop, float cutoffHz) {
    // `a` is the share of the gap to the input closed per sample, so 1 - a is the memory given to
    // SettleStart. The clamp keeps the cutoff between 1 Hz and 45% of the sample rate.
    const float a = 1.0f - std::exp(-2 * math::PI * std::clamp(cutoffHz, 1.0f, SAMPLE_RATE * 0.45f) / SAMPLE_RATE);
    float y = 0;
    // This pass changes only y; the samples must stay as they are for the pass that writes.
    for (std::size_t i = SettleStart(loop.size(), 1 - a); i < loop.size(); ++i) y += a * (loop[i] - y);
    for (float& s : loop) s = y += a * (s - y);
}

// A high-pass over a loop, started in its steady state like LowPassLoop;
// takes off the offset that low drums leave behind.
void HighPassLoop(std::vector<float>& loop, float cutoffHz) {
    const float a = 1.0f / (1.0f + 2 * math::PI * cutoffHz / SAMPLE_RATE);
    const std::size_t from = SettleStart(loop.size(), a);
    // The filter works on differences, so it needs the sample before its start. At index 0 that is
    // the loop's last one, as when the loop comes round.
    float y = 0, previous = loop.empty() ? 0.0f : loop[from == 0 ? loop.size() - 1 : from - 1];
    for (std::size_t i = from; i < loop.size(); ++i) {
        y = a * (y + loop[i] - previous);
        previous = loop[i];
    }
    // `previous` now holds the loop's last sample, the one heard before the first. `in` saves each
    // input before it is overwritten, since the next difference needs the unfiltered value.
    for (float& s : loop) {
        const float in = s;
        s = y = a * (y + in - previous);
        previous = in;
    }
}

// Echo repeats that run off the end come round to the start.
void EchoLoop(std::vector<float>& loop, std::size_t delay, float feedback, float mix) {
    // A delay of a whole loop or more adds no echo at all.
    if (delay == 0 || delay >= loop.size() || mix <= 0) return;
    // Every repeat is taken from this copy; reading `loop` itself would echo the echoes already
    // added.
    const std::vector<float> dry = loop;
    const std::size_t size = loop.size();
    float gain = mix;
    // With mix and feedback both 0.5 the gains run 0.5, 0.25 and so on to about 0.016, six
    // repeats, before falling under 0.01. The limit of 8 ends the loop when feedback is 1 or more.
    for (int repeat = 1; repeat <= 8 && gain > 0.01f; ++repeat) {
        // dry[i] lands on (i + offset) mod size: the part before the wrap, then the part after.
        const std::size_t offset = delay * static_cast<std::size_t>(repeat) % size;
        for (std::size_t i = 0; i < size - offset; ++i) loop[i + offset] += dry[i] * gain;
        for (std::size_t i = size - offset; i < size; ++i) loop[i + offset - size] += dry[i] * gain;
        gain *= feedback;
    }
}

bool Stopped(const Sequence& sequence) {
    // A null flag means the render cannot be stopped. Relaxed order is enough, as only the flag's
    // own value is read.
    return sequence.stop != nullptr && sequence.stop->load(std::memory_order_relaxed);
}

// Renders one track to exactly `frames` samples, without its volume, which RenderLoop applies. The
// result is empty when the render is stopped, so the caller must check before indexing it.
std::vector<float> RenderTrack(const Sequence& sequence, const Track& track, std::size_t frames) {
    std::vector<float> out(frames, 0.0f);
    const float step = sequence.StepSeconds();
    const Instrument& instrument = track.instrument;
    for (const Note& note : track.notes) {
        if (Stopped(sequence)) return {};
        const float at = static_cast<float>(note.step) * step;
        if (instrument.isDrum) {
            // The seed follows from the step, so hits on different steps get different seeds,
            // while a new render uses the same ones.
            AddDrum(out, at, instrument.drum, note.velocity, 0x5EED0000u + static_cast<std::uint64_t>(note.step));
            continue;
        }
        Tone tone = instrument.tone;
        tone.startHz = tone.endHz = MidiToHz(note.midi);
        // Steps become seconds here: 4 steps of 0.125 s with a share of 0.9 sound for 0.45 s.
        tone.gate = note.lengthSteps * step * instrument.gateShare;
        tone.volume *= note.velocity;
        if (instrument.detuneCents != 0) {
            // Two voices play, so each gets half the volume. The twin is a copy taken after the
            // halving, and 1200 cents would put it an octave higher.
            tone.volume *= 0.5f;
            Tone twin = tone;
            twin.startHz = twin.endHz = tone.startHz * std::pow(2.0f, instrument.detuneCents / 1200.0f);
            AddTone(out, at, twin);
        }
        AddTone(out, at, tone);
    }
    Fold(out, frames);
    if (track.lowPassHz > 0) LowPassLoop(out, track.lowPassHz);
    // The delay is given in steps, so the echo keeps to the tempo; it is rounded to whole samples.
    EchoLoop(out, static_cast<std::size_t>(std::lround(track.echoSteps * step * SAMPLE_RATE)), track.echoFeedback,
             track.echoMix);
    return out;
}
}  // namespace

int Sequence::LoopFrames() const { return static_cast<int>(std::lround(Seconds() * SAMPLE_RATE)); }

// Reads a letter, an optional # or b and an octave, and returns -1 for anything else. C4 gives 12
// * 5 + 0 = 60 and A4 gives 69.
float NoteNumber(std::string_view name) {
    static const int SEMITONES[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return -1;
    // The letter may be in either case, but a flat is only a small b: "bb3" is B flat, 12 * 4 + 10
    // = 58.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int semitone = SEMITONES[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i >= name.size()) return -1;
    int octave = 0;
    bool negative = false;
    if (name[i] == '-') {
        negative = true;
        ++i;
    }
    if (i >= name.size()) return -1;
    for (; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
        octave = octave * 10 + (name[i] - '0');
    }
    if (negative) octave = -octave;
    return static_cast<float>(12 * (octave + 1) + semitone);
}

// Each token takes one step, apart from bar lines. "C4+E4 - - . G4" from step 0 gives C4 and E4
// with length 3 and G4 at step 4.
std::vector<Note> ParseNotes(std::string_view pattern, int firstStep) {
    std::vector<Note> notes;
    std::size_t sounding = 0;  // notes[sounding..] are the ones "-" extends
    bool holding = false;
    int step = firstStep;
    for (std::string_view token : Tokens(pattern)) {
        if (token == "|") continue;
        if (token == "-") {
            if (holding)
                for (std::size_t i = sounding; i < notes.size(); ++i) notes[i].lengthSteps += 1;
        } else if (token == ".") {
            // After a rest, "-" lengthens nothing but still takes its step.
            holding = false;
        } else {
            sounding = notes.size();
            holding = true;
            std::size_t start = 0;
            while (start <= token.size()) {
                // Without another plus, the name runs to the token's end and `start` then passes
                // it, ending the loop. A trailing plus leaves an empty name, which is logged as an
                // error.
                const std::size_t plus = std::min(token.find('+', start), token.size());
                const std::string_view name = token.substr(start, plus - start);
                const float midi = NoteNumber(name);
                // A bad name is left out, yet its token still takes a step, so the notes after it
                // stay in time.
                if (midi < 0) {
                    Log::Error("[Sequencer] Not a note: \"" + std::string(name) + "\" in \"" + std::string(token) + "\"");
                } else {
                    notes.push_back({step, midi, 1, 1});
                }
                start = plus + 1;
            }
        }
        ++step;
    }
    return notes;
}

std::vector<Note> ParseHits(std::string_view pattern, int firstStep) {
    std::vector<Note> hits;
    int step = firstStep;
    for (char c : pattern) {
        if (c == ' ' || c == '|') continue;
        if (c != 'x' && c != 'o' && c != '.') {
            Log::Error(std::string("[Sequencer] Not a hit: '") + c + "'");
            // An unknown character takes no step, unlike a bad name in ParseNotes, so the hits
            // after it are placed as if it were not there.
            continue;
        }
        if (c != '.') hits.push_back({step, 0, 1, c == 'x' ? 1.0f : 0.55f});
        ++step;
    }
    return hits;
}

std::vector<float> RenderLoop(const Sequence& sequence) {
    const std::size_t frames = static_cast<std::size_t>(std::max(1, sequence.LoopFrames()));
    std::vector<float> mix(frames, 0.0f);
    for (const Track& track : sequence.tracks) {
        const std::vector<float> rendered = RenderTrack(sequence, track, frames);
        // This has to come before the mixing: a stopped track returns no samples, and the loop
        // below reads `frames` of them.
        if (Stopped(sequence)) return {};
        for (std::size_t i = 0; i < frames; ++i) mix[i] += rendered[i] * track.volume;
    }
    // Runs once on the whole mix, since low content from several tracks adds up there.
    HighPassLoop(mix, DC_CUTOFF_HZ);
    return mix;
}

std::shared_ptr<AudioClip> RenderLoopClip(std::string name, const Sequence& sequence, float peak) {
    std::vector<float> samples = RenderLoop(sequence);
    // A finished render holds at least one sample, so empty means stopped, and the caller gets a
    // null pointer.
    if (samples.empty()) return nullptr;
    Normalize(samples, peak);
    return MakeClip(std::move(name), std::move(samples));
}

}  // namespace qv::procedural
