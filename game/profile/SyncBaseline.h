#pragma once
// What the profile held when a request that brings back a server profile
// (sign-in, reload, social connect) was sent. When the reply's profile is
// adopted, the player's own gains made while the request was in flight
// (crystals picked up in a battle during a slow sign-in, a ship bought) are
// applied again on top of it instead of being lost to the server's copy:
//   cash, crystals   adopted + (local change since sending)
//   best score       the larger of adopted and local
//   ships, medals    adopted, plus those added locally since sending
// A profile replaced in between (another adoption, a reset) is no local
// change: the data manager keeps the sum of such jumps (`adoptionShift`)
// and the baseline records it, so only the player's own changes count.
#include <cstdint>
#include <vector>

namespace quelvar {

struct SyncBaseline {
    int32_t cash = 0;
    int32_t crystal = 0;
    int64_t cashShift = 0;
    int64_t crystalShift = 0;
    std::vector<int32_t> ships;
    std::vector<int32_t> medalIds;
};

// What adopting a profile kept of the local side, for the caller to report
// to the server with its next sync.
struct SyncMerge {
    bool balancesKept = false;  // local gains were applied on top of the adopted balances
    bool scoreKept = false;     // the local best score was larger than the adopted one
    bool itemsKept = false;     // ships or medals added locally were kept
};

}  // namespace quelvar
