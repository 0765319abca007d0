// Adopting the game server's copy of the profile.
#include <algorithm>
#include <limits>

#include "game/profile/DataManager.h"
#include "game/profile/ProfileSeams.h"

namespace quelvar {
namespace {
// Saturates instead of wrapping: 2147483000 plus a gain of 1000 becomes 2147483647, not a negative
// balance.
int32_t Clamp32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

bool Contains(const std::vector<int32_t>& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

bool HasMedal(const SharedList<Medal>& medals, int32_t id) {
    return std::any_of(medals.begin(), medals.end(), [id](const Medal& m) { return m.id == id; });
}
}  // namespace

// The shifts are captured together with the balances, so a later merge can tell what the player
// earned or spent from what a replaced profile changed.
SyncBaseline DataManager::CaptureSyncBaseline() const {
    SyncBaseline baseline;
    baseline.cash = playerData.Cash;
    baseline.crystal = playerData.Crystal;
    baseline.cashShift = cashShift;
    baseline.crystalShift = crystalShift;
    baseline.ships.assign(playerData.Ships.begin(), playerData.Ships.end());
    for (const Medal& medal : playerData.medals) baseline.medalIds.push_back(medal.id);
    return baseline;
}

void DataManager::SyncData(PlayerDataSave snapshot) { Adopt(std::move(snapshot), nullptr); }

SyncMerge DataManager::SyncData(PlayerDataSave snapshot, const SyncBaseline& sentWith) {
    return Adopt(std::move(snapshot), &sentWith);
}

// Without a baseline the server's copy wins outright, except for the perk and the starter medal;
// with one, local changes made since the capture are laid over it.
SyncMerge DataManager::Adopt(PlayerDataSave snapshot, const SyncBaseline* sentWith) {
    PlayerData adopted = std::move(snapshot).ToPlayerData();
    if (adopted.medals.empty()) adopted.medals->push_back(StarterMedal(1));
    // The all-items perk, once bought, is never lost to a server copy that missed it.
    const bool reportPerk = profileReady && playerData.IsFullItems && !adopted.IsFullItems;
    if (reportPerk) adopted.IsFullItems = true;

    SyncMerge merge;
    if (sentWith != nullptr && profileReady) {
        // The change since the capture, less the jumps made by replacements meanwhile. Captured at
        // 100 with shift 0, moved to 150 by another reply (shift 50), then 30 earned: (180 - 100)
        // - (50 - 0) = 30. Spending gives a negative gain, which is carried over too.
        const int64_t cashGain = (static_cast<int64_t>(playerData.Cash) - sentWith->cash) - (cashShift - sentWith->cashShift);
        const int64_t crystalGain =
            (static_cast<int64_t>(playerData.Crystal) - sentWith->crystal) - (crystalShift - sentWith->crystalShift);
        if (cashGain != 0 || crystalGain != 0) {
            adopted.Cash = Clamp32(static_cast<int64_t>(adopted.Cash) + cashGain);
            adopted.Crystal = Clamp32(static_cast<int64_t>(adopted.Crystal) + crystalGain);
            merge.balancesKept = true;
        }
        // A best score is a maximum, not a sum, so the higher one stays and no baseline is needed.
        if (playerData.BestScore > adopted.BestScore) {
            adopted.BestScore = static_cast<int32_t>(playerData.BestScore);
            merge.scoreKept = true;
        }
        for (int32_t ship : playerData.Ships) {
            // A ship already in the baseline but absent from the reply stays removed, as the
            // server decides about those. The second test prevents duplicates.
            if (!Contains(sentWith->ships, ship) && !Contains(*adopted.Ships, ship)) {
                adopted.Ships->push_back(ship);
                merge.itemsKept = true;
            }
        }
        for (const Medal& medal : playerData.medals) {
            if (!Contains(sentWith->medalIds, medal.id) && !HasMedal(adopted.medals, medal.id)) {
                adopted.medals->push_back(medal);
                merge.itemsKept = true;
            }
        }
    }
    // Everything kept from the old profile has to be read before this line replaces it; saving
    // afterwards stores the merged result.
    ReplaceProfile(std::move(adopted));
    SaveData();
    // After the replacement, so the report carries the adopted account's uuid.
    if (reportPerk) ProfileSeams::BuyFullItem();
    return merge;
}

}  // namespace quelvar
