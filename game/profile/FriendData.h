#pragma once
// A friend in the friends' ranking: social id, name, best score and, once it
// has loaded, their picture (a texture id; 0 while there is none).
#include <cstdint>
#include <string>

namespace quelvar {

struct FriendData {
    std::string userId;
    std::string name;
    int32_t score = 0;
    std::uint32_t image = 0;
};

}  // namespace quelvar
