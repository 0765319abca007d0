/*
 * Carries out game operations asked for as JSON and describes the account and the network in the
 * same form. RunGameAction checks a command's fields and the objects it needs before it changes
 * anything, so an answer with "ok" false means that nothing was touched. The changes go through
 * the menu shell or the battle's ship instead of being written into the profile here.
 */
#include "content/GameActions.h"

#include "engine/net/Http.h"
#include "game/base/BattleHost.h"
#include "game/battle/player/BasePlayer.h"
#include "game/profile/DataManager.h"
#include "game/ui/MainUI.h"

namespace quelvar::content {

void AddAccount(const DataManager& data, nlohmann::json& profile) {
    const PlayerData& p = data.playerData;
    profile["uuid"] = p.uuid;
    profile["deviceID"] = p.deviceID;
    profile["firstName"] = p.firstName;
    profile["lastName"] = p.lastName;
    profile["rankingData"] = data.rankingData.size();
}

// Asks for the transport without creating one; when there is none, the count is 0.
nlohmann::json DescribeNetwork() {
    qv::HttpTransport* transport = qv::Http::TransportIfAny();
    return {{"requestsInFlight", transport != nullptr ? transport->InFlightCount() : 0}};
}

// The command must be an object with a string under "action", since that field is read before any
// check. Failures come back as {"ok": false, "error": ...}.
nlohmann::json RunGameAction(const nlohmann::json& command) {
    const std::string action = command["action"].get<std::string>();
    if (action == "addCash" || action == "addCrystal") {
        if (!command.contains("amount") || !command["amount"].is_number_integer()) {
            return {{"ok", false}, {"error", "\"amount\" must be an integer"}};
        }
        const int64_t amount = command["amount"].get<int64_t>();
        // The amount is read as 64 bits and compared before the cast to int, so 3000000000 is
        // refused instead of being cut to another number. Negative amounts pass and take away.
        if (amount < INT32_MIN || amount > INT32_MAX) return {{"ok", false}, {"error", "\"amount\" is out of range"}};
        const bool sync = command.value("sync", false);
        MainUI* shell = MainUI::instance();
        if (shell == nullptr) return {{"ok", false}, {"error", "the game has no menu shell"}};
        if (action == "addCash") {
            shell->AddCash(static_cast<int>(amount), sync);
        } else {
            shell->AddCrystal(static_cast<int>(amount), sync);
        }
        // Saving follows the change, so the new balance is what gets stored. Without a DataManager
        // the save is skipped and the answer is still ok.
        if (DataManager* data = DataManager::instance()) data->SaveData();
        return {{"ok", true}};
    }
    if (action == "hitShip") {
        // As an enemy bullet's hit would: the shield still stops it, the death
        // sequence follows at no hit points.
        if (!command.contains("amount") || !command["amount"].is_number_integer()) {
            return {{"ok", false}, {"error", "\"amount\" must be an integer"}};
        }
        const int64_t amount = command["amount"].get<int64_t>();
        // Negative amounts are refused, as the sign is flipped below and they would turn a hit
        // into its opposite. The largest int can be negated without overflow.
        if (amount < 0 || amount > INT32_MAX) return {{"ok", false}, {"error", "\"amount\" is out of range"}};
        BasePlayer* ship = BattleHost::playerController.Get();
        if (ship == nullptr || !BattleHost::isGameStart) return {{"ok", false}, {"error", "no battle is running"}};
        ship->SetDamge(-static_cast<int>(amount));
        return {{"ok", true}};
    }
    return {{"ok", false}, {"error", "unknown action \"" + action + "\""}};
}

}  // namespace quelvar::content
