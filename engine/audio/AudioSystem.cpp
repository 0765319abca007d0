/*
 * Connects audio sources, the mixer and the output device once per frame. Sources queue requests;
 * Flush turns them into mixer calls and keeps a table of the voices it started, and CollectEnded
 * removes those the mixer reports ended. Requests and table entries name their source by id, which
 * is resolved again at each use, so a source may be destroyed while its requests or voices remain.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace qv {
namespace {
constexpr std::size_t REQUESTS_RESERVED = 128;
}

AudioSystem::AudioSystem(World& w) : world(w) {
    world.AddPhaseSystem(FramePhase::Render, this);
    requests.reserve(REQUESTS_RESERVED);
    tracked.reserve(AudioMixer::MAX_LIVE_VOICES);
    builtInDevice.Open(mixer);
    device = &builtInDevice;
}

AudioSystem::~AudioSystem() {
    // The device stops pulling before the mixer goes.
    device->Close();
}

void AudioSystem::AttachDevice(IAudioDevice* next) {
    if (next == nullptr) next = &builtInDevice;
    if (next == device) return;
    // The current device is closed before the next one opens, so that two devices do not pull from
    // the one mixer at once; its queues are built for a single audio thread.
    device->Close();
    if (!next->Open(mixer)) {
        Log::Error("[Audio] The audio device could not be opened; playing silently");
        next = &builtInDevice;
        builtInDevice.Open(mixer);
    }
    device = next;
}

void AudioSystem::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Render) return;
    // Flushing before the device advances lets this frame's requests sound in this frame's block,
    // and collecting afterwards catches voices that ended in it.
    Flush();
    device->Advance(world.Time().unscaledDeltaTime);
    CollectEnded();
}

AudioSource* AudioSystem::Resolve(ObjectId owner) { return dynamic_cast<AudioSource*>(ObjectRegistry::Resolve(owner)); }

void AudioSystem::Enqueue(RequestKind kind, AudioSource& source, std::shared_ptr<const AudioClip> clip, float scale) {
    Request& r = requests.emplace_back();
    r.kind = kind;
    r.owner = source.Id();
    // The loop switch is captured at the time of the call; a change made after Play arrives as a
    // later Refresh.
    r.loop = source.Loop();
    r.clip = std::move(clip);
    r.scale = scale;
}

bool AudioSystem::HasVoices(ObjectId owner) const {
    for (const TrackedVoice& v : tracked)
        if (v.owner == owner) return true;
    for (const Request& r : requests)
        if (r.owner == owner && (r.kind == RequestKind::Play || r.kind == RequestKind::OneShot)) return true;
    return false;
}

void AudioSystem::Flush() {
    // Index loop and no references kept: nothing below adds requests, but stay
    // safe should a device callback ever do so.
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Request r = requests[i];
        AudioSource* source = Resolve(r.owner);
        switch (r.kind) {
            case RequestKind::Play:
            case RequestKind::OneShot:
                // A source destroyed since it asked plays nothing.
                if (source != nullptr) Start(r, *source);
                break;
            case RequestKind::Stop:
                StopVoices(r.owner, false);
                if (source != nullptr) source->playing = false;
                break;
            case RequestKind::Refresh:
                if (source == nullptr) break;
                for (TrackedVoice& v : tracked) {
                    if (v.owner != r.owner) continue;
                    // A one-shot of scale 0.8 on a source at volume 0.5 gets 0.4, and 0 while
                    // muted. Keeping the scale apart lets the gain be worked out afresh on each
                    // refresh.
                    v.gain = v.scale * source->Gain();
                    mixer.SetGain(v.voice, v.gain);
                    if (v.main) {
                        v.loop = source->Loop();
                        mixer.SetLoop(v.voice, v.loop);
                    }
                }
                break;
        }
    }
    requests.clear();
}

void AudioSystem::Start(const Request& r, AudioSource& source) {
    const bool main = r.kind == RequestKind::Play;
    // The old voice fades out in the mixer while the new one starts, so the two overlap briefly.
    if (main) StopVoices(r.owner, true);  // Play restarts the clip
    TrackedVoice v;
    v.owner = r.owner;
    v.clip = r.clip;
    v.scale = r.scale;
    v.gain = r.scale * source.Gain();
    v.loop = main && r.loop;
    v.main = main;
    v.voice = mixer.Play(v.clip, v.gain, v.loop);
    if (v.voice == NO_VOICE) {
        if (main) source.playing = false;
        return;
    }
    if (main) {
        source.mainVoice = v.voice;
        // Set again because a Stop flushed earlier, or the StopVoices above, may have cleared it:
        // Stop then Play in one frame must end up playing.
        source.playing = true;
    }
    // The report has to come before the push, which moves the clip out of v.
    Report(AudioEventKind::Start, v);
    tracked.push_back(std::move(v));
}

void AudioSystem::StopVoices(ObjectId owner, bool mainOnly) {
    AudioSource* source = Resolve(owner);
    for (std::size_t i = 0; i < tracked.size();) {
        TrackedVoice& v = tracked[i];
        if (v.owner != owner || (mainOnly && !v.main)) {
            ++i;
            continue;
        }
        // The entry leaves the table now although the voice is still fading; the mixer's live slot
        // holds the clip until the fade is over.
        mixer.Stop(v.voice);
        Report(AudioEventKind::Stop, v);
        if (source != nullptr && v.main) {
            source->mainVoice = NO_VOICE;
            source->playing = false;
        }
        // The last entry fills the gap, and i stays put so that the entry moved in is checked too.
        v = std::move(tracked.back());
        tracked.pop_back();
    }
}

void AudioSystem::StopAll() {
    // Queued plays are started first so that they are stopped with the rest, instead of sounding
    // on the next frame.
    Flush();
    while (!tracked.empty()) StopVoices(tracked.back().owner, false);
}

void AudioSystem::CollectEnded() {
    VoiceEnd end;
    while (mixer.PopEnded(end)) {
        // Voices stopped on request left the table when they were stopped.
        auto it = std::find_if(tracked.begin(), tracked.end(), [&](const TrackedVoice& v) { return v.voice == end.voice; });
        // Such a voice was already reported to the device as a Stop, so no second event follows.
        if (it == tracked.end()) continue;
        Report(end.reason == VoiceEndReason::Stolen ? AudioEventKind::Steal : AudioEventKind::Finish, *it);
        AudioSource* source = Resolve(it->owner);
        // The id check keeps a finished one-shot from marking the source's own clip as ended.
        if (source != nullptr && source->mainVoice == end.voice) {
            source->mainVoice = NO_VOICE;
            source->playing = false;
        }
        *it = std::move(tracked.back());
        tracked.pop_back();
    }
}

void AudioSystem::Report(AudioEventKind kind, const TrackedVoice& v) {
    AudioEvent e;
    e.kind = kind;
    e.clip = v.clip;
    e.voice = v.voice;
    // This is the voice's own gain, without the master volume or ducking.
    e.volume = v.gain;
    e.loop = v.loop;
    e.oneShot = !v.main;
    e.frame = world.Time().frameCount;
    device->OnAudioEvent(e);
}

}  // namespace qv
