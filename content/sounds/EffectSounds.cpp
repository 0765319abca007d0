/*
 * Builds short effects by mixing oscillator and noise layers into one float buffer and handing it
 * to Finish, which sets the peak and the length. Layers simply add up, so their volumes matter
 * relative to one another, except before a saturation step, where the level of the sum also
 * decides how hard it is driven. The explosions share RenderBlast and differ in the numbers of a
 * Blast. Noise seeds are fixed offsets from SEED, so changing one changes that sound.
 */
#include "content/sounds/EffectSounds.h"

#include <cstdint>
#include <vector>

#include "content/procedural/Synth.h"
#include "engine/core/Random.h"

namespace quelvar::content {
namespace p = qv::procedural;
namespace {
constexpr std::uint64_t SEED = 0x50D0u;

// Struck sounds: instant attack, then a fall that is quick first and slow after.
p::Envelope Strike(float release, float curve = 2.0f, float attack = 0.001f) {
    // Decay 0 and sustain 1 leave only the attack and the release; with a gate of 0 the sound
    // lasts their sum, e.g. 0.001 + 0.045 = 0.046 s.
    return {attack, 0, 1, release, curve};
}

p::Tone Sweep(p::Wave wave, float fromHz, float toHz, float release, float volume, float curve = 2.0f) {
    p::Tone tone;
    tone.wave = wave;
    tone.startHz = fromHz;
    tone.endHz = toHz;
    tone.gate = 0;
    tone.envelope = Strike(release, curve);
    tone.volume = volume;
    return tone;
}

p::NoiseBurst Burst(float release, float fromHz, float toHz, float volume, std::uint64_t seed,
                    float curve = 2.0f) {
    p::NoiseBurst noise;
    noise.gate = 0;
    noise.envelope = Strike(release, curve);
    noise.lowPassStartHz = fromHz;
    noise.lowPassEndHz = toHz;
    noise.volume = volume;
    noise.seed = seed;
    return noise;
}

std::shared_ptr<qv::AudioClip> Finish(std::string name, std::vector<float> s, float peak, float seconds,
                                      float fade) {
    // The peak is set before the cut and fade, so it is measured over the whole rendering,
    // including anything FitLength then removes.
    p::Normalize(s, peak);
    p::FitLength(s, seconds, fade);
    return p::MakeClip(std::move(name), std::move(s));
}

// A blast: a bright crack darkening over a rumble, a felt thump and falling
// debris. `size` 1 is a large explosion; the parameters of the variants keep
// them apart so that a chain of explosions does not sound like one on repeat.
struct Blast {
    // Length of the finished clip. The crack's release is 0.85 of it and debris starts within its
    // first 0.55, which leaves the end to die away.
    float seconds;
    float crackFromHz, crackToHz;
    float rumbleSeconds;
    float thumpFromHz, thumpToHz, thumpSeconds;
    int debris;
    float drive;
    std::uint64_t seed;
};

std::vector<float> RenderBlast(const Blast& b) {
    std::vector<float> s;
    p::AddNoise(s, 0, Burst(b.seconds * 0.85f, b.crackFromHz, b.crackToHz, 1.0f, b.seed, 2.6f));
    // Seed + 1 gives the rumble different noise from the crack. The 0.04 s gate replaces Burst's
    // zero, so this layer lasts 0.04 s plus its release: 1.39 s when rumbleSeconds is 1.35.
    p::NoiseBurst rumble = Burst(b.rumbleSeconds, 420, 55, 1.5f, b.seed + 1, 1.6f);
    rumble.gate = 0.04f;
    rumble.envelope.attack = 0.01f;
    p::AddNoise(s, 0, rumble);
    p::AddTone(s, 0, Sweep(p::Wave::Sine, b.thumpFromHz, b.thumpToHz, b.thumpSeconds, 0.95f));
    qv::RandomStream random(b.seed);
    for (int i = 0; i < b.debris; ++i) {
        // Each piece draws its start, release and high-pass from the stream in this order, so a
        // draw added or moved changes the later ones. Later pieces are quieter: in a 1.5 s blast
        // the volume falls from about 0.39 at 0.04 s to 0.18 at 0.825 s.
        const float at = random.Range(0.04f, b.seconds * 0.55f);
        p::NoiseBurst crackle =
            Burst(random.Range(0.012f, 0.03f), 0, 0, 0.4f * (1.0f - at / b.seconds), b.seed + 100 + i);
        crackle.highPassHz = random.Range(1500.0f, 3500.0f);
        p::AddNoise(s, at, crackle);
    }
    p::Saturate(s, b.drive);
    return s;
}
}  // namespace

std::shared_ptr<qv::AudioClip> EffectSounds::Click(std::string name) {
    std::vector<float> s;
    p::AddTone(s, 0, Sweep(p::Wave::Sine, 2300, 1400, 0.035f, 0.8f, 2.5f));
    p::AddTone(s, 0, Sweep(p::Wave::Triangle, 1100, 700, 0.045f, 0.35f, 2.5f));
    p::NoiseBurst tick = Burst(0.006f, 0, 0, 0.35f, SEED + 1);
    tick.highPassHz = 4000;
    p::AddNoise(s, 0, tick);
    // The longest layer ends at 0.046 s, so the fade over the last 0.01 s falls on silence.
    return Finish(std::move(name), std::move(s), 0.6f, 0.06f, 0.01f);
}

std::shared_ptr<qv::AudioClip> EffectSounds::SwitchView(std::string name) {
    std::vector<float> s;
    p::NoiseBurst air;
    // Shorter than the attack, so the release begins when the attack ends at 0.09 s, and this
    // layer is over at 0.25 s.
    air.gate = 0.08f;
    air.envelope = {0.09f, 0.05f, 0.7f, 0.16f, 1.6f};
    air.lowPassStartHz = 700;
    air.lowPassEndHz = 5200;
    air.highPassHz = 250;
    air.seed = SEED + 2;
    p::AddNoise(s, 0, air);
    p::Tone glide;
    glide.wave = p::Wave::Triangle;
    glide.startHz = 330;
    glide.endHz = 880;
    glide.gate = 0.1f;
    glide.envelope = {0.06f, 0.05f, 0.6f, 0.12f, 1.5f};
    glide.volume = 0.3f;
    p::AddTone(s, 0, glide);
    return Finish(std::move(name), std::move(s), 0.5f, 0.32f, 0.03f);
}

std::shared_ptr<qv::AudioClip> EffectSounds::LargeExplosion(std::string name, int variant) {
    static const Blast VARIANTS[] = {
        {1.5f, 7000, 170, 1.35f, 120, 36, 0.6f, 14, 1.5f, SEED + 10},
        {1.3f, 5200, 140, 1.2f, 96, 30, 0.7f, 10, 1.8f, SEED + 20},
        {1.6f, 8500, 220, 1.45f, 140, 42, 0.5f, 18, 1.4f, SEED + 30},
    };
    // The unsigned remainder keeps the index within 0 to 2 for any int: 4 picks entry 1, and -1
    // becomes 4294967295, which picks entry 0.
    const Blast& b = VARIANTS[static_cast<unsigned>(variant) % 3];
    return Finish(std::move(name), RenderBlast(b), 0.9f, b.seconds, 0.06f);
}

std::shared_ptr<qv::AudioClip> EffectSounds::SmallExplosion(std::string name, int variant) {
    static const Blast VARIANTS[] = {
        {0.45f, 6500, 300, 0.32f, 190, 62, 0.22f, 4, 1.6f, SEED + 40},
        {0.38f, 8000, 420, 0.26f, 230, 80, 0.18f, 3, 1.9f, SEED + 50},
        {0.5f, 5200, 260, 0.36f, 165, 55, 0.25f, 5, 1.5f, SEED + 60},
    };
    const Blast& b = VARIANTS[static_cast<unsigned>(variant) % 3];
    return Finish(std::move(name), RenderBlast(b), 0.8f, b.seconds, 0.03f);
}

std::shared_ptr<qv::AudioClip> EffectSounds::PlayerHit(std::string name) {
    std::vector<float> s;
    p::Tone knock = Sweep(p::Wave::Square, 170, 58, 0.2f, 0.7f, 2.2f);
    knock.duty = 0.4f;
    p::AddTone(s, 0, knock);
    p::AddNoise(s, 0, Burst(0.14f, 2600, 350, 0.8f, SEED + 70));
    p::AddTone(s, 0.012f, Sweep(p::Wave::Saw, 420, 180, 0.1f, 0.25f));
    p::LowPass(s, 3200);
    // Driven after the low-pass, so the overtones that saturation adds are not filtered away.
    p::Saturate(s, 2.4f);
    return Finish(std::move(name), std::move(s), 0.75f, 0.26f, 0.02f);
}

std::shared_ptr<qv::AudioClip> EffectSounds::GetItem(std::string name) {
    std::vector<float> s;
    // A rising major arpeggio, each note a bell-like square with a sine an octave up.
    const float notes[] = {76, 80, 83, 88};  // E5 G#5 B5 E6
    for (int i = 0; i < 4; ++i) {
        const float hz = p::MidiToHz(notes[i]);
        // Notes start 0.045 s apart and the first three last about 0.12 s, so they overlap; the
        // last starts at 0.135 s and rings until 0.416 s, inside the 0.44 s clip.
        p::Tone bell = Sweep(p::Wave::Square, hz, hz, i == 3 ? 0.28f : 0.12f, 0.45f, 1.8f);
        bell.duty = 0.25f;
        p::AddTone(s, 0.045f * static_cast<float>(i), bell);
        p::AddTone(s, 0.045f * static_cast<float>(i), Sweep(p::Wave::Sine, 2 * hz, 2 * hz, 0.1f, 0.25f));
    }
    p::LowPass(s, 7000);
    return Finish(std::move(name), std::move(s), 0.6f, 0.44f, 0.03f);
}

std::shared_ptr<qv::AudioClip> EffectSounds::HommingExplosion(std::string name) {
    const Blast b{0.55f, 6000, 260, 0.4f, 150, 50, 0.28f, 5, 1.7f, SEED + 80};
    return Finish(std::move(name), RenderBlast(b), 0.75f, b.seconds, 0.04f);
}

std::shared_ptr<qv::AudioClip> EffectSounds::HommingFly(std::string name) {
    std::vector<float> s;
    p::NoiseBurst thrust;
    thrust.gate = 0.3f;
    thrust.envelope = {0.05f, 0.1f, 0.75f, 0.25f, 1.5f};
    thrust.lowPassStartHz = 500;
    thrust.lowPassEndHz = 3400;
    thrust.highPassHz = 180;
    thrust.seed = SEED + 90;
    p::AddNoise(s, 0, thrust);
    p::Tone whine;
    whine.wave = p::Wave::Sine;
    whine.startHz = 320;
    whine.endHz = 760;
    // Same gate and release as the thrust, so both layers end together at 0.55 s.
    whine.gate = 0.3f;
    whine.envelope = {0.04f, 0.1f, 0.6f, 0.25f, 1.5f};
    whine.volume = 0.25f;
    whine.vibratoHz = 18;
    whine.vibratoSemitones = 0.4f;
    p::AddTone(s, 0, whine);
    return Finish(std::move(name), std::move(s), 0.55f, 0.58f, 0.04f);
}

std::shared_ptr<qv::AudioClip> EffectSounds::PlayerExplosion(std::string name) {
    const Blast b{2.1f, 9000, 120, 1.9f, 95, 26, 0.9f, 24, 1.6f, SEED + 100};
    std::vector<float> s = RenderBlast(b);
    // A second, lower burst a moment later: the hull going up after the first hit.
    const Blast after{1.5f, 4000, 90, 1.4f, 70, 24, 0.8f, 10, 1.3f, SEED + 110};
    std::vector<float> second = RenderBlast(after);
    // 0.22 s is 9702 samples. With these numbers the second blast ends at about 1.66 s, before the
    // first does at 1.94 s; the resize keeps the writes in range if longer values are chosen. Each
    // blast was saturated in RenderBlast, and the sum is not saturated again.
    const std::size_t offset = static_cast<std::size_t>(0.22f * p::SAMPLE_RATE);
    if (s.size() < offset + second.size()) s.resize(offset + second.size(), 0.0f);
    for (std::size_t i = 0; i < second.size(); ++i) s[offset + i] += 0.8f * second[i];
    return Finish(std::move(name), std::move(s), 0.92f, b.seconds, 0.08f);
}

}  // namespace quelvar::content
