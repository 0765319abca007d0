#pragma once
// The central manager of the run: screen metrics, the chosen ship, the
// running battle's ship, camera shake, the sound switches and the device
// back key. It lives in the boot scene and drives start-up: tables, then
// the profile, then the server sign-in, then the menu scene.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIRoot.h"
#include "game/base/BattleHost.h"
#include "game/base/SingletonBehaviour.h"
#include "game/shell/SelectedInfo.h"

namespace quelvar {

class BasePlayer;
class MainUI;

// A free-crystal offer of the shop; no offer is filled in at start-up.
struct FreeCrystalDataItem {
    int crystal = 0;
};
enum class FreeCrysTalType;

struct CrystalPack {
    std::string key;
    int crystals = 0;
    int cash = 0;
};

// Its battle-facing half (metrics, ship figures, statics) is BattleHost.
// A battle asked for on the command line: once the boot is done the game goes
// straight into it with this ship and these support items ("shield", "bomb",
// "convoy", "satellites", "extralife", "fullweapon", "bulletdrop", "hpdrop",
// "skipwave") instead of opening the menu.
struct QuickBattle {
    int shipId = 0;
    std::vector<std::string> items;
    int weaponId = 0;     // one chosen weapon in place of the ship's own (0: the ship's)
    int weaponLevel = 1;  // its level (at most its linemax)
};

class GameManager : public SingletonBehaviour<GameManager, BattleHost> {
public:
    // --- instance fields ---
    SelectedInfo selectedInfo;
    qv::Ref<qv::UIRoot> uiroot;
    qv::Ref<qv::Transform> mainCamera;
    qv::Ref<MainUI> mainUI;
    bool isFirstMenu = true;
    int32_t startWidth = 768, startHeight = 1024;
    int32_t uIScreenHeight = 1024, uIScreenWidth = 768;
    float fontSizeRate = 2;
    std::map<int, FreeCrystalDataItem> freeCrystalList;
    // Ship keys (key -> ship id), crystal prices of ships (key -> crystals),
    // and the crystal packs in shop order.
    std::map<std::string, int> shipKeys;
    std::map<std::string, int> shipCrystalPrices;
    std::vector<CrystalPack> crystalPacks;

    // --- properties ---
    bool IsS8Ratio() const { return Ratio() > 1.7777778f; }
    float Ratio() const { return static_cast<float>(screenHeight) / static_cast<float>(screenWidth); }
    int32_t isSound() const;
    void SetisSound(int32_t value);
    int32_t isBGM() const;
    void SetisBGM(int32_t value);

    // --- operations ---
    void LoadMedalData();
    void CreatePlayer();
    void ShakeCamera(float time, float intensity) override;
    void OpenMenuOnRankings() override { selectedInfo.targetViewIndex = ViewIndex::RankingView; }

    static constexpr std::size_t BATTLE_TWEEN_CAPACITY = 256;
    // A battle asked for on the command line (0: none).
    static inline QuickBattle quickBattle;
    std::string GetShipPurcharIDByConfId(int confId) const;
    void InitFreeCrystalData() {}
    void InitData();

    // True once every table is present; until then the menu is never entered.
    bool StartupReady() const { return dataInitialised; }
    // True once start-up has found a table missing (reported once, fatal).
    bool StartupFailed() const { return missingTablesReported && !dataInitialised; }

    // --- lifecycle ---
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FillPurchaseTables();
    void EnterMenu();
    void EnterQuickBattle();
    void OnSceneLoaded(int index);
    void ReportMissingTables();

    bool dataInitialised = false;
    bool firstActivationDone = false;
    bool menuEntered = false;
    bool missingTablesReported = false;
    std::uint64_t battlesStarted = 0;
    // The quick battle's chosen weapon, handed to its ship once.
    int soloWeaponId = 0;
    int soloWeaponLevel = 1;
    qv::Event<int>::Token sceneLoadedToken = 0;
};

}  // namespace quelvar
