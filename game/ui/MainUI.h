#pragma once
// The persistent menu shell: the top bar with the player and both
// currencies, the menu background, the loading picture and the busy
// indicator. It lives in the boot scene. This is its frame: the start-up
// calls below are what the boot sequence needs today, and the currency
// changes with their server synchronisation; the counters they animate and
// the scene changes behind the loading picture come with the menu screens.
#include "engine/core/Transform.h"
#include "engine/ui/UITexture.h"
#include "game/base/SingletonBehaviour.h"

namespace quelvar {

class MainUI : public SingletonBehaviour<MainUI> {
public:
    // The menu background (a texture widget) and the top bar, set by the boot scene.
    qv::Ref<qv::UITexture> BG;
    qv::Ref<qv::Transform> topBar;

    // Called once by the game manager when it first becomes active.
    void Setup();
    // Hides the shell's widgets when a battle starts.
    void HideMainUI();
    bool IsSetUp() const { return setUp; }

    // Change the profile's balance by n (negative spends). A result below 0
    // is set to 0 and neither synchronised nor counted; otherwise, when
    // asked, the game server hears the new balance (SynsCash / SyncCrystal).
    void AddCash(int numberCash, bool isSyncData);
    void AddCrystal(int numberCrystal, bool isSyncData);

    // The data manager pays installation rewards through AddCrystal.
    void Awake() override;
    void OnDestroy() override;

private:
    bool setUp = false;
};

}  // namespace quelvar
