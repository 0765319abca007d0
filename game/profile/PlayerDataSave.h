#pragma once
// The plain snapshot of the profile: what is stored under "PLAYER_DATA" and
// what the game server sends and receives. Its JSON form is in ProfileJson.h.
#include <cstdint>
#include <string>
#include <vector>

#include "game/profile/Mail.h"
#include "game/profile/Medal.h"
#include "game/profile/PlayerData.h"
#include "game/profile/QKReward.h"

namespace quelvar {

struct PlayerDataSave {
    // The save direction: deviceID, hasReward and the nine item counts are
    // not taken from the profile (written empty, false and 0).
    static PlayerDataSave FromPlayerData(const PlayerData& player);
    // The load direction: every member but the item counts; the snapshot's
    // lists become the profile's lists (moved, not copied).
    PlayerData ToPlayerData() &&;

    int64_t uuid = 0;
    std::string fbID;
    std::string iosID;
    std::string androidID;
    std::string deviceID;
    std::string firstName;
    std::string lastName;
    std::string email;
    std::string country;
    int32_t cash = 0;
    int32_t crystal = 0;
    int32_t bestScore = 0;
    int32_t fullWeaponCount = 0;
    int32_t extraPowerCount = 0;
    int32_t bompCount = 0;
    int32_t shieldCount = 0;
    int32_t convoyShipCount = 0;
    int32_t extraHealthCount = 0;
    int32_t skipWaveCount = 0;
    int32_t extraLifeCount = 0;
    int32_t protectedSatCount = 0;
    bool isRemoveAds = false;
    bool isFullItems = false;
    std::vector<int32_t> ships;
    std::vector<Mail> mails;
    std::vector<QKReward> rewards;
    std::vector<Medal> medals;
    std::string lastLogin;
    int32_t dailyBonusDate = 0;
    bool hasReward = false;

    bool operator==(const PlayerDataSave&) const = default;
};

}  // namespace quelvar
