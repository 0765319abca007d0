/*
 * Mixes clips into blocks of output in software, with the work split between a main thread that
 * queues commands and an audio thread that carries them out. Play takes a free slot and pushes a
 * command; Mix or Advance drains that queue first, moves the voices through the block and pushes a
 * report when one ends. PopEnded takes the report, drops the clip and frees the slot, so it must
 * be called regularly or Play runs out of slots. Mix and Advance share RampGain and StepPosition,
 * which keeps voice ends on the same output frame.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace qv {
namespace {
constexpr int SLOT_BITS = 8;
static_assert((1 << SLOT_BITS) == AudioMixer::MAX_LIVE_VOICES, "a voice id's low bits name its live slot");
constexpr std::uint32_t MAX_GENERATION = (1u << (32 - SLOT_BITS)) - 1;

// An id is the slot in its low 8 bits and the slot's generation above them: slot 3 in generation 2
// gives 2 * 256 + 3 = 515.
int SlotOf(VoiceId id) { return static_cast<int>(id & ((1u << SLOT_BITS) - 1)); }
std::uint32_t GenerationOf(VoiceId id) { return id >> SLOT_BITS; }
float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
}  // namespace

AudioMixer::AudioMixer(int outputSampleRate) {
    SetOutputSampleRate(outputSampleRate);
    // Lowest slot first, so ids read naturally in logs and tests.
    for (int i = 0; i < MAX_LIVE_VOICES; ++i) freeSlots[i] = static_cast<std::uint16_t>(MAX_LIVE_VOICES - 1 - i);
    freeCount = MAX_LIVE_VOICES;
}

// ---------------------------------------------------------------- main thread

VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float gain, bool loop) {
    if (!clip || !clip->IsPlayable()) {
        Log::Error(std::string("[Audio] Cannot play ") + (clip ? "the unplayable clip \"" + clip->name + "\"" : "a missing clip"));
        return NO_VOICE;
    }
    // A slot stays taken through the voice's fade and until PopEnded collects its end, so this can
    // be reached with few voices sounding.
    if (freeCount == 0) {
        Log::Error("[Audio] Too many voices waiting for the audio device; \"" + clip->name + "\" not played");
        return NO_VOICE;
    }
    const int slot = freeSlots[freeCount - 1];
    LiveSlot& live = liveSlots[slot];
    // Generations run from 1 to MAX_GENERATION and skip 0 on wrapping; generation 0 in slot 0
    // would make an id equal to NO_VOICE. The very first voice gets slot 0, generation 1, id 256.
    const std::uint32_t generation = live.generation >= MAX_GENERATION ? 1 : live.generation + 1;
    const VoiceId id = (generation << SLOT_BITS) | static_cast<std::uint32_t>(slot);

    Command command;
    command.kind = CommandKind::Play;
    command.voice = id;
    command.samples = clip->samples.data();
    command.frames = clip->Frames();
    command.channels = clip->channels;
    command.sampleRate = clip->sampleRate;
    command.gain = Clamp01(gain);
    command.loop = loop;
    // The slot is claimed after the push succeeds, so a full queue leaves the free list and the
    // generation untouched. The audio thread may already be reading the samples by then; the clip
    // parameter keeps them alive until it is moved into the slot.
    if (!commands.Push(command)) {
        if (!queueFullLogged) Log::Error("[Audio] The audio command queue is full; sounds are being dropped");
        queueFullLogged = true;
        return NO_VOICE;
    }
    // One flag serves Play and Send, and a successful Play is what resets it, so a long spell of
    // full queue logs a single line.
    queueFullLogged = false;
    --freeCount;
    live.generation = generation;
    live.live = true;
    live.clip = std::move(clip);
    return id;
}

void AudioMixer::Send(const Command& command) {
    if (commands.Push(command)) return;
    if (!queueFullLogged) Log::Error("[Audio] The audio command queue is full; a stop or change was lost");
    queueFullLogged = true;
}

// This queues the fade and nothing more: the voice stays live, and its slot and clip stay held,
// until PopEnded returns its end.
void AudioMixer::Stop(VoiceId voice) {
    if (!IsLive(voice)) return;
    Command command;
    command.kind = CommandKind::Stop;
    command.voice = voice;
    Send(command);
}

void AudioMixer::SetGain(VoiceId voice, float gain) {
    if (!IsLive(voice)) return;
    Command command;
    command.kind = CommandKind::Gain;
    command.voice = voice;
    command.gain = Clamp01(gain);
    Send(command);
}

void AudioMixer::SetLoop(VoiceId voice, bool loop) {
    if (!IsLive(voice)) return;
    Command command;
    command.kind = CommandKind::Loop;
    command.voice = voice;
    command.loop = loop;
    Send(command);
}

void AudioMixer::StopAll() {
    Command command;
    command.kind = CommandKind::StopAll;
    Send(command);
}

void AudioMixer::SetMasterVolume(float volume) { masterVolume.store(Clamp01(volume), std::memory_order_relaxed); }

// The constructor comes through here too, so an unusable rate leaves the default in place. The
// lower bound also keeps the divisions by the rate in StartVoice and FadeStep away from zero.
void AudioMixer::SetOutputSampleRate(int rate) {
    if (rate < 1000 || rate > 384000) {
        Log::Error("[Audio] Unusable output sample rate " + std::to_string(rate) + "; keeping " +
                   std::to_string(OutputSampleRate()));
        return;
    }
    outputRate.store(rate, std::memory_order_relaxed);
}

// The generation check rejects an old id whose slot has since gone to a newer voice: after slot 0
// is reused, id 256 no longer matches generation 2.
bool AudioMixer::IsLive(VoiceId voice) const {
    if (voice == NO_VOICE) return false;
    const LiveSlot& live = liveSlots[SlotOf(voice)];
    return live.live && live.generation == GenerationOf(voice);
}

bool AudioMixer::PopEnded(VoiceEnd& out) {
    while (ended.Pop(out)) {
        LiveSlot& live = liveSlots[SlotOf(out.voice)];
        if (!live.live || live.generation != GenerationOf(out.voice)) continue;  // cannot happen; stay safe
        live.live = false;
        live.clip.reset();
        // The free list is a stack, so the slot freed last is the next one Play hands out, under a
        // new generation.
        freeSlots[freeCount++] = static_cast<std::uint16_t>(SlotOf(out.voice));
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- audio thread

void AudioMixer::ApplyCommands() {
    Command command;
    while (commands.Pop(command)) {
        switch (command.kind) {
            case CommandKind::Play:
                StartVoice(command);
                break;
            case CommandKind::Stop:
                if (Voice* v = FindVoice(command.voice)) {
                    v->stopping = true;
                    v->targetGain = 0.0f;
                }
                break;
            case CommandKind::StopAll:
                // Commands run in queue order, so this fades the voices started by earlier
                // commands and leaves a Play queued after it alone.
                for (Voice& v : voices) {
                    if (v.id == NO_VOICE) continue;
                    v.stopping = true;
                    v.targetGain = 0.0f;
                }
                break;
            case CommandKind::Gain:
                // A stopping voice ignores gain changes; a raised target would keep its gain from
                // reaching zero, and the voice would not end.
                if (Voice* v = FindVoice(command.voice); v != nullptr && !v->stopping) v->targetGain = command.gain;
                break;
            case CommandKind::Loop:
                if (Voice* v = FindVoice(command.voice)) v->loop = command.loop;
                break;
        }
    }
}

AudioMixer::Voice* AudioMixer::FindVoice(VoiceId id) {
    for (Voice& v : voices) {
        if (v.id == id && id != NO_VOICE) return &v;
    }
    return nullptr;
}

void AudioMixer::StartVoice(const Command& command) {
    Voice* chosen = nullptr;
    for (Voice& v : voices) {
        if (v.id == NO_VOICE) {
            chosen = &v;
            break;
        }
    }
    if (chosen == nullptr) {
        // All busy: the oldest fading voice, else the oldest of all.
        Voice* oldest = nullptr;
        Voice* oldestFading = nullptr;
        for (Voice& v : voices) {
            if (oldest == nullptr || v.order < oldest->order) oldest = &v;
            if (v.stopping && (oldestFading == nullptr || v.order < oldestFading->order)) oldestFading = &v;
        }
        chosen = oldestFading != nullptr ? oldestFading : oldest;
        // The old voice must be reported before its fields are overwritten, since the report
        // carries its id. It is cut at once, without a fade.
        EndVoice(*chosen, VoiceEndReason::Stolen);
    }
    Voice& v = *chosen;
    v.id = command.voice;
    v.samples = command.samples;
    v.frames = command.frames;
    v.channels = command.channels;
    v.position = 0;
    // Clip frames per output frame: a 22050 Hz clip at 44100 Hz steps by 0.5. The step is fixed
    // here, so a later change of output rate affects voices started after it.
    v.step = static_cast<double>(command.sampleRate) / outputRate.load(std::memory_order_relaxed);
    // A voice starts at its full gain: the clip's own attack shapes its start.
    v.gain = command.gain;
    v.targetGain = command.gain;
    v.loop = command.loop;
    v.stopping = false;
    v.order = nextOrder++;
}

void AudioMixer::EndVoice(Voice& voice, VoiceEndReason reason) {
    // The queue holds more entries than there can be live voices, so this never fails.
    ended.Push(VoiceEnd{voice.id, reason});
    voice.id = NO_VOICE;
    voice.samples = nullptr;
    voice.stopping = false;
}

// The min and max land the gain exactly on its target, so the comparison with != settles. Reaching
// zero ends a voice only when it is stopping; one merely set to gain 0 plays on silently.
bool AudioMixer::RampGain(Voice& v, float fadeStep) {
    if (v.gain != v.targetGain) {
        v.gain = v.gain < v.targetGain ? std::min(v.targetGain, v.gain + fadeStep) : std::max(v.targetGain, v.gain - fadeStep);
    }
    if (v.stopping && v.gain <= 0.0f) {
        EndVoice(v, VoiceEndReason::Stopped);
        return false;
    }
    return true;
}

bool AudioMixer::StepPosition(Voice& v) {
    v.position += v.step;
    if (v.position >= v.frames) {
        if (!v.loop) {
            EndVoice(v, VoiceEndReason::Finished);
            return false;
        }
        // Taking the remainder keeps the fraction past the end, so a loop holds its pitch and
        // timing: in a 100-frame clip, 99.5 plus a step of 1 gives 100.5 and wraps to 0.5. It also
        // copes with a step longer than the clip.
        v.position = std::fmod(v.position, static_cast<double>(v.frames));
    }
    return true;
}

// Gain change per output frame for a full-scale ramp. At 44100 Hz that is 1 / 176.4, so a fade
// from 1 to 0 takes 177 frames and one from 0.5 takes 89.
float AudioMixer::FadeStep() const {
    return 1.0f / (FADE_SECONDS * static_cast<float>(outputRate.load(std::memory_order_relaxed)));
}

bool AudioMixer::MixVoice(Voice& v, float* out, int frames, int channels, float fadeStep) {
    const int last = v.frames - 1;
    for (int f = 0; f < frames; ++f) {
        if (!RampGain(v, fadeStep)) return false;
        // StepPosition has kept the position below the frame count, so i is a valid frame.
        // Position 2.25 blends three quarters of frame 2 with a quarter of frame 3.
        const int i = static_cast<int>(v.position);
        const float t = static_cast<float>(v.position - i);
        // The frame after the last is the first again when looping, so a
        // loop's seam interpolates like any other pair of frames.
        const int j = i < last ? i + 1 : (v.loop ? 0 : last);
        const float* a = v.samples + static_cast<std::ptrdiff_t>(i) * v.channels;
        const float* b = v.samples + static_cast<std::ptrdiff_t>(j) * v.channels;
        const float left = (a[0] + (b[0] - a[0]) * t) * v.gain;
        const float right = v.channels == 2 ? (a[1] + (b[1] - a[1]) * t) * v.gain : left;
        float* frame = out + static_cast<std::ptrdiff_t>(f) * channels;
        if (channels == 1) {
            frame[0] += 0.5f * (left + right);
        } else {
            frame[0] += left;
            frame[1] += right;
        }
        if (!StepPosition(v)) return false;
    }
    return true;
}

namespace {
// Steps of a few binary digits (1, 0.5, 0.75: clips at the output rate or at
// its half) keep every position a multiple of 2^-20 below 2^32, which a double
// holds exactly, so position + k * step is what k additions give.
constexpr double EXACT_UNIT = 1048576.0;  // 2^20
// A step of 0.5 scales to the whole number 524288 and passes; 44100 / 48000 = 0.91875 scales to
// 963379.2 and fails. The limits on step and frames keep positions well inside the exact range.
bool StepsAddExactly(double step, int frames) {
    const double scaled = step * EXACT_UNIT;
    return step > 0 && step < 2048.0 && frames < (1 << 30) && scaled == std::floor(scaled);
}
}  // namespace

bool AudioMixer::AdvanceVoice(Voice& v, int frames, float fadeStep) {
    int left = frames;
    // Ramps last a few hundred frames at most; they go frame by frame as in MixVoice.
    while (left > 0 && (v.gain != v.targetGain || v.stopping)) {
        // The order matters: when RampGain ends the voice, the short circuit skips StepPosition,
        // which could otherwise report a second end.
        if (!RampGain(v, fadeStep) || !StepPosition(v)) return false;
        --left;
    }
    // For other steps, repeated addition rounds a little each time, so the additions are done one
    // by one to collect the same rounding as Mix.
    if (!StepsAddExactly(v.step, v.frames)) {
        for (; left > 0; --left) {
            if (!StepPosition(v)) return false;
        }
        return true;
    }
    const double end = static_cast<double>(v.frames);
    while (left > 0) {
        // The frame count k at which the clip runs out: the first with position + k * step >= end.
        auto k = static_cast<long long>(std::ceil((end - v.position) / v.step));
        // With 100 frames, position 98.5 and step 0.5, k is 1.5 / 0.5 = 3. If 2 frames are left
        // the voice rests at 99.5; if 10 are left it ends, or loops to 0 with 7 to go. The two
        // loops below correct a k that the division rounded off by one.
        if (k < 1) k = 1;
        while (k > 1 && v.position + static_cast<double>(k - 1) * v.step >= end) --k;
        while (v.position + static_cast<double>(k) * v.step < end) ++k;
        if (k > left) {
            v.position += static_cast<double>(left) * v.step;
            return true;
        }
        if (!v.loop) {
            EndVoice(v, VoiceEndReason::Finished);
            return false;
        }
        v.position = std::fmod(v.position + static_cast<double>(k) * v.step, end);
        left -= static_cast<int>(k);
    }
    return true;
}

void AudioMixer::Advance(int frames) {
    if (frames <= 0) return;
    ApplyCommands();
    const float fadeStep = FadeStep();
    int active = 0;
    for (Voice& v : voices) {
        if (v.id == NO_VOICE) continue;
        if (AdvanceVoice(v, frames, fadeStep)) ++active;
    }
    sounding.store(active, std::memory_order_relaxed);
}

void AudioMixer::Mix(float* out, int frames, int channels) {
    if (out == nullptr || frames <= 0 || channels <= 0) return;
    ApplyCommands();
    const std::size_t count = static_cast<std::size_t>(frames) * channels;
    std::fill(out, out + count, 0.0f);
    const float fadeStep = FadeStep();
    int active = 0;
    for (Voice& v : voices) {
        if (v.id == NO_VOICE) continue;
        if (MixVoice(v, out, frames, channels, fadeStep)) ++active;
    }
    // The volume is read once, so a block has one master level throughout. Clamping comes after
    // scaling: two voices adding up to 1.6 at master 0.5 give 0.8 and are not clipped.
    const float master = masterVolume.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < count; ++i) {
        const float s = out[i] * master;
        out[i] = s < -1.0f ? -1.0f : (s > 1.0f ? 1.0f : s);
    }
    sounding.store(active, std::memory_order_relaxed);
}

}  // namespace qv
