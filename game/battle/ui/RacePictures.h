#pragma once
// What the race panel needs from the social network: the signed-in player's
// social id and friends' pictures (a cached one at once, or one fetched and
// delivered later). The social integration sets these hooks; while they are
// unset the panel shows its placeholder picture and has no own entry.
#include <cstdint>
#include <functional>
#include <string>

namespace quelvar {

struct RacePictures {
    using Texture = std::uint32_t;  // 0: none
    static inline std::function<std::string()> currentUserId;
    static inline std::function<Texture(const std::string& userId)> cached;
    // Fetches a picture of the given size and calls back with it (on the frame loop).
    static inline std::function<void(const std::string& userId, int width, int height,
                                     std::function<void(Texture)> done)>
        request;
    static void Reset() {
        currentUserId = nullptr;
        cached = nullptr;
        request = nullptr;
    }
};

}  // namespace quelvar
