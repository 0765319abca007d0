#pragma once
// The enemy side of a battle on its own: the wave director runs the waves of
// the wave table against a stand-in target tagged "Player" (a ship picture
// that sways across the lower field) until the player ship exists. The demo
// drains the guns' hit points once they fire, so waves advance by themselves:
// `quelvar --demo waves [--wave N]`, in a window or headless.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace quelvar {
class EnemyGun;
}

namespace quelvar::content {

struct WavesDemoOptions {
    int firstWave = 1;            // the wave id to begin with; past 90 the random rounds follow
    float gunLifeSeconds = 2.5f;  // how long a gun fires before the drain has emptied it
                                  // (0: at once; below 0: never)
    std::string formation;        // ship ids for the first wave instead of the table's ("" keeps them)
    bool start = true;            // false: the scene without its waves (a baseline for benchmarks)
};

// Registers the scene "WavesDemo" (with the enemy templates and the tables'
// loading) and returns its name.
const char* RegisterWavesDemoScene(qv::World& world, WavesDemoOptions options);

// Empties every firing gun of the director's list over `gunLifeSeconds`.
class WavesDemoDrain final : public qv::Component {
public:
    float gunLifeSeconds = 2.5f;
    void Awake() override;
    void Update() override;

private:
    struct Drained {
        qv::Ref<EnemyGun> gun;
        int startHp = 0;
        float firing = 0;
    };
    std::vector<Drained> guns;
};

// The stand-in for the player ship: it sways slowly across the lower field,
// so aimed patterns visibly follow it.
class WavesDemoTarget final : public qv::Component {
public:
    void Update() override;

private:
    double clock = 0;
};

// Points, crystals and drops the enemy side paid out (read by tests and the log).
struct WavesDemoTally {
    long long points = 0;
    long long crystals = 0;
    int weaponDrops = 0;
    int repairDrops = 0;
    int shakes = 0;
    static WavesDemoTally& Get();
};

}  // namespace quelvar::content
