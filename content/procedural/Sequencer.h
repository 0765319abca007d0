#pragma once
// A step sequencer for loops: tracks of notes or drum hits on a grid of
// steps (sixteenths by default), rendered into one seamless loop. Whatever
// rings past the loop's end (a release, an echo, a filter's memory) is folded
// back onto its start, so the last sample runs into the first as smoothly as
// any two neighbours inside the loop.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/procedural/Synth.h"

namespace qv::procedural {

struct Note {
    int step = 0;
    float midi = 69;          // A4
    float lengthSteps = 1;
    float velocity = 1;
};

enum class Drum { Kick, Snare, Hat, OpenHat };

struct Instrument {
    bool isDrum = false;
    Drum drum = Drum::Kick;
    // For pitched tracks: wave, envelope, volume, duty and vibrato; each note
    // sets the pitch and how long it is held.
    Tone tone;
    float detuneCents = 0;  // adds a second, slightly detuned oscillator (a thicker sound)
    float gateShare = 0.85f;  // the part of a note's length it is held before its release
};

struct Track {
    std::string name;
    Instrument instrument;
    std::vector<Note> notes;
    float volume = 1;
    float lowPassHz = 0;  // 0: unfiltered
    // An echo `echoSteps` behind, each repeat `echoFeedback` as loud, mixed in at `echoMix`.
    float echoSteps = 0;
    float echoFeedback = 0;
    float echoMix = 0;
};

struct Sequence {
    float bpm = 120;
    int stepsPerBeat = 4;
    int beatsPerBar = 4;
    int bars = 4;
    std::vector<Track> tracks;
    // When set, rendering reads it between notes and gives up (an empty
    // loop) once it is true: a worker making music for a run that is ending.
    const std::atomic<bool>* stop = nullptr;

    int Steps() const { return bars * beatsPerBar * stepsPerBeat; }
    float StepSeconds() const { return 60.0f / bpm / static_cast<float>(stepsPerBeat); }
    float Seconds() const { return static_cast<float>(Steps()) * StepSeconds(); }
    int LoopFrames() const;
};

// A MIDI note number from a name: "A4" is 69, "C#3" 49, "Bb2" 46; -1 when not a note.
float NoteNumber(std::string_view name);
// One token per step, separated by spaces: a note ("A2") or chord ("A3+C4+E4")
// starts, "-" holds what sounds one more step, "." is a rest; "|" only
// separates bars for the reader. Logs and skips tokens it cannot read.
std::vector<Note> ParseNotes(std::string_view pattern, int firstStep = 0);
// One character per step: "x" a hit, "o" a soft hit, "." nothing; spaces and "|" are ignored.
std::vector<Note> ParseHits(std::string_view pattern, int firstStep = 0);

// Exactly sequence.LoopFrames() samples at SAMPLE_RATE, not normalised;
// empty when the sequence's stop flag ended it.
std::vector<float> RenderLoop(const Sequence& sequence);
// The loop as a clip, scaled to `peak`; null when stopped.
std::shared_ptr<AudioClip> RenderLoopClip(std::string name, const Sequence& sequence, float peak = 0.85f);

}  // namespace qv::procedural
