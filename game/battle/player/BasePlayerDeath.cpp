// The sequences around the ship's life and death: death and the extra life,
// the game over with its one revive offer, the revive, and the wind of the
// skip-wave start and of the revive (timelines in BasePlayer.h).
#include "engine/core/Engine.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Waits.h"
#include "game/ads/AdsManager.h"
#include "game/base/BattleHost.h"
#include "game/base/SoundManager.h"
#include "game/battle/enemy/EnemyRateController.h"
#include "game/battle/player/BasePlayer.h"
#include "game/battle/player/DisplayEffects.h"
#include "game/battle/player/TouchDetectMoveShip.h"
#include "game/battle/ui/InGameView.h"
#include "game/battle/ui/VictoryDialog.h"
#include "game/net/Client.h"
#include "game/profile/DataManager.h"
#include "game/tables/ConfigManager.h"
#include "game/ui/DialogManager.h"

namespace quelvar {
namespace {
// Twenty steps of 0.3 s make a wind of 6 s. With the 3 s of slower scroll after it, WindSteps
// lasts about 9 s, so the 10 s shield that Reborn starts just before outlasts it.
constexpr int WIND_STEPS = 20;
constexpr float WIND_STEP_SECONDS = 0.3f;
constexpr int REBORN_POINTS_PER_STEP = 5;

SoundManager* Sound() { return SoundManager::FindInstance(); }

void SetScrollSpeed(float value) {
    if (BattleHost* host = BattleHost::Current()) host->SetbgScrollSpeed(value);
}

// The wind sprites are ordered relative to the ship's own sprite. A ship without one counts as
// order 0, which puts the wind at 1 and its lines at 2.
int SpriteOrder(const qv::GameObject& ship) {
    const qv::SpriteRenderer* sprite = ship.GetComponentInChildren<qv::SpriteRenderer>();
    return sprite != nullptr ? sprite->SortingOrder() : 0;
}
}  // namespace

// --- death ---

void BasePlayer::StartDeath() {
    // Stopping by name first keeps a single death countdown per ship, so the explosions and the
    // game over cannot run twice in parallel.
    StopRoutine("DestroyEffect");
    StartRoutine("DestroyEffect", DestroyEffect());
}

// OnGetHP calls this when a heal rescues the ship. Stopping the routine during one of its waits
// means neither the extra life is spent nor SetGameOver reached.
void BasePlayer::StopDeath() { StopRoutine("DestroyEffect"); }

qv::Routine BasePlayer::DestroyEffect() {
    co_await qv::WaitForSeconds(0.5f);
    for (int i = 0; i < 5; ++i) {
        if (SoundManager* sound = Sound()) sound->PlayExplosion();
        // Read anew for each explosion, so that the blasts follow a ship that moves during the
        // countdown.
        const qv::Vector3 at = transform().Position();
        const float x = qv::Random::Range(at.x - 0.5f, at.x + 0.5f);
        const float y = qv::Random::Range(at.y - 0.5f, at.y + 0.5f);
        if (qv::SpawnPool* effects = qv::PoolManager::Pools()["Effects"]) effects->Spawn("fireExplosion", {x, y, 0}, 0);
        // No wait follows the fifth explosion: 0.5 s + 4 x 0.5 s = 2.5 s, and the outcome is
        // decided at that same moment.
        if (i < 4) co_await qv::WaitForSeconds(0.5f);
    }
    DataManager* data = DataManager::FindInstance();
    // Without a data manager there is no extra life to look up, so the death goes to the game
    // over.
    if (data == nullptr || !data->isExtralife) {
        SetGameOver();
        co_return;
    }
    UseExtraLife();
}

void BasePlayer::UseExtraLife() {
    RemoveBurning(effShipBurn1);
    RemoveBurning(effShipBurn2);
    // SetDamge starts a death only while isDead is false; left set, the ship could drop below zero
    // again without dying. Clearing isExtralife next makes the following death end in SetGameOver.
    isDead = false;
    if (DataManager* data = DataManager::FindInstance()) data->isExtralife = false;
    hp = configShip.hp;
    ShowHpBar(1);
    ActiveShieldItem();
    // The effect is created once and kept. Later uses switch it off and on again instead of
    // instantiating a second one.
    if (qv::GameObject* effect = extraLifeEf.Get()) {
        effect->SetActive(false);
        effect->SetActive(true);
        return;
    }
    qv::GameObject* effect = qv::Resources::Instantiate("Player/ItemBullet/Extralife");
    if (effect == nullptr) return;
    extraLifeEf = effect;
    const BattleHost* host = BattleHost::Current();
    const float rate = host != nullptr && host->rate > 0 ? host->rate : 1;
    qv::Transform& t = effect->transform();
    // Centred in x, with the prefab's height scaled by the host's rate: a height of 2 at rate 1.5
    // lands at 3. A missing host or a rate of 0 or less counts as 1.
    t.SetPosition({0, t.LocalPosition().y * rate, 0});
    t.SetLocalScale(qv::Vector3::One());
    if (ExtraLife* display = effect->GetComponent<ExtraLife>()) display->Display(10);
}

// --- game over and the revive offer ---

void BasePlayer::SetGameOver() {
    BattleHost::isGameStart = false;
    if (AdsManager* ads = AdsManager::FindInstance()) ads->HideBanner();
    // isReborn records that the one offer was made, not that it was accepted. On this path the
    // ship stays alive as an object with isDead still true, so hits start no second death until
    // Reborn clears it.
    if (!isReborn) {
        isReborn = true;
        SetWeaponsActive(false);
        if (SoundManager* sound = Sound()) sound->PlayerCanonMute();
        DialogManager::Show(DialogIndex::ReviveDialog);
        return;
    }
    // The marks are pooled objects parented to the ship's mounts. They must be detached and
    // returned to the pool before the ship is destroyed, or they would go down with it.
    RemoveBurning(effShipBurn1);
    RemoveBurning(effShipBurn2);
    DataManager* data = DataManager::FindInstance();
    bool isBestScore = false;
    int best = currentPoint;
    if (data != nullptr) {
        // Strictly less, so equalling the old best is not announced as a new one. Without a data
        // manager the dialog gets the current score as the best, and no record flag.
        if (data->playerData.BestScore < currentPoint) {
            data->playerData.BestScore = currentPoint;
            isBestScore = true;
        }
        best = data->playerData.BestScore;
        data->SaveData();
    }
    auto param = std::make_shared<VictoryDialogParam>(currentPoint, best, currentCrystal, isBestScore);
    if (Client* client = Client::FindInstance()) client->PostScore(nullptr);
    DialogManager::Show(DialogIndex::VictoryDialog, param);
    OnDead();
    if (SoundManager* sound = Sound()) sound->PlayerCanonMute();
    if (qv::GameObject* convoy = convoyShip_.Get()) world().DestroyImmediate(convoy);
    if (qv::GameObject* sat = protectedSat_.Get()) world().DestroyImmediate(sat);
    // Must stay last: it destroys the object this method runs on, so no member may be touched
    // afterwards. DestroyEffect for that reason returns straight after SetGameOver.
    world().DestroyImmediate(&gameObject());
}

// --- revive ---

void BasePlayer::Reborn() {
    BattleHost::isGameStart = true;
    SetWeaponsActive(true);
    if (SoundManager* sound = Sound()) sound->PlayerCanonReplay();
    RemoveBurning(effShipBurn1);
    RemoveBurning(effShipBurn2);
    // Lets SetDamge start a new death later. isReborn is left set, so that death leads to the
    // result dialog rather than to another offer.
    isDead = false;
    hp = configShip.hp;
    ShowHpBar(1);
    ActiveShieldItem();
    StartRoutine("SetupSkipWaveRebornEffect", SetupSkipWaveRebornEffect());
}

// --- the wind ---

void BasePlayer::SetupSkipWave() { StartRoutine("SetupSkipWaveEffect", SetupSkipWaveEffect()); }

qv::Routine BasePlayer::SetupSkipWaveEffect() { co_await WindSteps(false); }

qv::Routine BasePlayer::SetupSkipWaveRebornEffect() { co_await WindSteps(true); }

// Shared by both starts. The scroll runs at 10 during the steps, at 5 for the 3 s after them, then
// at 1. Only the skip-wave start collects the skipped waves' rewards and then starts the enemies.
qv::Routine BasePlayer::WindSteps(bool reborn) {
    const int order = SpriteOrder(gameObject());
    qv::Ref<qv::GameObject> wind = qv::Resources::Instantiate("Player/ItemBullet/Wind", &transform());
    if (qv::GameObject* w = wind.Get()) {
        w->transform().SetLocalPosition({0, 0, 0});
        if (Wind* display = w->GetComponent<Wind>()) display->Display(order + 1);
    }
    const char* lineName = qv::Screen::Width() > 640 ? "Player/ItemBullet/WindLine_3" : "Player/ItemBullet/WindLine_2";
    qv::Ref<qv::GameObject> line = qv::Resources::Instantiate(lineName);
    if (qv::GameObject* l = line.Get()) {
        l->transform().SetLocalPosition({0, 0, 0});
        if (Windline* display = l->GetComponent<Windline>()) display->Display(order + 2);
    }
    SetScrollSpeed(10);
    // The drag is set up before the steps begin, so the ship can already be steered during the
    // wind.
    if (InGameView* view = inGameView.Get()) {
        if (TouchDetectMoveShip* drag = view->touchDetectMove.Get()) drag->SetUp(transform());
    }
    isSetTouch = true;
    for (int i = 0; i < WIND_STEPS; ++i) {
        co_await qv::WaitForSeconds(WIND_STEP_SECONDS);
        // Wave records count from 1 while currentIndexWave counts from 0: step i = 0 reads record
        // 1, and the last step, i = 19, reads record 20. A missing record still advances the index
        // but leaves the previous wave config in place.
        const WaveConfigRecord* record = ConfigManager::waveConfig ? ConfigManager::waveConfig->GetRecord(i + 1) : nullptr;
        if (EnemyRateController* waves = EnemyRateController::FindInstance()) {
            waves->currentIndexWave = i;
            if (record != nullptr) waves->currentWaveConfig = *record;
        }
        // A revive earns a flat 20 x 5 = 100 points and no crystals, whatever the wave table
        // holds.
        if (reborn) {
            UpdatePoint(REBORN_POINTS_PER_STEP);
        } else if (record != nullptr) {
            UpdatePoint(record->pointdrop);
            UpdateCrystal(record->crystaldrop);
        }
    }
    // The references are asked again because either object may have been destroyed during the
    // waits.
    if (qv::GameObject* w = wind.Get()) world().Destroy(w);
    if (qv::GameObject* l = line.Get()) world().Destroy(l);
    SetScrollSpeed(5);
    if (!reborn) {
        // Set before OnEnemyStart, so that the flag is already in place when the weapons are
        // armed.
        if (DataManager* data = DataManager::FindInstance()) data->isFullWeapon = true;
        OnEnemyStart();
    }
    co_await qv::WaitForSeconds(3);
    SetScrollSpeed(1);
    co_await qv::NextFrame();
}

}  // namespace quelvar
