// The guns' bullet patterns, chosen so a wave reads at a glance and the
// guns ramp up with their number: the first seven fire a few aimed bullets
// or a slow ring with wide gaps, the middle seven add waves, spirals and
// seekers, the last seven fill more of the screen but always leave lanes
// (rings keep 20 degrees or more between bullets, fans stay within 80
// degrees, spirals turn fast enough that their arms stay apart).
#include "content/enemy/EnemyGunPatterns.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/battle/enemy/EnemyBulletShot.h"
#include "game/battle/enemy/EnemyGun.h"

namespace quelvar::content {
namespace {
using K = qv::BulletPatternKind;

struct GunDesign {
    K kind;
    bool aim;
    int bulletNum, wayNum;
    float betweenAngle, stepDelay, speed;
    int typeIndex;       // bullet picture "EB_<n>"
    float repeatRate;    // seconds between volleys
    void (*extra)(qv::BulletPattern&);
};

void None(qv::BulletPattern&) {}

// Gun1 .. Gun21, in the gun table's order.
const GunDesign DESIGNS[] = {
    {K::Linear, true, 3, 1, 0, 0.12f, 3.2f, 1, 1.8f, None},                                            // needle
    {K::NWay, true, 1, 3, 14, 0.1f, 2.8f, 2, 2.0f, None},                                              // triple
    {K::SpreadNWay, true, 2, 3, 18, 0.15f, 2.8f, 3, 2.2f, [](qv::BulletPattern& p) { p.spreadSpeed = 0.3f; }},
    {K::Spiral, false, 12, 1, 0, 0.1f, 2.2f, 4, 3.0f, [](qv::BulletPattern& p) { p.spiralStep = 30; }},
    {K::Circle, false, 12, 1, 0, 0.1f, 2.0f, 5, 2.6f, None},                                           // ring pulse
    {K::NWay, true, 1, 5, 12, 0.1f, 2.8f, 2, 2.2f, None},                                              // quint
    {K::Homing, true, 2, 1, 0, 0.4f, 1.8f, 6, 3.0f, [](qv::BulletPattern& p) { p.homingRange = 30; }},
    {K::Linear, true, 5, 1, 0, 0.08f, 3.6f, 1, 1.8f, None},                                            // burst
    {K::SineWaveNWay, false, 6, 3, 15, 0.15f, 2.6f, 7, 2.6f,
     [](qv::BulletPattern& p) {
         p.sineAmplitude = 30;
         p.sineStep = 40;
     }},
    {K::OverTakeNWay, true, 4, 3, 15, 0.1f, 2.2f, 3, 2.4f, [](qv::BulletPattern& p) { p.overtakeSpeed = 0.4f; }},
    {K::MultiSpiral, false, 16, 1, 0, 0.09f, 2.4f, 4, 3.2f,
     [](qv::BulletPattern& p) {
         p.spiralCount = 2;
         p.spiralStep = 22;
     }},
    {K::CircleHole, true, 18, 1, 0, 0.1f, 2.2f, 5, 2.4f, [](qv::BulletPattern& p) { p.holeSize = 70; }},
    {K::SpreadNWay, true, 2, 7, 11, 0.15f, 3.0f, 3, 2.4f, [](qv::BulletPattern& p) { p.spreadSpeed = 0.25f; }},
    {K::Homing, true, 2, 1, 0, 0.25f, 2.2f, 6, 2.6f, [](qv::BulletPattern& p) { p.homingRange = 40; }},
    {K::Random, true, 10, 1, 0, 0.06f, 2.4f, 8, 2.8f,
     [](qv::BulletPattern& p) {
         p.randomRange = 70;
         p.randomSpeed = 1.2f;
     }},
    {K::WavingNWay, true, 2, 5, 16, 0.2f, 2.6f, 7, 2.8f,
     [](qv::BulletPattern& p) {
         p.waveSpeed = 40;
         p.waveRange = 40;
     }},
    {K::MultiSpiralNWay, false, 14, 2, 8, 0.1f, 2.4f, 4, 3.4f,
     [](qv::BulletPattern& p) {
         p.spiralCount = 3;
         p.spiralStep = 14;
     }},
    {K::RandomSpiral, false, 16, 1, 0, 0.07f, 2.6f, 8, 3.0f,
     [](qv::BulletPattern& p) {
         p.spiralStep = 25;
         p.randomRange = 20;
     }},
    {K::OverTakeNWay, true, 4, 7, 10, 0.1f, 2.4f, 3, 2.8f, [](qv::BulletPattern& p) { p.overtakeSpeed = 0.35f; }},
    {K::SpiralNWay, false, 14, 3, 12, 0.1f, 2.4f, 7, 3.4f, [](qv::BulletPattern& p) { p.spiralStep = 26; }},
    {K::Paint, true, 0, 1, 6, 0.08f, 2.6f, 2, 3.6f,
     [](qv::BulletPattern& p) {
         // A chevron pointing at the player, with the lanes beside it clear.
         p.paint = {"#.......#", ".#.....#.", "..#...#..", "...#.#...", "....#...."};
     }},
};
constexpr int DESIGN_COUNT = static_cast<int>(sizeof DESIGNS / sizeof DESIGNS[0]);

const GunDesign& DesignOf(int gunNumber) {
    const int k = gunNumber < 1 ? 1 : (gunNumber > DESIGN_COUNT ? DESIGN_COUNT : gunNumber);
    return DESIGNS[k - 1];
}
}  // namespace

GunLook GunLookOf(int gunNumber) {
    GunLook look;
    look.weight = gunNumber <= 7 ? 0 : (gunNumber <= 14 ? 1 : 2);
    look.repeatRate = DesignOf(gunNumber).repeatRate;
    // Guns of one wave start together; the second volley comes a little
    // sooner than the rest, so a wave opens with a short burst.
    look.firstRepeat = look.repeatRate * 0.75f;
    // Spirals and rings turn on their own: a turret that spins with them reads worse.
    const K kind = DesignOf(gunNumber).kind;
    look.rotate = !DesignOf(gunNumber).aim ? kind == K::SineWaveNWay : true;
    return look;
}

void AddGunPattern(qv::GameObject& gun, int gunNumber) {
    const GunDesign& d = DesignOf(gunNumber);
    qv::GameObject* holder = gun.world().CreateObject("Shot", &gun.transform());
    auto* shot = holder->AddComponent<EnemyBulletShot>();
    qv::BulletPattern& p = shot->pattern;
    p.kind = d.kind;
    p.aim = d.aim;
    p.bulletNum = d.bulletNum;
    p.wayNum = d.wayNum;
    p.betweenAngle = d.betweenAngle;
    p.stepDelay = d.stepDelay;
    p.speed = d.speed;
    p.centreAngle = 180;  // straight down when not aimed
    d.extra(p);
    shot->TypeIndex = d.typeIndex;
    if (EnemyGun* owner = gun.GetComponent<EnemyGun>()) owner->shot = shot;
}

}  // namespace quelvar::content
