#pragma once
// Helpers for sounds that loop (gun fire, the beam hum): each builds a buffer
// of exactly `frames` samples whose last sample runs into its first as
// smoothly as any two neighbours inside it.
#include <cstddef>
#include <vector>

namespace quelvar::content {

// Adds everything past `frames` back onto the start, as the loop will play it
// (a shot that rings past the end is heard at the start of the next round).
void FoldLoop(std::vector<float>& samples, std::size_t frames);

// A one-pole low-pass over a loop, started from the filter's steady state in
// the loop, so the filter leaves no step at the seam.
void LowPassLoop(std::vector<float>& loop, float cutoffHz);

// For sounds without a period (noise): `samples` holds frames + fade samples;
// the `fade` samples past the end are blended into the start with equal
// power, and the buffer is cut to `frames`. The seam then joins sample
// frames - 1 to the sample that followed it in the rendering.
void CrossfadeLoop(std::vector<float>& samples, std::size_t frames, std::size_t fade);

// `count` shots, one every `interval` samples, taking the variants in turn
// (two guns firing alternately), folded into a loop of count × interval samples.
std::vector<float> RepeatLoop(const std::vector<std::vector<float>>& variants, int count,
                              std::size_t interval);

}  // namespace quelvar::content
