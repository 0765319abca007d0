/*
 * Converts between the live profile, with its obscured values and shared lists, and the plain
 * snapshot. The two directions are not mirror images: loading takes deviceID and hasReward from a
 * snapshot, saving leaves them at their defaults. A new profile field has to be added to both
 * functions, or it is lost on the way.
 */
#include "game/profile/PlayerDataSave.h"

#include <utility>

namespace quelvar {

PlayerDataSave PlayerDataSave::FromPlayerData(const PlayerData& player) {
    PlayerDataSave save;
    save.uuid = player.uuid;
    save.fbID = player.fbID;
    save.iosID = player.iosID;
    save.androidID = player.androidID;
    save.firstName = player.firstName;
    save.lastName = player.lastName;
    save.email = player.email;
    save.country = player.country;
    save.cash = player.Cash;
    save.crystal = player.Crystal;
    save.bestScore = player.BestScore;
    save.isRemoveAds = player.IsRemoveAds;
    save.isFullItems = player.IsFullItems;
    // Copies the list itself, so later changes to the profile's ships don't reach the snapshot;
    // the medals below are treated alike.
    save.ships = *player.Ships;
    save.mails = player.mails;
    save.rewards = player.rewards;
    save.medals = *player.medals;
    save.lastLogin = player.lastLogin;
    save.dailyBonusDate = player.dailyBonusDate;
    return save;
}

// Callable only on an expiring snapshot, because its strings and lists are moved out; don't read
// them from it afterwards.
PlayerData PlayerDataSave::ToPlayerData() && {
    PlayerData player;
    player.uuid = uuid;
    player.fbID = std::move(fbID);
    player.iosID = std::move(iosID);
    player.androidID = std::move(androidID);
    player.deviceID = std::move(deviceID);
    player.firstName = std::move(firstName);
    player.lastName = std::move(lastName);
    player.email = std::move(email);
    player.country = std::move(country);
    player.Cash = cash;
    player.Crystal = crystal;
    player.BestScore = bestScore;
    player.IsRemoveAds = isRemoveAds;
    player.IsFullItems = isFullItems;
    player.Ships = SharedList<int32_t>(std::move(ships));
    player.mails = std::move(mails);
    player.rewards = std::move(rewards);
    player.medals = SharedList<Medal>(std::move(medals));
    player.lastLogin = std::move(lastLogin);
    player.dailyBonusDate = dailyBonusDate;
    player.hasReward = hasReward;
    return player;
}

}  // namespace quelvar
