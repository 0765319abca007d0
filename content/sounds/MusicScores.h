#pragma once
// The game's three music loops, written for the step sequencer: a calm
// hangar theme for the menus and two battle tracks that differ in key, tempo
// and drive (one is drawn for each battle). Each loop is eight bars and
// loops seamlessly.
#include <memory>
#include <string>

#include "content/procedural/Sequencer.h"
#include "engine/audio/AudioClip.h"

namespace quelvar::content {

class MusicScores {
public:
    // F major, 96 beats a minute: arpeggios over soft pads, a tune in the second half.
    static qv::procedural::Sequence Hangar();
    // E minor, 150 beats a minute: galloping bass, a square lead, busy drums.
    static qv::procedural::Sequence Interceptor();
    // D minor, 128 beats a minute, half-time: a heavy saw arpeggio under slow, wide lead lines.
    static qv::procedural::Sequence Dreadnought();

    // The score rendered, lightly saturated and scaled to a safe peak; null
    // when the score's stop flag ended the rendering.
    static std::shared_ptr<qv::AudioClip> Render(std::string name, const qv::procedural::Sequence& score);
};

}  // namespace quelvar::content
