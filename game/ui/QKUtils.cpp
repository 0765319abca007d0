/*
 * Resolves a medal id in two lookups, first its config record and then the loaded texture, and
 * logs which of them failed.
 */
#include "game/ui/QKUtils.h"

#include <string>

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "game/base/GameConfig.h"
#include "game/tables/ConfigManager.h"

namespace quelvar {

const qv::Texture* QKUtils::LoadMedalTexture(int medalID) {
    // A medal table that is not set gives the same result as an unknown id: an error in the log
    // and null.
    const MedalConfigRecord* record =
        ConfigManager::medalConfig ? ConfigManager::medalConfig->GetRecord(medalID) : nullptr;
    if (record == nullptr) {
        qv::Log::Error("[QKUtils] No medal record " + std::to_string(medalID));
        return nullptr;
    }
    const std::string path = std::string(GameConfig::MEDAL_TEXTTURE_PATH) + record->textureName;
    const qv::Texture* texture = qv::Textures::Find(path);
    if (texture == nullptr) qv::Log::Error("[QKUtils] No medal picture " + path);
    return texture;
}

bool QKUtils::ConnectedToInternet() {
    // This is the platform's report on the network, not proof that a server answers.
    return qv::Device::InternetReachability() != qv::NetworkReachability::NotReachable;
}

}  // namespace quelvar
