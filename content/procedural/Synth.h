#pragma once
// Sound synthesis into mono float buffers at SAMPLE_RATE: oscillators with
// pitch sweeps, ADSR envelopes, filtered noise, and the few helpers needed to
// layer them into a clip. Noise is seeded, so every sound is the same each run.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace qv::procedural {

constexpr int SAMPLE_RATE = 44100;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Attack to 1, decay to the sustain level, held while the note is held
// (`gate` seconds, but never less than the attack), then release to 0.
// `curve` > 1 bends decay and release into the quick-then-slow fall of
// struck and plucked sounds; a gate of 0 makes a hit: attack, then release.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;
    float curve = 1.0f;

    float At(float t, float gate) const;
    float Length(float gate) const { return (gate > attack ? gate : attack) + release; }
};

struct Tone {
    Wave wave = Wave::Sine;
    float startHz = 440;
    float endHz = 440;   // the pitch glides (exponentially) to here over the whole sound
    float gate = 0.1f;   // seconds held before the release
    Envelope envelope;
    float volume = 1.0f;
    float duty = 0.5f;   // the square wave's high share
    float vibratoHz = 0;
    float vibratoSemitones = 0;
    std::uint64_t seed = 1;  // for Wave::Noise
};

struct NoiseBurst {
    float gate = 0.1f;
    Envelope envelope;
    float volume = 1.0f;
    // A low-pass whose cutoff glides from start to end; 0 leaves the noise white.
    float lowPassStartHz = 0;
    float lowPassEndHz = 0;
    float highPassHz = 0;  // 0: none
    std::uint64_t seed = 1;
};

// Adds the sound into `out` starting `atSeconds` in, growing `out` as needed.
void AddTone(std::vector<float>& out, float atSeconds, const Tone& tone);
void AddNoise(std::vector<float>& out, float atSeconds, const NoiseBurst& noise);

// One-pole filters over a whole buffer.
void LowPass(std::vector<float>& samples, float cutoffHz);
void HighPass(std::vector<float>& samples, float cutoffHz);
// A gentle tanh saturation: drive > 1 thickens and rounds the peaks.
void Saturate(std::vector<float>& samples, float drive);
float Peak(const std::vector<float>& samples);
// Scales the buffer so its largest sample is `peak`.
void Normalize(std::vector<float>& samples, float peak);
// Pads or cuts the buffer to exactly `seconds`, fading the last `fadeSeconds` out.
void FitLength(std::vector<float>& samples, float seconds, float fadeSeconds = 0.01f);

std::shared_ptr<AudioClip> MakeClip(std::string name, std::vector<float> samples);

// Ready-made single sounds.
std::shared_ptr<AudioClip> Blip(std::string name, Wave wave, float hz, float seconds, Envelope envelope = {});
std::shared_ptr<AudioClip> Sweep(std::string name, Wave wave, float fromHz, float toHz, float seconds,
                                 Envelope envelope = {});
std::shared_ptr<AudioClip> Noise(std::string name, float seconds, float lowPassFromHz, float lowPassToHz,
                                 Envelope envelope = {}, std::uint64_t seed = 1);

float MidiToHz(float note);

}  // namespace qv::procedural
