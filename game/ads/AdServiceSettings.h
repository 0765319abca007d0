#pragma once
// The local ad provider's behaviour comes from the settings "adsFill",
// "adsLoadSeconds", "adsInterstitialSeconds" and "adsVideoSeconds", so a
// player or a test run can see every path of the ad flow: no fill, failed
// loads, slow loads.

namespace quelvar {

// False (and logged) when a value is not understood; nothing is changed then.
bool ConfigureAdServiceFromSettings();

}  // namespace quelvar
