/*
 * Makes buffers that can be played end to end by carrying what lies past the loop's end back to
 * its start. RepeatLoop lays out shots and leaves the overhang to FoldLoop, CrossfadeLoop blends
 * it in instead, and LowPassLoop filters a finished loop as if it had already been playing.
 */
#include "content/sounds/LoopTools.h"

#include <algorithm>
#include <cmath>

#include "content/procedural/Synth.h"
#include "engine/core/Math.h"

namespace quelvar::content {

void FoldLoop(std::vector<float>& samples, std::size_t frames) {
    if (frames == 0) {
        samples.clear();
        return;
    }
    if (samples.size() < frames) samples.resize(frames, 0.0f);
    // Sources lie at or past `frames` and targets before it, so no sum is read again. With 4
    // frames, samples 4 and 8 both land on 0.
    for (std::size_t i = frames; i < samples.size(); ++i) samples[i % frames] += samples[i];
    samples.resize(frames);
}

void LowPassLoop(std::vector<float>& loop, float cutoffHz) {
    const float rate = static_cast<float>(qv::procedural::SAMPLE_RATE);
    const float a = 1.0f - std::exp(-2 * qv::math::PI * std::clamp(cutoffHz, 1.0f, rate * 0.45f) / rate);
    float y = 0;
    for (int pass = 0; pass < 2; ++pass) {  // settles the filter on the loop itself
        for (float s : loop) y += a * (s - y);
    }
    for (float& s : loop) s = y += a * (s - y);
}

void CrossfadeLoop(std::vector<float>& samples, std::size_t frames, std::size_t fade) {
    fade = std::min(fade, frames);
    if (samples.size() < frames + fade) samples.resize(frames + fade, 0.0f);
    for (std::size_t i = 0; i < fade; ++i) {
        // At i = 0 the start is entirely the rendering's continuation past the end.
        const float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade);
        // The squares of the two gains add to 1; with a fade of 4 the first pair is about 0.195
        // and 0.981.
        const float in = std::sin(u * qv::math::PI * 0.5f);
        const float out = std::cos(u * qv::math::PI * 0.5f);
        samples[i] = samples[i] * in + samples[frames + i] * out;
    }
    samples.resize(frames);
}

std::vector<float> RepeatLoop(const std::vector<std::vector<float>>& variants, int count,
                              std::size_t interval) {
    const std::size_t frames = static_cast<std::size_t>(std::max(count, 1)) * interval;
    if (variants.empty()) return std::vector<float>(frames, 0.0f);
    std::vector<float> loop(frames, 0.0f);
    // A count that is a multiple of the number of variants keeps them alternating across the seam;
    // 3 shots of 2 variants play the first twice running.
    for (int n = 0; n < count; ++n) {
        const std::vector<float>& shot = variants[static_cast<std::size_t>(n) % variants.size()];
        const std::size_t at = static_cast<std::size_t>(n) * interval;
        if (loop.size() < at + shot.size()) loop.resize(at + shot.size(), 0.0f);
        for (std::size_t i = 0; i < shot.size(); ++i) loop[at + i] += shot[i];
    }
    FoldLoop(loop, frames);
    return loop;
}

}  // namespace quelvar::content
