/*
 * Turns the text of the four ad settings into one local config and installs it with SetConfig only
 * after all of them have passed, so a refused value leaves the ad service's current config as it
 * was.
 */
#include "game/ads/AdServiceSettings.h"

#include <charconv>
#include <string>

#include "engine/ads/AdService.h"
#include "engine/core/Log.h"
#include "game/base/Settings.h"

namespace quelvar {
namespace {
bool ReadSeconds(const char* key, float& out) {
    const std::string& text = Settings::Get(key);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use: "5s" gives 5 with end at the s, and
    // is refused. The test is !(value >= 0) because it also catches NaN, which value < 0 would let
    // through.
    if (error != std::errc() || end != text.data() + text.size() || !(value >= 0) || value > 3600) {
        qv::Log::Error(std::string("[Settings] ") + key + " must be a number of seconds from 0 to 3600, not \"" +
                       text + "\"");
        return false;
    }
    out = value;
    return true;
}
}  // namespace

bool ConfigureAdServiceFromSettings() {
    qv::AdServiceConfig config;
    if (!qv::ParseAdFill(Settings::Get("adsFill"), config.fill)) {
        qv::Log::Error("[Settings] adsFill must be fill, nofill or error, not \"" + Settings::Get("adsFill") + "\"");
        return false;
    }
    if (!ReadSeconds("adsLoadSeconds", config.loadSeconds) ||
        !ReadSeconds("adsInterstitialSeconds", config.interstitialSeconds) ||
        !ReadSeconds("adsVideoSeconds", config.videoSeconds)) {
        return false;
    }
    qv::AdService::SetConfig(config);
    return true;
}

}  // namespace quelvar
