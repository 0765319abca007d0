/*
 * Builds the weapon clips from layered tones and noise bursts mixed into plain sample vectors.
 * Small helpers describe a tone, a burst or one shot; the public methods mix them, filter or
 * saturate the sum, and pass it to a finisher that sets the level and makes the clip. Gun sounds
 * and the beam hum become one-second loops, so their parts must meet at the seam, while the other
 * sounds are fitted to a fixed length. Only constants are shared between calls, which matters
 * because SoundBank runs these recipes on its worker thread.
 */
#include "content/sounds/WeaponSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/procedural/Synth.h"
#include "content/sounds/LoopTools.h"
#include "engine/core/Math.h"

namespace quelvar::content {
namespace p = qv::procedural;
namespace {
// Each noise source adds its own offset to this base, so layers and shot variants get different
// noise that still repeats from run to run. Give a new noise layer an unused offset.
constexpr std::uint64_t SEED = 0x6A7u;
constexpr float TWO_PI = 2 * qv::math::PI;
constexpr std::size_t ONE_SECOND = static_cast<std::size_t>(p::SAMPLE_RATE);

// With a gate of 0 the tone has no held part: a 1 ms attack, then the release, over which it dies
// away. The release therefore practically sets the length; callers that need a held part set the
// gate afterwards.
p::Tone Zap(p::Wave wave, float fromHz, float toHz, float release, float volume, float curve = 2.0f) {
    p::Tone tone;
    tone.wave = wave;
    tone.startHz = fromHz;
    tone.endHz = toHz;
    tone.gate = 0;
    tone.envelope = {0.001f, 0, 1, release, curve};
    tone.volume = volume;
    return tone;
}

p::NoiseBurst Crack(float release, float highPassHz, float volume, std::uint64_t seed, float lowPassHz = 0) {
    p::NoiseBurst noise;
    noise.gate = 0;
    noise.envelope = {0.0005f, 0, 1, release, 2.2f};
    noise.highPassHz = highPassHz;
    // Equal ends keep the cutoff still. CannonShot overwrites both to make it sweep.
    noise.lowPassStartHz = noise.lowPassEndHz = lowPassHz;
    noise.volume = volume;
    noise.seed = seed;
    return noise;
}

// Levels by peak alone, unlike GunClip, which aims for equal loudness.
std::shared_ptr<qv::AudioClip> LoopClip(std::string name, std::vector<float> loop, float peak) {
    p::Normalize(loop, peak);
    return p::MakeClip(std::move(name), std::move(loop));
}

// Gun loops run for whole battles, so they are matched by loudness (RMS)
// rather than by peak, as far as the peak limit allows.
constexpr float GUN_RMS = 0.14f;
constexpr float GUN_PEAK_LIMIT = 0.85f;

// Scaling the peak to peak * GUN_RMS / rms applies a gain of GUN_RMS / rms, which brings the RMS
// to the target. A loop with peak 0.9 and RMS 0.3 gets a peak of 0.42 and an RMS of 0.14. A spiky
// one with peak 0.8 and RMS 0.1 would need 1.12, so the limit holds it at 0.85 and it stays
// quieter, at about 0.106.
std::shared_ptr<qv::AudioClip> GunClip(std::string name, std::vector<float> loop) {
    double sum = 0;
    for (float v : loop) sum += static_cast<double>(v) * v;
    const float rms =
        loop.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(loop.size())));
    const float peak = p::Peak(loop);
    // An empty or silent loop has no level to scale and would divide by zero below.
    if (rms <= 0 || peak <= 0) return p::MakeClip(std::move(name), std::move(loop));
    p::Normalize(loop, std::min(GUN_PEAK_LIMIT, peak * GUN_RMS / rms));
    return p::MakeClip(std::move(name), std::move(loop));
}

// The peak is set over the whole mix before the length is fitted, so `seconds` should cover the
// longest layer, or its tail is lost.
std::shared_ptr<qv::AudioClip> OneShot(std::string name, std::vector<float> s, float peak, float seconds,
                                       float fade) {
    p::Normalize(s, peak);
    p::FitLength(s, seconds, fade);
    return p::MakeClip(std::move(name), std::move(s));
}

// A shot fired `perSecond` times a second, as a one-second loop.
std::vector<float> Fire(const std::vector<std::vector<float>>& variants, int perSecond) {
    // The slot is rounded down to whole samples: at 44100 a second, 8 shots get 5512 each, not
    // 5512.5. `perSecond` must be above zero. Every shot below dies away within its slot, for
    // example PulseShot in about 81 ms of the 83 ms that 12 a second allow; check this when
    // changing a release or a rate.
    return RepeatLoop(variants, perSecond, ONE_SECOND / static_cast<std::size_t>(perSecond));
}

std::vector<float> PulseShot(float hz, std::uint64_t seed) {
    std::vector<float> s;
    p::Tone square = Zap(p::Wave::Square, hz, hz * 0.35f, 0.07f, 0.6f);
    square.duty = 0.3f;
    p::AddTone(s, 0, square);
    // The triangle starts an octave below the square and rings slightly longer, giving the shot
    // its body.
    p::AddTone(s, 0, Zap(p::Wave::Triangle, hz * 0.5f, hz * 0.17f, 0.08f, 0.4f));
    p::AddNoise(s, 0, Crack(0.01f, 3000, 0.2f, seed));
    return s;
}

std::vector<float> ParticleStream() {
    // Hiss and a low hum with a quick flutter; every periodic part has a whole
    // number of cycles in the second, and the noise is crossfaded over the seam.
    const std::size_t fade = ONE_SECOND / 10;
    p::NoiseBurst hiss;
    // The noise must outlast the second plus the fade, 1.1 s here, so that the crossfade has
    // material beyond the seam.
    hiss.gate = 1.2f;
    hiss.envelope = {0, 0, 1, 0.01f, 1};
    hiss.lowPassStartHz = hiss.lowPassEndHz = 5500;
    hiss.highPassHz = 500;
    hiss.volume = 0.7f;
    hiss.seed = SEED + 1;
    std::vector<float> s;
    p::AddNoise(s, 0, hiss);
    CrossfadeLoop(s, ONE_SECOND, fade);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / p::SAMPLE_RATE;
        const float flutter = 0.75f + 0.25f * std::sin(TWO_PI * 15 * t);
        // Only the hiss flutters, between half and full level; the two hum tones are added at a
        // steady level.
        s[i] = s[i] * flutter + 0.22f * std::sin(TWO_PI * 180 * t) + 0.1f * std::sin(TWO_PI * 360 * t + 0.5f);
    }
    return s;
}

std::vector<float> CannonShot(float hz, std::uint64_t seed) {
    std::vector<float> s;
    p::AddTone(s, 0, Zap(p::Wave::Triangle, hz, hz * 0.3f, 0.14f, 0.9f));
    p::NoiseBurst blast = Crack(0.1f, 0, 0.7f, seed);
    // The falling cutoff makes the blast open bright and end as a dull rumble.
    blast.lowPassStartHz = 3200;
    blast.lowPassEndHz = 300;
    p::AddNoise(s, 0, blast);
    // Saturating after the mix distorts thump and blast together; GunClip evens out the resulting
    // level.
    p::Saturate(s, 1.8f);
    return s;
}

std::vector<float> BlasterShot(float hz, std::uint64_t seed) {
    std::vector<float> s;
    p::AddTone(s, 0, Zap(p::Wave::Saw, hz, hz * 0.35f, 0.08f, 0.5f));
    p::AddTone(s, 0, Zap(p::Wave::Sine, hz * 0.5f, hz * 0.2f, 0.09f, 0.4f));
    p::AddNoise(s, 0, Crack(0.008f, 4000, 0.15f, seed));
    p::LowPass(s, 6500);
    return s;
}

std::vector<float> PlasmaShot(float hz) {
    std::vector<float> s;
    p::Tone orb = Zap(p::Wave::Sine, hz, hz * 0.32f, 0.11f, 0.7f, 1.6f);
    // The vibrato completes about four wobbles within the 0.11 s release.
    orb.vibratoHz = 40;
    orb.vibratoSemitones = 1.2f;
    p::AddTone(s, 0, orb);
    p::Tone sub = Zap(p::Wave::Square, hz * 0.5f, hz * 0.16f, 0.09f, 0.2f);
    sub.duty = 0.5f;
    p::AddTone(s, 0, sub);
    return s;
}

std::vector<float> RotaryShot(float hz, std::uint64_t seed) {
    std::vector<float> s;
    p::AddNoise(s, 0, Crack(0.022f, 2500, 0.6f, seed));
    p::Tone snap = Zap(p::Wave::Square, hz, hz * 0.4f, 0.03f, 0.3f);
    snap.duty = 0.2f;
    p::AddTone(s, 0, snap);
    return s;
}
}  // namespace

std::shared_ptr<qv::AudioClip> WeaponSounds::Canon(std::string name, int index) {
    // The double remainder also wraps negative indices, for which % alone gives a negative result:
    // with six sounds, -1 becomes 5 and 6 becomes 0.
    switch (((index % GUN_SOUNDS) + GUN_SOUNDS) % GUN_SOUNDS) {
        case 0:
            // The variants differ slightly in pitch and in noise seed, so successive shots are not
            // identical copies.
            return GunClip(std::move(name),
                           Fire({PulseShot(1100, SEED + 10), PulseShot(980, SEED + 11)}, 12));
        case 1:
            return GunClip(std::move(name), ParticleStream());
        case 2:
            return GunClip(std::move(name),
                           Fire({CannonShot(240, SEED + 20), CannonShot(215, SEED + 21)}, 6));
        case 3:
            return GunClip(std::move(name),
                           Fire({BlasterShot(1500, SEED + 30), BlasterShot(1340, SEED + 31)}, 10));
        case 4:
            return GunClip(std::move(name), Fire({PlasmaShot(700), PlasmaShot(620)}, 8));
        default:
            return GunClip(std::move(name), Fire({RotaryShot(2200, SEED + 50), RotaryShot(2000, SEED + 51),
                                                  RotaryShot(2100, SEED + 52)},
                                                 16));
    }
}

std::shared_ptr<qv::AudioClip> WeaponSounds::Electric(std::string name) {
    std::vector<float> s;
    p::Tone arc;
    arc.wave = p::Wave::Noise;
    arc.startHz = 2600;
    arc.endHz = 900;
    arc.gate = 0.14f;
    arc.envelope = {0.003f, 0.04f, 0.7f, 0.12f, 1.8f};
    arc.volume = 0.6f;
    arc.seed = SEED + 60;
    p::AddTone(s, 0, arc);
    p::Tone buzz;
    buzz.wave = p::Wave::Square;
    buzz.startHz = buzz.endHz = 110;
    buzz.duty = 0.3f;
    buzz.gate = 0.18f;
    buzz.envelope = {0.005f, 0.05f, 0.8f, 0.09f, 1.5f};
    buzz.volume = 0.35f;
    buzz.vibratoHz = 31;
    buzz.vibratoSemitones = 2.0f;
    p::AddTone(s, 0, buzz);
    // Filtering first keeps content below the 110 Hz buzz from driving the saturation.
    p::HighPass(s, 90);
    p::Saturate(s, 1.6f);
    return OneShot(std::move(name), std::move(s), 0.6f, 0.3f, 0.03f);
}

std::shared_ptr<qv::AudioClip> WeaponSounds::LazerTarget(std::string name) {
    std::vector<float> s;
    const float first = p::MidiToHz(91), second = p::MidiToHz(96);  // G6, C7
    p::Tone beep = Zap(p::Wave::Sine, first, first, 0.05f, 0.7f, 1.2f);
    beep.gate = 0.02f;
    p::AddTone(s, 0, beep);
    p::Tone lock = Zap(p::Wave::Square, second, second, 0.07f, 0.35f, 1.5f);
    lock.gate = 0.025f;
    lock.duty = 0.5f;
    // The second note starts while the first is fading, and ends near 0.155 s, inside the 0.17 s
    // clip.
    p::AddTone(s, 0.06f, lock);
    p::LowPass(s, 6000);
    return OneShot(std::move(name), std::move(s), 0.5f, 0.17f, 0.01f);
}

std::shared_ptr<qv::AudioClip> WeaponSounds::LazerHit(std::string name) {
    std::vector<float> s;
    p::AddNoise(s, 0, Crack(0.09f, 3000, 0.7f, SEED + 70));
    p::Tone fizz = Zap(p::Wave::Noise, 5200, 3000, 0.08f, 0.3f);
    fizz.seed = SEED + 71;
    p::AddTone(s, 0, fizz);
    return OneShot(std::move(name), std::move(s), 0.45f, 0.12f, 0.01f);
}

std::shared_ptr<qv::AudioClip> WeaponSounds::Lazer(std::string name) {
    std::vector<float> s;
    p::AddTone(s, 0, Zap(p::Wave::Saw, 2200, 380, 0.24f, 0.5f, 1.6f));
    p::Tone sub = Zap(p::Wave::Square, 1100, 190, 0.22f, 0.3f, 1.6f);
    sub.duty = 0.2f;
    p::AddTone(s, 0, sub);
    // One soft echo, as if the bolt rang off the hull.
    const std::size_t delay = static_cast<std::size_t>(0.07f * p::SAMPLE_RATE);
    // The echo reads from a copy. Reading from `s` while adding to it would feed the echo back
    // into itself and produce a whole train of repeats.
    const std::vector<float> dry = s;
    s.resize(dry.size() + delay, 0.0f);
    for (std::size_t i = 0; i < dry.size(); ++i) s[i + delay] += 0.35f * dry[i];
    p::LowPass(s, 7000);
    return OneShot(std::move(name), std::move(s), 0.6f, 0.34f, 0.02f);
}

std::shared_ptr<qv::AudioClip> WeaponSounds::LazerLine(std::string name) {
    std::vector<float> s;
    p::Tone rise;
    rise.wave = p::Wave::Triangle;
    rise.startHz = 180;
    rise.endHz = 720;
    rise.gate = 0.25f;
    rise.envelope = {0.02f, 0.05f, 0.85f, 0.18f, 1.5f};
    rise.volume = 0.6f;
    p::AddTone(s, 0, rise);
    // Copied once `rise` is complete, so it shares the gate and envelope and the two layers swell
    // together, an octave apart. A later change to `rise` would not reach it.
    p::Tone body = rise;
    body.wave = p::Wave::Saw;
    body.startHz = 90;
    body.endHz = 360;
    body.volume = 0.3f;
    p::AddTone(s, 0, body);
    p::NoiseBurst charge;
    charge.gate = 0.22f;
    charge.envelope = {0.03f, 0.05f, 0.7f, 0.18f, 1.5f};
    charge.lowPassStartHz = 1500;
    charge.lowPassEndHz = 6000;
    charge.volume = 0.25f;
    charge.seed = SEED + 80;
    p::AddNoise(s, 0, charge);
    p::LowPass(s, 5000);
    return OneShot(std::move(name), std::move(s), 0.6f, 0.45f, 0.03f);
}

std::shared_ptr<qv::AudioClip> WeaponSounds::LazerNLine(std::string name) {
    // A band-limited buzz at 110 Hz beating against 111 Hz (one slow beat a
    // second), a swell four times a second and a thin crackle on top. The
    // tones repeat exactly every second; the crackle is crossfaded.
    const std::size_t fade = ONE_SECOND / 8;
    p::NoiseBurst crackle;
    crackle.gate = 1.2f;
    crackle.envelope = {0, 0, 1, 0.01f, 1};
    crackle.highPassHz = 2500;
    crackle.lowPassStartHz = crackle.lowPassEndHz = 9000;
    crackle.volume = 0.12f;
    crackle.seed = SEED + 90;
    std::vector<float> s;
    p::AddNoise(s, 0, crackle);
    CrossfadeLoop(s, ONE_SECOND, fade);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / p::SAMPLE_RATE;
        float buzz = 0;
        // Harmonics weighted by 1/k approximate a sawtooth, and stopping at 12 keeps the highest
        // at 1332 Hz. Pair k beats k times a second, still a whole number per loop, so the seam
        // holds; keep all frequencies here whole.
        for (int k = 1; k <= 12; ++k) {
            const float fk = static_cast<float>(k);
            buzz += (std::sin(TWO_PI * 110 * fk * t) + 0.7f * std::sin(TWO_PI * 111 * fk * t)) / fk;
        }
        const float swell = 0.8f + 0.2f * std::sin(TWO_PI * 4 * t);
        s[i] += 0.18f * buzz * swell;
    }
    // The loop filter is used because a plain one, starting from rest, would leave a step at the
    // seam.
    LowPassLoop(s, 3500);
    return LoopClip(std::move(name), std::move(s), 0.55f);
}

}  // namespace quelvar::content
