#include "content/enemy/WavesDemo.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/demo/RenderDemoActors.h"
#include "content/enemy/EnemyTemplates.h"
#include "content/procedural/ArtFactory.h"
#include "content/sounds/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/pool/PoolManager.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "game/base/SoundManager.h"
#include "game/battle/enemy/BulletEnemyPool.h"
#include "game/battle/enemy/DeStructEffect.h"
#include "game/battle/enemy/EnemyBulletShot.h"
#include "game/battle/enemy/EnemyGun.h"
#include "game/battle/enemy/EnemyRateController.h"
#include "game/battle/enemy/EnemySeams.h"
#include "game/tables/ConfigManager.h"

namespace quelvar::content {
namespace {
constexpr const char* SCENE = "WavesDemo";
constexpr const char* BACKGROUND = "Art/WavesBackground";
constexpr const char* TARGET_SHIP = "Art/WavesTarget";
// Shared by BuildScene and WavesDemoTarget::Update, so the ship doesn't jump vertically on its
// first update.
constexpr float TARGET_Y = -6.2f;
constexpr std::size_t BATTLE_TWEENS = 256;

// Starts the director once every object of the scene is awake, and logs
// each wave as it comes.
class WavesDemoStart final : public qv::Component {
public:
    WavesDemoOptions options;
    void Start() override {
        // The tables are all packed with the game, so they load at once.
        if (ConfigManager* config = ConfigManager::instance()) config->Init([] {});
        EnemyRateController* director = EnemyRateController::instance();
        if (director == nullptr || !ConfigManager::waveConfig || !options.start) return;
        // The formation is swapped in before PrepareEnemy and StartEmemys, so both run with the
        // changed table in place.
        if (!options.formation.empty()) ReplaceFirstFormation();
        // Wave ids count from 1 and the index from 0: firstWave 12 gives index 11. Zero or a
        // negative id is clamped to index 0.
        director->currentIndexWave = std::max(0, options.firstWave - 1);
        director->PrepareEnemy();
        // Past the ordered waves the next ones are random.
        if (director->currentIndexWave >= EnemyRateController::ORDERED_WAVES) director->currentRound = 2;
        director->StartEmemys();
    }
    void Update() override {
        const EnemyRateController* director = EnemyRateController::instance();
        // The counter is compared once a frame, so nothing is logged before the first wave, and
        // two waves spawned between updates give one line, for the later one.
        if (director == nullptr || director->WavesSpawned() == logged) return;
        logged = director->WavesSpawned();
        qv::Log::Message("[WavesDemo] Wave " + std::to_string(director->currentWaveConfig.id) + " (round " +
                         std::to_string(director->currentRound) + ", bullet damage x" +
                         std::to_string(director->rateDame) + ")");
    }

private:
    void ReplaceFirstFormation() const {
        // Edits a copy and then swaps the shared pointer, so the loaded table itself stays as it
        // was. All three ship lists of the matching wave get the same formation; if no record has
        // that id, the copy equals the table.
        auto waves = std::make_shared<WaveConfig>(*ConfigManager::waveConfig);
        for (WaveConfigRecord& wave : waves->records) {
            if (wave.id != options.firstWave) continue;
            wave.shipidlist_1 = wave.shipidlist_2 = wave.shipidlist_3 = options.formation;
        }
        ConfigManager::waveConfig = waves;
    }

    int logged = 0;
};

// Connects the enemy code to this scene's camera, sounds and tally. The hooks are global and can
// outlive the scene, so the camera is held as a Ref and checked on each shake. The tally is zeroed
// here, so every build of the scene counts from zero.
void InstallSeams(qv::Ref<qv::Transform> camera) {
    EnemySeams::Reset();
    WavesDemoTally::Get() = {};
    const int width = qv::Screen::Width(), height = qv::Screen::Height();
    // Width and height are scaled separately from a 768 by 1024 reference: a 540 by 960 screen
    // gives about 0.70 and 0.94.
    EnemySeams::metrics = {.scaleRatioWidth = static_cast<float>(width) / 768.0f,
                           .scaleRatioHeight = static_cast<float>(height) / 1024.0f,
                           .rate = 1,
                           .screenWidth = width,
                           .screenHeight = height};
    EnemySeams::shakeCamera = [camera](float time, float intensity) {
        // Counted before the camera check, so the tally grows even when there is no camera left to
        // shake.
        ++WavesDemoTally::Get().shakes;
        if (qv::Transform* t = camera.Get()) qv::Tween::Shake(*t, time, {intensity, intensity, intensity}, 0.1f, 0.12f);
    };
    EnemySeams::smallExplosion = [] {
        if (SoundManager::IsInstanceValid()) SoundManager::instance()->SmallExplosion();
    };
    EnemySeams::largeExplosion = [] {
        if (SoundManager::IsInstanceValid()) SoundManager::instance()->LargeExplosion();
    };
    EnemySeams::updatePoint = [](int points) { WavesDemoTally::Get().points += points; };
    // Crystals add their payload, while repairs and weapons count one per drop. Other names are
    // ignored, and so is the position, because no pickup is created.
    EnemySeams::dropPickup = [](std::string_view name, int payload, qv::Vector3) {
        WavesDemoTally& tally = WavesDemoTally::Get();
        if (name == "crystal") tally.crystals += payload;
        if (name == "HP") ++tally.repairDrops;
        if (name == "ItemBulletDrop" || name == "ItemBulletDropRandom") ++tally.weaponDrops;
    };
}

void BuildScene(qv::World& w, WavesDemoOptions options) {
    // Forty guns recoil with two tweens each and every ship drifts with one:
    // room for them all up front, so the battle never grows the engine.
    qv::Tweens::Primary().Init(BATTLE_TWEENS);
    qv::GameObject* cameraObject = w.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<qv::Camera>();
    camera->SetBackgroundColor({0.02f, 0.02f, 0.06f, 1});
    cameraObject->transform().SetLocalPosition({0, 0, -10});

    qv::GameObject* backdrop = w.CreateObject("Background");
    qv::SpriteRenderer* tiles[2];
    // Both tiles show the same strip, which repeats vertically, so one can sit above the other
    // without a visible seam.
    for (int i = 0; i < 2; ++i) {
        qv::GameObject* tile = w.CreateObject("Tile" + std::to_string(i), &backdrop->transform());
        tiles[i] = tile->AddComponent<qv::SpriteRenderer>();
        tiles[i]->SetSpriteByName(BACKGROUND);
        tiles[i]->SetSortingLayerName("Background");
    }
    backdrop->AddComponent<render_demo::DemoScroller>()->Configure(camera, tiles[0], tiles[1]);

    qv::GameObject* target = w.CreateObject("Player");
    target->SetTag("Player");
    target->transform().SetPosition({0, TARGET_Y, 0});
    auto* ship = target->AddComponent<qv::SpriteRenderer>();
    ship->SetSpriteByName(TARGET_SHIP);
    ship->SetSortingLayerName("Player");
    // The same factor as scaleRatioWidth in InstallSeams, so the target keeps in proportion with
    // the width-based metrics.
    target->transform().SetLocalScale(qv::Vector3::One() * (static_cast<float>(qv::Screen::Width()) / 768.0f));
    target->AddComponent<WavesDemoTarget>();

    qv::GameObject* managers = w.CreateObject("Managers");
    managers->AddComponent<ConfigManager>();
    SoundBank::Equip(*managers->AddComponent<SoundManager>());

    // Needs the camera made above, and runs before the director exists, so the hooks are in place
    // before any wave starts.
    InstallSeams(&cameraObject->transform());
    if (qv::SpawnPool* effects = qv::PoolManager::Of(w).CreatePool(DeStructEffect::POOL_NAME)) FillEffectsPool(*effects);

    qv::GameObject* bullets = w.CreateObject(std::string(BulletEnemyPool::POOL_NAME));
    bullets->AddComponent<BulletEnemyPool>()->AddTemplate(EnemyBulletShot::DEFAULT_BULLET,
                                                          {.preload = 2048, .cap = 4096});

    qv::GameObject* director = w.CreateObject("EnemyRateController");
    director->AddComponent<EnemyRateController>();
    // Both components get their options only after AddComponent returns, so these fields must be
    // read in Start or Update, not in Awake.
    director->AddComponent<WavesDemoDrain>()->gunLifeSeconds = options.gunLifeSeconds;
    director->AddComponent<WavesDemoStart>()->options = options;
}
}  // namespace

// Made on first use and kept for the whole process, so the totals can still be read after the
// scene has gone.
WavesDemoTally& WavesDemoTally::Get() {
    static WavesDemoTally tally;
    return tally;
}

const char* RegisterWavesDemoScene(qv::World& world, WavesDemoOptions options) {
    // Pictures are looked up by name first, so registering the scene again reuses them instead of
    // drawing them a second time.
    if (qv::Textures::Find(BACKGROUND) == nullptr) {
        qv::Textures::Create(BACKGROUND, qv::procedural::ArtFactory::BackgroundStrip(540, 1080));
    }
    if (qv::Textures::Find(TARGET_SHIP) == nullptr) {
        qv::Textures::Create(TARGET_SHIP, qv::procedural::ArtFactory::PlayerShip(128));
    }
    RegisterEnemyTemplates();
    // The options are captured by value because the builder runs later, when the caller's own copy
    // may be gone.
    world.Scenes().Register(SCENE, 0, [options](qv::World& w) { BuildScene(w, options); });
    return SCENE;
}

// Up to 64 guns can be tracked before the list has to allocate during a battle.
void WavesDemoDrain::Awake() { guns.reserve(64); }

// Keeps its own record of each firing gun: its hit points when first seen firing and the time
// since. Hit points then fall in a straight line to zero over gunLifeSeconds. A gun that starts
// with 100 and has 2.5 seconds to live is held to at most 50 after 1.25 seconds.
void WavesDemoDrain::Update() {
    if (gunLifeSeconds < 0) return;
    const EnemyRateController* director = EnemyRateController::instance();
    if (director == nullptr) return;
    const float dt = world().Time().deltaTime;
    // Forget guns that are gone, then meet the new ones.
    std::erase_if(guns, [](const Drained& d) {
        const EnemyGun* gun = d.gun.Get();
        return gun == nullptr || gun->isDestroy;
    });
    for (const qv::Ref<EnemyGun>& ref : director->lsCurrentEnemyGun) {
        EnemyGun* gun = ref.Get();
        // Guns that haven't started yet are passed over, so their time runs only from the first
        // update that finds them firing.
        if (gun == nullptr || !gun->isStart || gun->isDestroy) continue;
        const bool known = std::any_of(guns.begin(), guns.end(), [gun](const Drained& d) { return d.gun.Get() == gun; });
        if (!known) guns.push_back({gun, gun->HP(), 0});
    }
    // Copied first: a gun destroyed here changes the director's list.
    for (std::size_t i = 0; i < guns.size(); ++i) {
        Drained& d = guns[i];
        EnemyGun* gun = d.gun.Get();
        // Checked again because emptying an earlier gun in this same loop may have destroyed this
        // one too.
        if (gun == nullptr || gun->isDestroy) continue;
        d.firing += dt;
        if (gunLifeSeconds < 0) continue;
        // A life of zero empties the gun in the update that first finds it firing, and never
        // reaches the division below.
        if (gunLifeSeconds == 0 || d.firing >= gunLifeSeconds) {
            gun->SetHP(0);
            continue;
        }
        const int left = static_cast<int>(std::ceil(d.startHp * (1.0f - d.firing / gunLifeSeconds)));
        // Hit points are only ever lowered, so damage from elsewhere is not healed. The floor of 1
        // leaves the final blow to the SetHP(0) above.
        if (left < gun->HP()) gun->SetHP(std::max(1, left));
    }
}

// The position is computed from the running clock rather than added up, so it can't drift. On a
// screen 720 pixels wide the ship swings 2.52 units to each side, and a full sway takes about 14
// seconds.
void WavesDemoTarget::Update() {
    clock += world().Time().deltaTime;
    const float halfWidth = 0.0035f * static_cast<float>(qv::Screen::Width());
    transform().SetPosition({halfWidth * static_cast<float>(std::sin(clock * 0.45)), TARGET_Y, 0});
}

}  // namespace quelvar::content
