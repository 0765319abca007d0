/*
 * Generates and shapes mono sample buffers, from single oscillator or noise layers to finished
 * clips. AddTone and AddNoise lengthen the buffer when needed and add on top of what it holds, so
 * layers can overlap in any order. Both work out pitch, filter and gain at block edges through
 * ForEachBlock and interpolate inside the block, while oscillator phase and filter memory carry
 * over from block to block. The remaining functions filter, saturate, level or trim a whole buffer
 * in place, and Blip, Sweep and Noise chain these steps into a one-layer clip.
 */
#include "content/procedural/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace qv::procedural {
namespace {
constexpr float TWO_PI = 2 * math::PI;

// Band-limits a step in a naive waveform (PolyBLEP), taking the harsh buzz
// off saw and square waves without tables.
float PolyBlep(float t, float dt) {
    // `t` is the phase since the step and `dt` the phase per sample. The correction is -1 right
    // after the step and nears +1 right before it, fading to 0 one sample away on both sides.
    // Subtracted from a saw, it brings both sides of the jump from 1 to -1 to 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

float Glide(float from, float to, float u) {
    // A ratio needs two positive ends; otherwise the starting value holds throughout. Equal ends
    // also skip the power.
    if (from <= 0 || to <= 0 || from == to) return from;
    return from * std::pow(to / from, u);
}

std::size_t Grow(std::vector<float>& out, float atSeconds, float seconds) {
    // Returns an index because resizing may move the samples: callers take their pointer
    // afterwards. The buffer is lengthened when too short and not cut, so earlier layers survive.
    const std::size_t start = static_cast<std::size_t>(std::lround(std::max(0.0f, atSeconds) * SAMPLE_RATE));
    const std::size_t count = static_cast<std::size_t>(std::ceil(std::max(0.0f, seconds) * SAMPLE_RATE));
    if (out.size() < start + count) out.resize(start + count, 0.0f);
    return start;
}

float OnePoleCoefficient(float cutoffHz) {
    // The clamp keeps the coefficient between 0 and about 0.94, so the filter moves towards its
    // input without overshooting.
    return 1.0f - std::exp(-TWO_PI * std::clamp(cutoffHz, 1.0f, SAMPLE_RATE * 0.45f) / SAMPLE_RATE);
}

// Pitch, vibrato, envelopes and filter sweeps change slowly: they are worked
// out (with their std::pow / std::exp) once per block of samples and followed
// in straight lines between, which no ear tells from the exact curves and
// which takes the transcendental calls out of the per-sample loop. Each block
// reuses the value its predecessor ended on, so every block edge costs one
// evaluation, and the per-sample loops run over one wave or filter kind each,
// with nothing to decide inside them.
constexpr std::size_t CONTROL_BLOCK = 32;
constexpr float INV_RATE = 1.0f / SAMPLE_RATE;

// The oscillator's running state across blocks.
struct Oscillator {
    // Counted in cycles from 0 to 1, not in radians.
    float phase = 0;
    float held = 0;  // Wave::Noise: the level of the current cycle
};

// One block of one wave: pitch and gain (envelope times volume) ramp linearly
// from their values at the block's start to those at its end.
template <Wave W>
void ToneBlock(float* out, std::size_t n, float hzFrom, float hzTo, float gainFrom, float gainTo, float duty,
               Oscillator& osc, RandomStream& random) {
    // `n` must be at least 1, which ForEachBlock ensures.
    const float inv = 1.0f / static_cast<float>(n);
    const float hzStep = (hzTo - hzFrom) * inv;
    const float gainStep = (gainTo - gainFrom) * inv;
    float phase = osc.phase;
    for (std::size_t j = 0; j < n; ++j) {
        const float k = static_cast<float>(j);
        // Half a cycle per sample is the highest pitch samples can carry. The cap also keeps
        // PolyBlep's two windows from overlapping and lets a single subtraction wrap the phase.
        const float dt = std::min(0.5f, (hzFrom + hzStep * k) * INV_RATE);
        float value;
        if constexpr (W == Wave::Sine) {
            value = std::sin(TWO_PI * phase);
        } else if constexpr (W == Wave::Square) {
            // Less the pulse's average, so a narrow pulse adds no DC offset.
            float falling = phase + 1 - duty;
            // The phase measured from the falling edge: with a duty of 0.3 it is 0 when the phase
            // reaches 0.3, where PolyBlep expects the step.
            if (falling >= 1.0f) falling -= 1.0f;
            // The rising edge at phase 0 and the falling one at `duty` are corrected with opposite
            // signs. At a duty of 0.25 the average is -0.5, so the levels become 1.5 and -0.5.
            value = (phase < duty ? 1.0f : -1.0f) + PolyBlep(phase, dt) - PolyBlep(falling, dt) - (2 * duty - 1);
        } else if constexpr (W == Wave::Triangle) {
            // Runs from -1 up to 1 at mid-cycle and back. It has no jumps, so it needs no
            // PolyBlep.
            value = 1 - 4 * std::fabs(phase - 0.5f);
        } else if constexpr (W == Wave::Saw) {
            value = 2 * phase - 1 - PolyBlep(phase, dt);
        } else {
            // A new random level each cycle: pitched, crunchy noise.
            if (phase + dt >= 1.0f) osc.held = random.Value() * 2 - 1;
            // The level lives in the oscillator's state because a low note's cycle can span
            // several blocks.
            value = osc.held;
        }
        out[j] += value * (gainFrom + gainStep * k);
        phase += dt;
        if (phase >= 1.0f) phase -= 1.0f;
    }
    // Without this the next block would restart from an old phase and click at the edge.
    osc.phase = phase;
}

// Walks `count` samples in control blocks: `control(i)` gives the slow values
// at sample i, `block(offset, n, from, to)` renders one block between them.
template <typename Control, typename Block>
void ForEachBlock(std::size_t count, Control control, Block block) {
    // Also keeps `control` from running for a zero-length sound, where it would divide by that
    // length.
    if (count == 0) return;
    auto from = control(std::size_t{0});
    for (std::size_t b = 0; b < count; b += CONTROL_BLOCK) {
        const std::size_t n = std::min(CONTROL_BLOCK, count - b);
        // For 70 samples the blocks are 32, 32 and 6 long, and `control` runs at 0, 32, 64 and 70.
        // The last call is one past the final sample, so `control` must accept i == count.
        const auto to = control(b + n);
        block(b, n, from, to);
        from = to;
    }
}

struct ToneControl {
    float hz, gain;
};

// Fixes the wave at compile time, so ToneBlock's branches on it vanish from the sample loop.
template <Wave W, typename Control>
void RenderTone(float* samples, std::size_t count, Control control, float duty, Oscillator& osc,
                RandomStream& random) {
    ForEachBlock(count, control, [&](std::size_t b, std::size_t n, ToneControl from, ToneControl to) {
        ToneBlock<W>(samples + b, n, from.hz, to.hz, from.gain, to.gain, duty, osc, random);
    });
}

struct NoiseControl {
    float coefficient, gain;
};
}  // namespace

// Twelve semitones double the frequency: 69 gives 440 Hz, 81 gives 880 and 57 gives 220.
float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

float Envelope::At(float t, float gate) const {
    auto held = [this](float x) {
        if (x < attack) return attack > 0 ? x / attack : 1.0f;
        x -= attack;
        // Falls from 1 to the sustain level. A curve above 1 drops quickly at first and then eases
        // in. A decay of 0 skips this line and so its division.
        if (x < decay) return sustain + (1 - sustain) * std::pow(1 - x / decay, curve);
        return sustain;
    };
    if (t < 0) return 0;
    gate = std::max(gate, attack);  // the attack always completes
    if (t < gate) return held(t);
    const float r = t - gate;
    // Comes before the division below, so a release of 0 ends the sound at once.
    if (r >= release) return 0;
    // Starts from the level reached at the gate, so a note let go in mid-decay doesn't jump.
    // Halfway through the release a curve of 1.8 leaves 0.5^1.8, about 0.29 of that level.
    return held(gate) * std::pow(1 - r / release, curve);
}

void AddTone(std::vector<float>& out, float atSeconds, const Tone& tone) {
    const float length = tone.envelope.Length(tone.gate);
    const std::size_t start = Grow(out, atSeconds, length);
    // Must be computed exactly as in Grow, which made room for this many samples.
    const std::size_t count = static_cast<std::size_t>(std::ceil(length * SAMPLE_RATE));
    RandomStream random(tone.seed);
    Oscillator osc;
    if (tone.wave == Wave::Noise) osc.held = random.Value() * 2 - 1;  // the first cycle's level
    auto control = [&](std::size_t i) {
        const float t = static_cast<float>(i) * INV_RATE;
        // The glide covers the whole sound, release included, so the end pitch is reached as the
        // tone dies out.
        float hz = Glide(tone.startHz, tone.endHz, t / length);
        // Swings the pitch evenly in semitones: a depth of 0.08 moves the frequency by up to about
        // 0.46% either way.
        if (tone.vibratoSemitones != 0)
            hz *= std::pow(2.0f, tone.vibratoSemitones * std::sin(TWO_PI * tone.vibratoHz * t) / 12.0f);
        return ToneControl{hz, tone.volume * tone.envelope.At(t, tone.gate)};
    };
    float* samples = out.data() + start;
    // Turns the runtime wave into a template argument once per tone, outside the sample loop.
    switch (tone.wave) {
        case Wave::Sine: RenderTone<Wave::Sine>(samples, count, control, tone.duty, osc, random); break;
        case Wave::Square: RenderTone<Wave::Square>(samples, count, control, tone.duty, osc, random); break;
        case Wave::Triangle: RenderTone<Wave::Triangle>(samples, count, control, tone.duty, osc, random); break;
        case Wave::Saw: RenderTone<Wave::Saw>(samples, count, control, tone.duty, osc, random); break;
        case Wave::Noise: RenderTone<Wave::Noise>(samples, count, control, tone.duty, osc, random); break;
    }
}

// White noise passes through the optional low-pass, then the optional high-pass, and is scaled by
// the envelope last, so the filters run on full-level noise.
void AddNoise(std::vector<float>& out, float atSeconds, const NoiseBurst& noise) {
    const float length = noise.envelope.Length(noise.gate);
    const std::size_t start = Grow(out, atSeconds, length);
    const std::size_t count = static_cast<std::size_t>(std::ceil(length * SAMPLE_RATE));
    RandomStream random(noise.seed);
    const bool lowPass = noise.lowPassStartHz > 0;
    // 0 doubles as the mark for no high-pass; a real coefficient is above 0.
    const float highPass = noise.highPassHz > 0 ? 1.0f / (1.0f + TWO_PI * noise.highPassHz / SAMPLE_RATE) : 0.0f;
    // Filter memory, kept outside the block callback so that the filters run on across block
    // edges.
    float lp1 = 0, lp2 = 0, hpOut = 0, hpIn = 0;
    // Without an end cutoff the filter stays at its starting one.
    const float lowPassEndHz = noise.lowPassEndHz > 0 ? noise.lowPassEndHz : noise.lowPassStartHz;
    auto control = [&](std::size_t i) {
        const float t = static_cast<float>(i) * INV_RATE;
        const float a = lowPass ? OnePoleCoefficient(Glide(noise.lowPassStartHz, lowPassEndHz, t / length)) : 0.0f;
        return NoiseControl{a, noise.volume * noise.envelope.At(t, noise.gate)};
    };
    float* samples = out.data() + start;
    ForEachBlock(count, control, [&](std::size_t b, std::size_t n, NoiseControl from, NoiseControl to) {
        const float inv = 1.0f / static_cast<float>(n);
        const float aStep = (to.coefficient - from.coefficient) * inv;
        const float gainStep = (to.gain - from.gain) * inv;
        for (std::size_t j = 0; j < n; ++j) {
            const float k = static_cast<float>(j);
            float value = random.Value() * 2 - 1;
            if (lowPass) {
                const float a = from.coefficient + aStep * k;
                lp1 += a * (value - lp1);
                // A second identical pole doubles the slope to about 12 dB per octave.
                lp2 += a * (lp1 - lp2);
                value = lp2;
            }
            if (highPass > 0) {
                // Passes on changes in the input while its own level leaks away, which removes
                // slow movement.
                hpOut = highPass * (hpOut + value - hpIn);
                hpIn = value;
                value = hpOut;
            }
            samples[b + j] += value * (from.gain + gainStep * k);
        }
    });
}

void LowPass(std::vector<float>& samples, float cutoffHz) {
    const float a = OnePoleCoefficient(cutoffHz);
    float y = 0;
    // One pole in place, starting from silence: `y` is updated first and then stored as the
    // sample.
    for (float& s : samples) s = y += a * (s - y);
}

void HighPass(std::vector<float>& samples, float cutoffHz) {
    const float a = 1.0f / (1.0f + TWO_PI * cutoffHz / SAMPLE_RATE);
    float y = 0, previous = 0;
    for (float& s : samples) {
        y = a * (y + s - previous);
        // Saved before the sample is overwritten, as the next step needs the unfiltered input.
        previous = s;
        s = y;
    }
}

void Saturate(std::vector<float>& samples, float drive) {
    if (drive <= 0) return;
    // Scales the curve so that an input of 1 comes out as 1. Louder input ends up above 1, by at
    // most 1 / tanh(drive), and quiet input is raised. A drive of 0 would divide by zero, hence
    // the early return.
    const float norm = 1.0f / std::tanh(drive);
    for (float& s : samples) s = std::tanh(s * drive) * norm;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

void Normalize(std::vector<float>& samples, float peak) {
    const float current = Peak(samples);
    // Silent and empty buffers have no peak to scale from and stay as they are.
    if (current <= 0) return;
    const float gain = peak / current;
    for (float& s : samples) s *= gain;
}

void FitLength(std::vector<float>& samples, float seconds, float fadeSeconds) {
    const std::size_t count = static_cast<std::size_t>(std::lround(seconds * SAMPLE_RATE));
    // Pads with silence or cuts, whichever the length calls for.
    samples.resize(count, 0.0f);
    const std::size_t fade = std::min(count, static_cast<std::size_t>(fadeSeconds * SAMPLE_RATE));
    // Counts back from the end: with a fade of 4 samples the last is multiplied by 0 and those
    // before it by 0.25, 0.5 and 0.75. A cut sound thus ends at exactly zero instead of clicking.
    for (std::size_t i = 0; i < fade; ++i) samples[count - 1 - i] *= static_cast<float>(i) / fade;
}

std::shared_ptr<AudioClip> MakeClip(std::string name, std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = SAMPLE_RATE;
    clip->channels = 1;
    clip->samples = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> Blip(std::string name, Wave wave, float hz, float seconds, Envelope envelope) {
    return Sweep(std::move(name), wave, hz, hz, seconds, envelope);
}

std::shared_ptr<AudioClip> Sweep(std::string name, Wave wave, float fromHz, float toHz, float seconds, Envelope envelope) {
    Tone tone;
    tone.wave = wave;
    tone.startHz = fromHz;
    tone.endHz = toHz;
    tone.envelope = envelope;
    // Leaves room for the release: 0.5 s with a release of 0.2 is held for 0.3. When the release
    // is longer than the sound, the gate is 0 and FitLength cuts the tail.
    tone.gate = std::max(0.0f, seconds - envelope.release);
    std::vector<float> samples;
    AddTone(samples, 0, tone);
    FitLength(samples, seconds);
    return MakeClip(std::move(name), std::move(samples));
}

std::shared_ptr<AudioClip> Noise(std::string name, float seconds, float lowPassFromHz, float lowPassToHz,
                                 Envelope envelope, std::uint64_t seed) {
    NoiseBurst noise;
    noise.envelope = envelope;
    noise.gate = std::max(0.0f, seconds - envelope.release);
    // A start of 0 turns the low-pass off altogether, whatever the end value is.
    noise.lowPassStartHz = lowPassFromHz;
    noise.lowPassEndHz = lowPassToHz;
    noise.seed = seed;
    std::vector<float> samples;
    AddNoise(samples, 0, noise);
    FitLength(samples, seconds);
    return MakeClip(std::move(name), std::move(samples));
}

}  // namespace qv::procedural
