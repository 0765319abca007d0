/*
 * Builds the whole battle interface in a test world, so that tests can press real dialog and
 * button handlers and read the labels they change. SetUp starts from the base battle, sets short
 * ad timings, then creates the UI root, the dialog pool, the dialog manager, the ads manager and
 * the display, in that order. Dialogs come from templates registered in code and reach the manager
 * through its pool. A test normally calls ShipWithView for a flying ship, steps time, and looks up
 * the open dialog with Shown. Ad state and the time scale are shared by the whole process, so both
 * SetUp and TearDown reset them.
 */
#pragma once
// The player-ship battle of PlayerTestKit with the battle's interface on top:
// a UI root, the dialog manager with the result, pause, revive and notice
// dialogs built from their real classes (bare widgets), a hand-built battle
// display wired to the ship, the ads manager over the local ad provider, and
// a "MainMenu" scene that notes when it is loaded.
#include "engine/ads/AdOverlay.h"
#include "engine/ads/AdService.h"
#include "engine/ui/UI.h"
#include "game/ads/AdsManager.h"
#include "game/battle/enemy/EnemyRateController.h"
#include "game/battle/ui/InGameView.h"
#include "game/battle/ui/PauseDialog.h"
#include "game/battle/ui/ReviveDialog.h"
#include "game/battle/ui/RacePictures.h"
#include "game/battle/ui/VictoryDialog.h"
#include "game/profile/SecurePrefs.h"
#include "game/screens/NotifyDialog.h"
#include "game/ui/DialogManager.h"
#include "tests/game/battle/player/PlayerTestKit.h"

namespace quelvar::player_test {

class BattleUi : public PlayerBattle {
protected:
    qv::GameObject* uiRoot = nullptr;
    qv::SpawnPool* dialogPool = nullptr;
    DialogManager* dialogs = nullptr;
    AdsManager* ads = nullptr;
    InGameView* view = nullptr;
    // Counts loads of the menu scene, so a test can tell one load from none or from two.
    int menuLoads = 0;

    void SetUp() override {
        PlayerBattle::SetUp();
        // The settings go in before the ads manager is added, so its first load already uses them.
        // Tests rely on these numbers: a video is ready after 0.2 s, an interstitial runs for 0.5
        // s and a video for 1 s.
        qv::AdService::SetConfig({.fill = qv::AdFill::Fill, .loadSeconds = 0.2f, .interstitialSeconds = 0.5f,
                                  .videoSeconds = 1});
        AdsManager::ResetForNewRun();
        qv::Time::SetTimeScale(1);
        // The menu is only a counter. Its callback refers to this fixture, so it must not run
        // after the fixture is gone.
        world.Scenes().Register("MainMenu", 2, [this](qv::World&) { ++menuLoads; });
        uiRoot = world.CreateObject("UIRoot");
        uiRoot->AddComponent<qv::UIRoot>()->SetManualWidth(768);
        uiRoot->AddComponent<qv::UICamera>();
        // Marked to outlive scene changes, since leaving a battle loads the menu while tests still
        // hold pointers to the dialogs and the manager.
        world.DontDestroyOnLoad(uiRoot);
        // The pool must carry the manager's own POOL_NAME, because that name is the link between
        // the two.
        dialogPool = qv::PoolManager::Of(world).CreatePool(DialogManager::POOL_NAME, &uiRoot->transform());
        RegisterDialogs();
        for (DialogIndex index : {DialogIndex::VictoryDialog, DialogIndex::PauseDialog, DialogIndex::ReviveDialog,
                                  DialogIndex::NotifyDialog}) {
            // The pool entry and the template path are both made from DialogIndexName, so the
            // paths in RegisterDialogs must match its results letter for letter. A new dialog
            // needs an entry in this list and a template there.
            const std::string name = DialogIndexName(index);
            dialogPool->AddTemplate(name, "Test/View/" + name);
        }
        dialogs = world.CreateObject("DialogManager", &uiRoot->transform())->AddComponent<DialogManager>();
        ads = profile->gameObject().AddComponent<AdsManager>();
        view = BuildView();
        // One frame runs before the test body, so the new components have had an update when the
        // test starts.
        Step();
    }
    // Some tests finish with the time scale at 0, which would freeze the next one. The shared
    // state is put back before the base class takes the world down.
    void TearDown() override {
        AdsManager::ResetForNewRun();
        qv::AdService::SetConfig({});
        qv::Time::SetTimeScale(1);
        PlayerBattle::TearDown();
    }

    // Static and given its world, so that the template builders can use it without holding on to a
    // fixture.
    static qv::UILabel* Label(qv::World& w, const char* name, qv::Transform& parent) {
        return w.CreateObject(name, &parent)->AddComponent<qv::UILabel>();
    }

    // Each builder makes a root with the real dialog class and a child named Content for its
    // widgets, then fills the fields the dialog writes to. The builders capture nothing, because
    // the registry is shared and can outlive the fixture that filled it.
    void RegisterDialogs() {
        qv::Resources::RegisterTemplate("Test/View/VictoryDialog", [](qv::World& w, qv::Transform* parent) {
            qv::GameObject* root = w.CreateObject("VictoryDialog", parent);
            auto* d = root->AddComponent<VictoryDialog>();
            qv::GameObject* content = w.CreateObject("Content", &root->transform());
            d->scoreLb = Label(w, "score", content->transform());
            d->bestScoreLb = Label(w, "best", content->transform());
            d->crystalLb = Label(w, "crystal", content->transform());
            d->newBestScoreObject = w.CreateObject("newBest", &content->transform());
            // Hidden at first, so a test that finds it active knows the dialog itself switched it
            // on for a new best score.
            d->newBestScoreObject->SetActive(false);
            return root;
        });
        qv::Resources::RegisterTemplate("Test/View/PauseDialog", [](qv::World& w, qv::Transform* parent) {
            qv::GameObject* root = w.CreateObject("PauseDialog", parent);
            auto* d = root->AddComponent<PauseDialog>();
            qv::GameObject* content = w.CreateObject("Content", &root->transform());
            d->scoreLb = Label(w, "score", content->transform());
            d->bestScoreLb = Label(w, "best", content->transform());
            d->crystalLb = Label(w, "crystal", content->transform());
            return root;
        });
        qv::Resources::RegisterTemplate("Test/View/ReviveDialog", [](qv::World& w, qv::Transform* parent) {
            qv::GameObject* root = w.CreateObject("ReviveDialog", parent);
            auto* d = root->AddComponent<ReviveDialog>();
            qv::GameObject* content = w.CreateObject("Content", &root->transform());
            // The timer is the one label this dialog is given. Tests read the countdown through
            // the dialog's own Shown method and not from the text.
            d->timer = Label(w, "timer", content->transform());
            return root;
        });
        qv::Resources::RegisterTemplate("Test/View/NotifyDialog", [](qv::World& w, qv::Transform* parent) {
            qv::GameObject* root = w.CreateObject("NotifyDialog", parent);
            auto* d = root->AddComponent<NotifyDialog>();
            qv::GameObject* content = w.CreateObject("Content", &root->transform());
            d->titleLb = Label(w, "title", content->transform());
            d->contentLb = Label(w, "content", content->transform());
            return root;
        });
    }

    InGameView* BuildView() {
        // The scope stays open until the function returns, so every widget field is assigned while
        // the view is still being built.
        qv::World::BuildScope scope(world);
        qv::GameObject* root = world.CreateObject("InGameView", &uiRoot->transform());
        world.DontDestroyOnLoad(root);
        auto* v = root->AddComponent<InGameView>();
        qv::Transform& t = root->transform();
        v->lbScore = Label(world, "lbScore", t);
        v->lbCrystal = Label(world, "lbCrystal", t);
        v->hpSlider = world.CreateObject("hp", &t)->AddComponent<qv::UIProgressBar>();
        v->forground = world.CreateObject("fill", &t)->AddComponent<qv::UISprite>();
        v->shieldBtn = world.CreateObject("shieldBtn", &t)->AddComponent<qv::UISprite>();
        v->bombBtn = world.CreateObject("bombBtn", &t)->AddComponent<qv::UISprite>();
        // The remaining-use labels are children of their buttons, so hiding a button hides its
        // number too.
        v->shieldLb = Label(world, "shieldLb", v->shieldBtn->transform());
        v->bombLb = Label(world, "bombLb", v->bombBtn->transform());
        qv::GameObject* panel = world.CreateObject("ranking", &t);
        v->ranking = panel;
        v->nameFriend = Label(world, "name", panel->transform());
        v->scoreFriend = Label(world, "score", panel->transform());
        v->orderFriend = Label(world, "order", panel->transform());
        v->imageFriend = world.CreateObject("picture", &panel->transform())->AddComponent<qv::UITexture>();
        return v;
    }

    // The flying ship reporting to the display.
    Phoenix* ShipWithView() {
        // The ship is made the battle's controller before StartGame, so code that looks it up
        // through BattleHost finds it from the first frame. The 2.1 s let it finish flying in.
        Phoenix* ship = MakeShip();
        BattleHost::playerController = ship;
        ship->StartGame(1, view);
        StepSeconds(2.1f);
        // Set by hand, so that a test begins in a started battle and can later see a death clear
        // the flag.
        BattleHost::isGameStart = true;
        return ship;
    }

    // Returns null when no dialog is open and also when the current one is of another type. A null
    // result therefore does not prove that the screen is empty; tests that need that check the
    // stack size.
    template <typename T>
    T* Shown() const {
        BaseDialog* current = DialogManager::CurrentDialog();
        return dialogs->isHaveDialog() ? dynamic_cast<T*>(current) : nullptr;
    }
    // An unset label gives a marker text, so a failed comparison shows the difference between a
    // missing label and an empty one.
    std::string Text(const qv::Ref<qv::UILabel>& label) const { return label ? label->Text() : "<none>"; }
    void StepRealSeconds(float seconds) { StepSeconds(seconds); }
};

}  // namespace quelvar::player_test
