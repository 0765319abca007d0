#pragma once
// A reward granted by the server, kept in the profile and stored with it.
#include <cstdint>
#include <string>

namespace quelvar {

// The server's reward kinds; the game names none of them, it only keeps the number.
enum class RewardType : int32_t {};

struct QKReward {
    int32_t id = 0;
    RewardType type{};
    int32_t number = 0;
    std::string receiveTime;
    int32_t validDate = 0;

    bool operator==(const QKReward&) const = default;
};

}  // namespace quelvar
