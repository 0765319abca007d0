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
    if (from <= 0 || to <= 0 || from == to) return from;
    return from * std::pow(to / from, u);
}

std::size_t Grow(std::vector<float>& out, float atSeconds, float seconds) {
    const std::size_t start = static_cast<std::size_t>(std::lround(std::max(0.0f, atSeconds) * SAMPLE_RATE));
    const std::size_t count = static_cast<std::size_t>(std::ceil(std::max(0.0f, seconds) * SAMPLE_RATE));
    if (out.size() < start + count) out.resize(start + count, 0.0f);
    return start;
}

float OnePoleCoefficient(float cutoffHz) {
    return 1.0f - std::exp(-TWO_PI * std::clamp(cutoffHz, 1.0f, SAMPLE_RATE * 0.45f) / SAMPLE_RATE);
}

// Pitch, vibrato, envelopes and filter sweeps change slowly: they are worked
// out (with their std::pow / std::exp) once per block of samples and followed
// in straight lines between, which no ear tells from the exact curves and
// which takes the transcendental calls out of the per-sample loop.
constexpr std::size_t CONTROL_BLOCK = 32;

// A value computed at block edges and interpolated inside each block.
template <typename Fn>
class ControlRamp {
public:
    ControlRamp(Fn fn, std::size_t count) : at(fn), total(count) {}
    float operator()(std::size_t i) {
        if (i % CONTROL_BLOCK == 0) {
            const std::size_t end = std::min(i + CONTROL_BLOCK, total);
            from = at(i);
            to = at(end);
            step = end > i ? (to - from) / static_cast<float>(end - i) : 0.0f;
        }
        return from + step * static_cast<float>(i % CONTROL_BLOCK);
    }

private:
    Fn at;
    std::size_t total;
    float from = 0, to = 0, step = 0;
};
template <typename Fn>
ControlRamp(Fn, std::size_t) -> ControlRamp<Fn>;
}  // namespace

float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

float Envelope::At(float t, float gate) const {
    auto held = [this](float x) {
        if (x < attack) return attack > 0 ? x / attack : 1.0f;
        x -= attack;
        if (x < decay) return sustain + (1 - sustain) * std::pow(1 - x / decay, curve);
        return sustain;
    };
    if (t < 0) return 0;
    gate = std::max(gate, attack);  // the attack always completes
    if (t < gate) return held(t);
    const float r = t - gate;
    if (r >= release) return 0;
    return held(gate) * std::pow(1 - r / release, curve);
}

void AddTone(std::vector<float>& out, float atSeconds, const Tone& tone) {
    const float length = tone.envelope.Length(tone.gate);
    const std::size_t start = Grow(out, atSeconds, length);
    const std::size_t count = static_cast<std::size_t>(std::ceil(length * SAMPLE_RATE));
    RandomStream random(tone.seed);
    float phase = 0, held = 0;
    ControlRamp pitch(
        [&](std::size_t i) {
            const float t = static_cast<float>(i) / SAMPLE_RATE;
            float hz = Glide(tone.startHz, tone.endHz, t / length);
            if (tone.vibratoSemitones != 0)
                hz *= std::pow(2.0f, tone.vibratoSemitones * std::sin(TWO_PI * tone.vibratoHz * t) / 12.0f);
            return hz;
        },
        count);
    ControlRamp envelope([&](std::size_t i) { return tone.envelope.At(static_cast<float>(i) / SAMPLE_RATE, tone.gate); },
                         count);
    for (std::size_t i = 0; i < count; ++i) {
        const float hz = pitch(i);
        const float dt = std::min(0.5f, hz / SAMPLE_RATE);
        float value = 0;
        switch (tone.wave) {
            case Wave::Sine:
                value = std::sin(TWO_PI * phase);
                break;
            case Wave::Square: {
                // Less the pulse's average, so a narrow pulse adds no DC offset.
                value = (phase < tone.duty ? 1.0f : -1.0f) + PolyBlep(phase, dt) -
                        PolyBlep(std::fmod(phase + 1 - tone.duty, 1.0f), dt) - (2 * tone.duty - 1);
                break;
            }
            case Wave::Triangle:
                value = 1 - 4 * std::fabs(phase - 0.5f);
                break;
            case Wave::Saw:
                value = 2 * phase - 1 - PolyBlep(phase, dt);
                break;
            case Wave::Noise:
                // A new random level each cycle: pitched, crunchy noise.
                if (i == 0 || phase + dt >= 1.0f) held = random.Value() * 2 - 1;
                value = held;
                break;
        }
        out[start + i] += value * tone.volume * envelope(i);
        phase += dt;
        if (phase >= 1.0f) phase -= 1.0f;
    }
}

void AddNoise(std::vector<float>& out, float atSeconds, const NoiseBurst& noise) {
    const float length = noise.envelope.Length(noise.gate);
    const std::size_t start = Grow(out, atSeconds, length);
    const std::size_t count = static_cast<std::size_t>(std::ceil(length * SAMPLE_RATE));
    RandomStream random(noise.seed);
    const bool lowPass = noise.lowPassStartHz > 0;
    const float highPass = noise.highPassHz > 0 ? 1.0f / (1.0f + TWO_PI * noise.highPassHz / SAMPLE_RATE) : 0.0f;
    float lp1 = 0, lp2 = 0, hpOut = 0, hpIn = 0;
    const float lowPassEndHz = noise.lowPassEndHz > 0 ? noise.lowPassEndHz : noise.lowPassStartHz;
    ControlRamp sweep(
        [&](std::size_t i) {
            const float t = static_cast<float>(i) / SAMPLE_RATE;
            return lowPass ? OnePoleCoefficient(Glide(noise.lowPassStartHz, lowPassEndHz, t / length)) : 0.0f;
        },
        count);
    ControlRamp envelope(
        [&](std::size_t i) { return noise.envelope.At(static_cast<float>(i) / SAMPLE_RATE, noise.gate); }, count);
    for (std::size_t i = 0; i < count; ++i) {
        float value = random.Value() * 2 - 1;
        if (lowPass) {
            const float a = sweep(i);
            lp1 += a * (value - lp1);
            lp2 += a * (lp1 - lp2);
            value = lp2;
        }
        if (highPass > 0) {
            hpOut = highPass * (hpOut + value - hpIn);
            hpIn = value;
            value = hpOut;
        }
        out[start + i] += value * noise.volume * envelope(i);
    }
}

void LowPass(std::vector<float>& samples, float cutoffHz) {
    const float a = OnePoleCoefficient(cutoffHz);
    float y = 0;
    for (float& s : samples) s = y += a * (s - y);
}

void HighPass(std::vector<float>& samples, float cutoffHz) {
    const float a = 1.0f / (1.0f + TWO_PI * cutoffHz / SAMPLE_RATE);
    float y = 0, previous = 0;
    for (float& s : samples) {
        y = a * (y + s - previous);
        previous = s;
        s = y;
    }
}

void Saturate(std::vector<float>& samples, float drive) {
    if (drive <= 0) return;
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
    if (current <= 0) return;
    const float gain = peak / current;
    for (float& s : samples) s *= gain;
}

void FitLength(std::vector<float>& samples, float seconds, float fadeSeconds) {
    const std::size_t count = static_cast<std::size_t>(std::lround(seconds * SAMPLE_RATE));
    samples.resize(count, 0.0f);
    const std::size_t fade = std::min(count, static_cast<std::size_t>(fadeSeconds * SAMPLE_RATE));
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
    noise.lowPassStartHz = lowPassFromHz;
    noise.lowPassEndHz = lowPassToHz;
    noise.seed = seed;
    std::vector<float> samples;
    AddNoise(samples, 0, noise);
    FitLength(samples, seconds);
    return MakeClip(std::move(name), std::move(samples));
}

}  // namespace qv::procedural
