#pragma once
// Measurements of sounds for tests.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace qv::test {

inline float PeakOf(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float peak = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::fabs(s[i]));
    return peak;
}

inline float RmsOf(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    double sum = 0;
    to = std::min(to, s.size());
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0.0f;
}

// Upward zero crossings in [from, to): about the frequency times the duration.
inline int RisingCrossings(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    int n = 0;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < std::min(to, s.size()); ++i) n += s[i - 1] < 0 && s[i] >= 0 ? 1 : 0;
    return n;
}

// Mean absolute difference between neighbouring samples: high for bright sounds.
inline float Roughness(const std::vector<float>& s) {
    double sum = 0;
    for (std::size_t i = 1; i < s.size(); ++i) sum += std::fabs(s[i] - s[i - 1]);
    return s.size() > 1 ? static_cast<float>(sum / static_cast<double>(s.size() - 1)) : 0.0f;
}

}  // namespace qv::test
