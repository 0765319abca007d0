#pragma once
// Each gun template's look, timing and bullet pattern.
namespace qv {
class GameObject;
}

namespace quelvar::content {

struct GunLook {
    int weight = 0;          // turret picture: 0 light, 1 medium, 2 heavy
    bool rotate = true;      // the turret turns toward the player
    bool recoil = true;      // the turret kicks back at each volley
    float firstRepeat = 1;   // seconds to the second volley
    float repeatRate = 1.5f; // seconds between later volleys
};

GunLook GunLookOf(int gunNumber);
// Adds the gun's bullet-pattern component to its template root.
void AddGunPattern(qv::GameObject& gun, int gunNumber);

}  // namespace quelvar::content
