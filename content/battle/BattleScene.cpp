/*
 * Builds the battle world and ties the enemy side to the ship, host and sound through replaceable
 * callbacks. BuildBattleScene lays out the camera, backdrop, collision rules and pools, then puts
 * BattleSceneHooks on the same object as the wave director. When that component wakes it fills two
 * of the pools and assigns the EnemySeams callbacks, through which enemy code reports points or
 * asks for drops. Those callbacks are shared static state, held from Awake to OnDestroy, so one
 * battle scene at a time can own them. The pools must exist before the hooks wake, because filling
 * looks them up by name.
 */
#include "content/battle/BattleScene.h"

#include <string>

#include "content/battle/PlayerTemplates.h"
#include "content/enemy/EnemyTemplates.h"
#include "content/procedural/ArtFactory.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/render/Camera.h"
#include "game/ui/CameraPixelPerfect2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "game/base/BattleHost.h"
#include "game/base/SoundManager.h"
#include "game/battle/enemy/BulletEnemyPool.h"
#include "game/battle/enemy/DeStructEffect.h"
#include "game/battle/enemy/EnemyBulletShot.h"
#include "game/battle/enemy/EnemyRateController.h"
#include "game/battle/enemy/EnemySeams.h"
#include "game/battle/player/AutoPilot.h"
#include "game/battle/player/BGScroll.h"
#include "game/battle/player/BasePlayer.h"
#include "game/battle/player/DisplayEffects.h"
#include "game/battle/player/ItemPickup.h"
#include "game/profile/DataManager.h"

namespace quelvar::content {
namespace {
// Serves both as the texture's key and as the sprite name, so the strips find the texture created
// under it.
constexpr const char* BACKGROUND = "Art/BattleBackground";
// In pixels: at 100 pixels per world unit a strip measures 5.4 by 10.8 units before scaling.
constexpr int STRIP_WIDTH = 540, STRIP_HEIGHT = 1080;

// Connects the enemy side to the ship and the game manager for this battle,
// and disconnects it when the scene goes.
class BattleSceneHooks final : public qv::Component {
public:
    // Set by BuildBattleScene after the component is added. It stays empty if the banner could not
    // be made, and the combo hook then does nothing.
    qv::Ref<Perfect> banner;

    // Reset has to come before the assignments, since after them it would wipe the hooks just set.
    void Awake() override {
        FillPools();
        EnemySeams::Reset();
        if (const BattleHost* host = BattleHost::Current()) {
            // Read once, here: a later change to the host's ratios or screen size does not reach
            // these metrics. Without a host they stay as Reset left them.
            EnemySeams::metrics = {.scaleRatioWidth = host->scaleRatioWidth,
                                   .scaleRatioHeight = host->scaleRatioHeight,
                                   .rate = host->rate,
                                   .screenWidth = host->screenWidth,
                                   .screenHeight = host->screenHeight};
        }
        // These hooks look up their target at each call instead of capturing it, because the ship
        // or a manager may appear later or be gone by then. With no target, the actions do nothing
        // and the questions answer null or false.
        EnemySeams::isGameStart = [] { return BattleHost::isGameStart; };
        EnemySeams::shakeCamera = [](float time, float intensity) {
            if (BattleHost* host = BattleHost::Current()) host->ShakeCamera(time, intensity);
        };
        EnemySeams::smallExplosion = [] {
            if (SoundManager* sound = SoundManager::FindInstance()) sound->SmallExplosion();
        };
        EnemySeams::largeExplosion = [] {
            if (SoundManager* sound = SoundManager::FindInstance()) sound->LargeExplosion();
        };
        EnemySeams::updatePoint = [](int points) {
            if (BasePlayer* ship = BattleHost::playerController.Get()) ship->UpdatePoint(points);
        };
        // The pointer leads into the ship itself, so a caller may use it only while that ship
        // lives and must be ready for null.
        EnemySeams::configShip = []() -> const PlayerShipConfigRecord* {
            const BasePlayer* ship = BattleHost::playerController.Get();
            return ship != nullptr ? &ship->configShip : nullptr;
        };
        // The count check keeps at() from throwing for a weapon id the ship has no entry for; such
        // an id counts as not full.
        EnemySeams::isBulletFull = [](int id) {
            const BasePlayer* ship = BattleHost::playerController.Get();
            return ship != nullptr && ship->dicBulletFull.count(id) > 0 && ship->dicBulletFull.at(id);
        };
        EnemySeams::dropPickup = [](std::string_view name, int payload, qv::Vector3 at) { Drop(name, payload, at); };
        qv::Ref<BattleSceneHooks> self = this;
        // Captures a Ref, not the raw this, so a call made after the component is gone finds null
        // instead of a dangling pointer.
        EnemySeams::showComboBanner = [self](int index) {
            BattleSceneHooks* hooks = self.Get();
            if (Perfect* perfect = hooks != nullptr ? hooks->banner.Get() : nullptr) perfect->SetActiveWithCombo(index);
        };
        EnemySeams::isBuyBulletDrop = [] {
            const DataManager* data = DataManager::FindInstance();
            return data != nullptr && static_cast<bool>(data->isBuyBulletDrop);
        };
        EnemySeams::isBuyHpDrop = [] {
            const DataManager* data = DataManager::FindInstance();
            return data != nullptr && static_cast<bool>(data->isBuyHpDrop);
        };
    }
    void OnDestroy() override { EnemySeams::Reset(); }

private:
    // Filled once the scene is built, not while: instances made inside the
    // scene's build scope would wake only at their first take, and size their
    // particle stores in the middle of the battle.
    void FillPools() {
        qv::PoolManager& pools = qv::PoolManager::Of(world());
        // A pool that is not found is skipped without an error, so the names here must match those
        // BuildBattleScene creates.
        if (qv::SpawnPool* effects = pools.Find(DeStructEffect::POOL_NAME)) {
            FillEffectsPool(*effects);
            FillPlayerEffects(*effects);
        }
        if (qv::SpawnPool* items = pools.Find(ItemPickup::POOL_NAME)) FillItemPool(*items);
    }

    // Puts a pickup from the item pool at the given spot, flattened to z = 0. Nothing drops if the
    // pool is absent or Spawn returns null. The object is then detached from any parent, so no
    // parent's movement carries it along.
    static void Drop(std::string_view name, int payload, qv::Vector3 at) {
        qv::SpawnPool* items = qv::PoolManager::Pools()[ItemPickup::POOL_NAME];
        qv::GameObject* object = items != nullptr ? items->Spawn(name, {at.x, at.y, 0}, 0) : nullptr;
        if (object == nullptr) return;
        object->transform().SetParent(nullptr);
        // The payload goes to the first of the three kinds found on the object; a pickup with none
        // of them still appears, but without a payload.
        if (auto* weapon = object->GetComponent<ItemBullet>()) weapon->SetUp(payload);
        else if (auto* crystal = object->GetComponent<ItemCrystal>()) crystal->SetUp(payload);
        else if (auto* kit = object->GetComponent<ItemHP>()) kit->SetUp(payload);
    }
};

void BuildBackground(qv::World& w) {
    // Textures are found by name, so a strip that is already registered is reused instead of being
    // drawn again.
    if (qv::Textures::Find(BACKGROUND) == nullptr) {
        qv::Textures::Create(BACKGROUND, qv::procedural::ArtFactory::BackgroundStrip(STRIP_WIDTH, STRIP_HEIGHT));
    }
    // Two strips, one above the other, each as wide as the screen: when the
    // pair has slid down by one strip it jumps back, seamlessly.
    const float screenWidth = 0.01f * static_cast<float>(qv::Screen::Width());
    // On a screen 1080 pixels wide, screenWidth is 10.8 and the scale 10.8 / 5.4 = 2, which makes
    // stripHeight 21.6. The strips then sit at y = 0 and y = 21.6, edge to edge.
    const float scale = screenWidth / (0.01f * STRIP_WIDTH);
    const float stripHeight = 0.01f * STRIP_HEIGHT * scale;
    qv::GameObject* backdrop = w.CreateObject("Background");
    for (int i = 0; i < 2; ++i) {
        qv::GameObject* tile = w.CreateObject("Strip" + std::to_string(i), &backdrop->transform());
        tile->transform().SetLocalPosition({0, stripHeight * static_cast<float>(i), 0});
        tile->transform().SetLocalScale(qv::Vector3::One() * scale);
        auto* picture = tile->AddComponent<qv::SpriteRenderer>();
        picture->SetSpriteByName(BACKGROUND);
        picture->SetSortingLayerName("Background");
    }
    auto* scroll = backdrop->AddComponent<BGScroll>();
    const float ratio = BattleHost::WidthScale();
    // Negative because the pair slides down, and divided by the width scale so that limit times
    // that scale is exactly one strip. With a strip of 21.6 and a ratio of 2, limit is -10.8.
    scroll->limit = -stripHeight / ratio;
}
}  // namespace

void BuildBattleScene(qv::World& w) {
    qv::GameObject* cameraObject = w.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<qv::Camera>()->SetBackgroundColor({0.02f, 0.02f, 0.06f, 1});
    cameraObject->AddComponent<CameraPixelPerfect2D>();  // 100 screen pixels per world unit
    cameraObject->transform().SetLocalPosition({0, 0, -10});
    BuildBackground(w);

    // Player bullets meet only what they can hit; the enemy ships and guns
    // never touch each other (nothing of theirs listens), so a formation's
    // overlapping hulls and turrets cost the contact step nothing.
    qv::LayerCollisionMatrix& layers = w.System<qv::PhysicsWorld2D>().Layers();
    // The loop also covers the bullet layer against itself, so player bullets pass through one
    // another.
    for (int layer = 0; layer < qv::LAYER_COUNT; ++layer) {
        layers.SetCollides(PLAYER_BULLET_LAYER, layer, layer == EnemyContent::BEAM_LAYER);
    }
    layers.SetCollides(EnemyContent::BEAM_LAYER, EnemyContent::BEAM_LAYER, false);

    qv::PoolManager& pools = qv::PoolManager::Of(w);
    pools.CreatePool(DeStructEffect::POOL_NAME);
    pools.CreatePool(ItemPickup::POOL_NAME);
    qv::GameObject* bullets = w.CreateObject(std::string(BulletEnemyPool::POOL_NAME));
    // Starts with 2048 bullets and sets a cap of 4096, so the usual load needs no new objects in
    // mid-battle.
    bullets->AddComponent<BulletEnemyPool>()->AddTemplate(EnemyBulletShot::DEFAULT_BULLET, {.preload = 2048, .cap = 4096});

    qv::GameObject* director = w.CreateObject("EnemyRateController");
    director->AddComponent<EnemyRateController>();
    // Sharing the director's object ties the hooks' lifetime to it: destroying the director also
    // resets EnemySeams.
    auto* hooks = director->AddComponent<BattleSceneHooks>();
    if (AutoPilot::enabled) director->AddComponent<AutoPilot>();
    // Both the instance and its Perfect component may be missing; the scene is still complete
    // without the banner.
    if (qv::GameObject* perfect = qv::Resources::Instantiate(w, "Player/ItemBullet/Perfect")) {
        perfect->transform().SetPosition({0, 1.5f, 0});
        hooks->banner = perfect->GetComponent<Perfect>();
    }
}

}  // namespace quelvar::content
