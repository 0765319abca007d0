#pragma once
// A mailbox message, kept in the profile and stored with it.
#include <cstdint>
#include <string>

namespace quelvar {

struct Mail {
    int32_t id = 0;
    std::string title;
    std::string content;
    int64_t fromID = 0;

    bool operator==(const Mail&) const = default;
};

}  // namespace quelvar
