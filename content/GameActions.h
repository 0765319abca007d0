#pragma once
// What the automation interface sees of the profile and the network, and the
// game operations it may ask for (as a menu screen would ask them):
//   {"cmd":"game","action":"addCrystal","amount":25,"sync":true}
//   {"cmd":"game","action":"addCash","amount":-10,"sync":false}
#include <nlohmann/json.hpp>

namespace quelvar {
class DataManager;
}

namespace quelvar::content {

// Adds the profile's server account (number, identities, names; never its
// secret) and the size of the score ranking to an automation profile object.
void AddAccount(const DataManager& data, nlohmann::json& profile);
// {"requestsInFlight": HTTP transfers started and not yet ended}.
nlohmann::json DescribeNetwork();
nlohmann::json RunGameAction(const nlohmann::json& command);

}  // namespace quelvar::content
