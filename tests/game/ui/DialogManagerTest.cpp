// Dialogs: shown on top of each other, hidden one at a time from the top,
// refusals, callbacks, and the manager's late set-up.
#include "tests/game/ui/UiTestKit.h"

using namespace quelvar;
using namespace quelvar::test;
using DI = DialogIndex;

namespace {

// Shows and hides dialogs through DialogManager's static calls, then compares the manager's stack
// and its current dialog with a journal that lists set-ups, walk-ins, returns to the pool and
// resource releases in the order they happened. The templates are added before the manager is
// created, and one Step follows because the manager fills its name table at the end of its first
// frame. Tests clear the journal when only the later events matter. The last test works without
// the fixture, in worlds of its own, to look at the time before that first frame.
class DialogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        AddDialog(DI::NotifyDialog, {"UITexture/Dialog/Frame", ""});
        AddDialog(DI::ConfirmDialog);
        AddDialog(DI::RateDialog);
        // PauseDialog can be spawned from the pool but has no dialog on it, which the test of
        // failed shows relies on.
        AddBrokenTemplate(dialogPool, "PauseDialog");
        CreateDialogManager();
        Step();
    }
    // Runs from the oldest open dialog to the newest, so the last entry is the one on top.
    std::vector<DI> OpenIndexes() const {
        std::vector<DI> out;
        for (const auto& d : dialogManager->dialogStack) out.push_back(d->dialogID);
        return out;
    }
    // Asked separately from the stack because the two can differ: after the last hide the stack is
    // empty while the current dialog is still the hidden one.
    DI CurrentIndex() const {
        BaseDialog* d = DialogManager::CurrentDialog();
        return d != nullptr ? d->dialogID : DI::None;
    }
};

TEST_F(DialogTest, DialogsStackAndHidingTheTopMakesTheNextOneCurrent) {
    auto params = std::make_shared<DialogParams>();
    DialogManager::Show(DI::NotifyDialog, params);
    DialogManager::Show(DI::ConfirmDialog);
    DialogManager::Show(DI::RateDialog);
    EXPECT_EQ(OpenIndexes(), (std::vector<DI>{DI::NotifyDialog, DI::ConfirmDialog, DI::RateDialog}));
    EXPECT_EQ(CurrentIndex(), DI::RateDialog);
    // For each dialog Setup comes before WalkIn, so it has its parameters when it appears. A Show
    // without parameters still calls Setup, with null.
    EXPECT_EQ(journal.Names(), (std::vector<std::string>{"NotifyDialog.Setup(params)", "NotifyDialog.WalkIn",
                                                         "ConfirmDialog.Setup(null)", "ConfirmDialog.WalkIn",
                                                         "RateDialog.Setup(null)", "RateDialog.WalkIn"}));
    // The stack holds base dialogs, and lastParams belongs to the probe, hence the cast. The check
    // below compares shared pointers: the dialog must receive the very object passed to Show.
    auto* notify = dynamic_cast<ProbeDialog*>(dialogManager->dialogStack[0].Get());
    ASSERT_NE(notify, nullptr);
    EXPECT_EQ(notify->lastParams, params);
    EXPECT_EQ(notify->transform().Parent(), &dialogManager->transform());
    EXPECT_EQ(notify->transform().LocalScale(), qv::Vector3::One());
    EXPECT_EQ(notify->transform().LocalPosition(), (qv::Vector3{0, 0, 0}));
    ASSERT_TRUE(notify->container);
    EXPECT_EQ(notify->container->gameObject().Name(), "Content");

    // Drops the entries from the three Shows, so the list below starts with the Hide.
    journal.Clear();
    DialogManager::Hide();
    // The dialog under the one hidden (the most recent still open) takes over.
    EXPECT_EQ(CurrentIndex(), DI::ConfirmDialog);
    // The order is the point: the hidden dialog walks out and is back in its pool, and the
    // releases are done, before the dialog beneath walks in.
    EXPECT_EQ(journal.Names(),
              (std::vector<std::string>{"RateDialog.WalkOut", "RateDialog.ReturnedToPool", "release unused",
                                        "release unused", "ConfirmDialog.WalkIn"}));
    DialogManager::Hide();
    EXPECT_EQ(CurrentIndex(), DI::NotifyDialog);
    // Counts only since the Clear above, so this 1 is the walk-in caused by the second Hide and
    // not the one from Show.
    EXPECT_EQ(journal.Count("NotifyDialog.WalkIn"), 1);
    EXPECT_TRUE(dialogManager->isHaveDialog());
}

TEST_F(DialogTest, HidingTheLastOfTwoWalksTheFirstInAgain) {
    DialogManager::Show(DI::NotifyDialog);
    DialogManager::Show(DI::ConfirmDialog);
    DialogManager::Hide();
    // The journal was not cleared here: one walk-in comes from Show and one from the Hide that
    // uncovered the dialog.
    EXPECT_EQ(journal.Count("NotifyDialog.WalkIn"), 2);
    EXPECT_EQ(CurrentIndex(), DI::NotifyDialog);
}

TEST_F(DialogTest, HidingADialogThatIsNotCurrentIsRefused) {
    DialogManager::Show(DI::NotifyDialog);
    BaseDialog* below = DialogManager::CurrentDialog();
    DialogManager::Show(DI::ConfirmDialog);
    qv::LogCapture log;
    journal.Clear();
    bool ran = false;
    // A refused hide must leave everything as it was: three error lines are logged, but the
    // callback is dropped, the journal stays empty and the stack keeps both dialogs.
    DialogManager::HideAndRun(below, [&ran] { ran = true; });
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].text, "[DialogManager] Hide wrong dialog!!!");
    EXPECT_EQ(log.Lines()[1].text, "Current dialog: ConfirmDialog");
    EXPECT_EQ(log.Lines()[2].text, "Hide dialog: NotifyDialog");
    for (const auto& line : log.Lines()) EXPECT_EQ(line.level, qv::LogLevel::Error);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(journal.Names().empty());
    EXPECT_EQ(OpenIndexes(), (std::vector<DI>{DI::NotifyDialog, DI::ConfirmDialog}));
}

TEST_F(DialogTest, HidingAWrongDialogBeforeAnyIsShownNamesNoCurrentDialog) {
    AddDialog(DI::VictoryDialog);
    qv::GameObject* loose = world.CreateObject("Loose");
    auto* stray = loose->AddComponent<ProbeDialog>(&journal);
    // Set by hand so that the log line has a dialog to name; this component was added directly and
    // never shown.
    stray->dialogID = DI::VictoryDialog;
    qv::LogCapture log;
    DialogManager::Hide(stray);
    EXPECT_EQ(log.Count("Current dialog: None"), 1);
    EXPECT_EQ(log.Count("Hide dialog: VictoryDialog"), 1);
}

TEST_F(DialogTest, HideWithNoDialogDoesNothing) {
    qv::LogCapture log;
    bool ran = false;
    // With nothing to hide the callback is dropped, not run at once, so a caller cannot count on
    // it to continue its own work.
    DialogManager::HideAndRun([&ran] { ran = true; });
    DialogManager::Hide();
    DialogManager::Hide(nullptr);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(journal.Names().empty());
}

TEST_F(DialogTest, AfterTheLastHideTheHiddenDialogStaysNamedButCannotBeHiddenTwice) {
    DialogManager::Show(DI::NotifyDialog);
    BaseDialog* notify = DialogManager::CurrentDialog();
    DialogManager::Hide();
    EXPECT_FALSE(dialogManager->isHaveDialog());
    // CurrentDialog does not become null after the last hide. To learn whether a dialog is open,
    // ask isHaveDialog instead.
    EXPECT_EQ(DialogManager::CurrentDialog(), notify);
    qv::LogCapture log;
    journal.Clear();
    bool ran = false;
    DialogManager::HideAndRun([&ran] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(journal.Names().empty());  // no second WalkOut, no second return
    EXPECT_EQ(log.Count("[DialogManager] Dialog already hidden: NotifyDialog"), 1);
    // One instance lies in the pool, returned once by the first Hide.
    EXPECT_EQ(dialogPool->DespawnedCount("NotifyDialog"), 1);
}

TEST_F(DialogTest, TheCallbackRunsAfterTheDialogIsBackAndItsTexturesReleased) {
    DialogManager::Show(DI::NotifyDialog);
    // Taken before the hide, so the callback can ask the pool about this object after the dialog
    // has gone back.
    qv::GameObject* object = &DialogManager::CurrentDialog()->gameObject();
    // Starts as true so that a callback that never runs fails the check below. Capturing by
    // reference works because the callback has run by the time HideAndRun returns.
    bool wasOut = true;
    DialogManager::HideAndRun([&] {
        wasOut = dialogPool->IsSpawned(object);
        journal.Note("callback");
        // Showing from inside the callback requires the hidden dialog to be off the stack already;
        // afterwards only RateDialog is open.
        DialogManager::Show(DI::RateDialog);  // a dialog the callback shows takes the place
    });
    EXPECT_FALSE(wasOut);
    // The dialog's own texture is released after its return to the pool and between two releases
    // of unused resources. The callback comes after all three, and the new dialog's Setup after
    // the callback.
    EXPECT_EQ(journal.Names(),
              (std::vector<std::string>{"NotifyDialog.Setup(null)", "NotifyDialog.WalkIn",
                                        "NotifyDialog.WalkOut", "NotifyDialog.ReturnedToPool",
                                        "release unused", "release UITexture/Dialog/Frame", "release unused",
                                        "callback", "RateDialog.Setup(null)", "RateDialog.WalkIn"}));
    EXPECT_EQ(OpenIndexes(), std::vector<DI>{DI::RateDialog});
    EXPECT_EQ(CurrentIndex(), DI::RateDialog);
}

TEST_F(DialogTest, HidingTheGivenCurrentDialogRunsItsCallback) {
    DialogManager::Show(DI::ConfirmDialog);
    BaseDialog* confirm = DialogManager::CurrentDialog();
    bool ran = false;
    DialogManager::HideAndRun(confirm, [&ran] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(dialogManager->isHaveDialog());
    DialogManager::Show(DI::ConfirmDialog);  // shown again: the same pooled instance, set up afresh
    EXPECT_EQ(DialogManager::CurrentDialog(), confirm);
    EXPECT_EQ(journal.Count("ConfirmDialog.Setup(null)"), 2);
    DialogManager::Hide(confirm);
    EXPECT_FALSE(dialogManager->isHaveDialog());
}

TEST_F(DialogTest, ATemplateWithoutADialogOrAnIndexOutsideTheTableShowsNothing) {
    DialogManager::Show(DI::NotifyDialog);
    qv::LogCapture log;
    DialogManager::Show(DI::PauseDialog);
    DialogManager::Show(DI::None);
    // A value without an entry in the name table is logged as its bare number, whereas None is
    // logged by name.
    DialogManager::Show(static_cast<DI>(12));
    EXPECT_EQ(log.Count("View prefab not found PauseDialog"), 1);
    EXPECT_EQ(log.Count("View prefab not found None"), 1);
    EXPECT_EQ(log.Count("View prefab not found 12"), 1);
    EXPECT_EQ(dialogPool->SpawnedCount("PauseDialog"), 0);  // the instance went back
    EXPECT_EQ(OpenIndexes(), std::vector<DI>{DI::NotifyDialog});
    // Three failed shows in a row leave the dialog that was open as the current one.
    EXPECT_EQ(CurrentIndex(), DI::NotifyDialog);
}

TEST_F(DialogTest, ADialogDestroyedBySomeoneElseIsNoLongerOpen) {
    DialogManager::Show(DI::NotifyDialog);
    DialogManager::Show(DI::ConfirmDialog);
    world.Destroy(&DialogManager::CurrentDialog()->gameObject());
    // A frame passes between the destruction and the checks, so the test promises nothing about
    // the manager's state before that frame is over.
    Step();
    EXPECT_TRUE(dialogManager->isHaveDialog());
    EXPECT_EQ(OpenIndexes(), std::vector<DI>{DI::NotifyDialog});
    EXPECT_EQ(CurrentIndex(), DI::NotifyDialog);  // so the one left can still be hidden
    DialogManager::Hide();
    EXPECT_FALSE(dialogManager->isHaveDialog());
}

TEST_F(DialogTest, TheTemplateComesFromTheViewFolder) {
    qv::LogCapture log;
    auto prefab = dialogManager->GetDialogPrefabByIndex(DI::NotifyDialog);
    ASSERT_NE(prefab, nullptr);
    // The path is the folder "View/" followed by the name the table holds for the index; an index
    // without a name gives null, as None does below.
    EXPECT_EQ(prefab->Path(), "View/NotifyDialog");
    EXPECT_EQ(log.Count("[DialogManager] Load prefab View/NotifyDialog"), 1);
    EXPECT_EQ(dialogManager->GetDialogPrefabByIndex(DI::None), nullptr);
    EXPECT_EQ(dialogManager->dialogDictionary.size(), 12u);
    EXPECT_EQ(dialogManager->dialogDictionary.at(DI::Loding), "Loding");
    EXPECT_EQ(dialogManager->dialogDictionary.at(DI::RateDialog), "RateDialog");
}

TEST(DialogManagerStart, InitRunsAtTheEndOfTheFirstFrameAndKeepsAnEarlierDialog) {
    qv::World world;
    DialogManager* manager = world.CreateObject("DialogManager")->AddComponent<DialogManager>();
    EXPECT_TRUE(manager->dialogDictionary.empty());  // nothing when created
    // Counts the Updates that still find the name table empty. One Step must give exactly 1: a
    // table filled before that Update would give 0, and one not filled by the end of the frame
    // fails the size check.
    struct Early : qv::Component {
        void Update() override {
            if (manager->dialogDictionary.empty()) ++framesBeforeInit;
        }
        DialogManager* manager = nullptr;
        int framesBeforeInit = 0;
    };
    auto* early = world.CreateObject("Early")->AddComponent<Early>();
    early->manager = manager;
    world.Step(1.0f / 60);
    EXPECT_EQ(early->framesBeforeInit, 1);  // its first frame ran without the table
    EXPECT_EQ(manager->dialogDictionary.size(), 12u);

    qv::World other;
    // The pool is made under the manager's own POOL_NAME, and the template is added before the
    // manager exists, so the early Show has something to spawn.
    auto* pool = qv::PoolManager::Of(other).CreatePool(DialogManager::POOL_NAME);
    qv::Resources::RegisterTemplate("View/RateDialog", [](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject("RateDialog", parent);
        root->AddComponent<BaseDialog>();
        // The child carries the name of the object that the stacking test finds behind a dialog's
        // container.
        w.CreateObject("Content", &root->transform());
        return root;
    });
    ASSERT_TRUE(pool->AddTemplate("RateDialog", "View/RateDialog"));
    DialogManager* late = other.CreateObject("DialogManager")->AddComponent<DialogManager>();
    // Show must work while the table has not yet been filled by the end of a frame, and the set-up
    // that follows in Step must not throw the open dialog away.
    DialogManager::Show(DI::RateDialog);  // before its first frame
    other.Step(1.0f / 60);
    EXPECT_TRUE(late->isHaveDialog());
    // Template registrations are not tied to either world, so they are removed here to keep them
    // out of later tests.
    qv::Resources::Clear();
}

}  // namespace
