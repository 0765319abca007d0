#pragma once
// The player's profile in memory. The data manager owns the one profile;
// other parts of the game change its fields in place and then save it.
// Money-like values are tamper-resistant. A profile is moved, not copied: a
// copy would share the ships and medals but not the currencies, which is never
// what a caller means (take a PlayerDataSave for a snapshot).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/prefs/Obscured.h"
#include "game/profile/Mail.h"
#include "game/profile/Medal.h"
#include "game/profile/QKReward.h"
#include "game/profile/SharedList.h"

namespace quelvar {

class PlayerData {
public:
    PlayerData() = default;
    PlayerData(PlayerData&&) = default;
    PlayerData& operator=(PlayerData&&) = default;
    PlayerData(const PlayerData&) = delete;
    PlayerData& operator=(const PlayerData&) = delete;

    // firstName, one space and lastName; lastName alone when firstName is empty.
    std::string Name() const;
    // Owns every one of the ships 1 to 5.
    bool IsFullShip() const;
    // Adds an unlocked, unequipped medal unless one with that id is already there.
    void AddMedal(int32_t medalID);

    int64_t uuid = 0;  // server account number; 0: no account yet
    std::string fbID;
    std::string iosID;
    std::string androidID;
    std::string deviceID;
    std::string firstName;
    std::string lastName;
    std::string email;
    std::string country;
    qv::ObscuredInt Cash;
    qv::ObscuredInt Crystal;
    qv::ObscuredInt BestScore;
    qv::ObscuredBool IsRemoveAds;
    qv::ObscuredBool IsFullItems;
    std::vector<Mail> mails;
    std::vector<QKReward> rewards;
    SharedList<Medal> medals;
    SharedList<int32_t> Ships;
    std::string lastLogin;
    qv::ObscuredInt dailyBonusDate;
    bool hasReward = false;
};

}  // namespace quelvar
