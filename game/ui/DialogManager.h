#pragma once
// Shows dialogs above the current view and hides them one at a time. A
// dialog shown while others are open goes on top of them; the others stay on
// screen. Hide acts on the current dialog only: asking to hide another one is
// refused and logged. When a dialog is hidden, the most recent of the dialogs
// still open becomes current and hears WalkIn again. Open dialogs are
// children of the manager's object; they come from the "DialogManager" pool.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/pool/SpawnPool.h"
#include "engine/resources/ObjectTemplate.h"
#include "engine/routine/Routine.h"
#include "game/base/SingletonBehaviour.h"
#include "game/ui/BaseDialog.h"
#include "game/ui/DialogIndex.h"
#include "game/ui/DialogParams.h"

namespace quelvar {

class DialogManager : public SingletonBehaviour<DialogManager> {
public:
    static constexpr const char* POOL_NAME = "DialogManager";

    // --- class-level entry points (they act on the one manager) ---
    static void Show(DialogIndex dialogID);
    static void Show(DialogIndex dialogID, std::shared_ptr<DialogParams> params);
    // Hide the current dialog.
    static void Hide();
    static void HideAndRun(std::function<void()> callback);
    // Hide `dialog`, which must be the current one, then run the callback.
    static void Hide(BaseDialog* dialog);
    static void HideAndRun(BaseDialog* dialog, std::function<void()> callback);
    // The current dialog. It stays the last hidden one once every dialog is
    // closed; isHaveDialog() tells whether any is open.
    static BaseDialog* CurrentDialog();

    // --- state ---
    std::map<DialogIndex, std::string> dialogDictionary;
    // Open dialogs in the order they were shown (oldest first).
    std::vector<qv::Ref<BaseDialog>> dialogStack;
    qv::Ref<BaseDialog> currentDialog;
    qv::Ref<qv::SpawnPool> dialogPool;

    // --- instance operations ---
    // Looks up the pool, builds the table, empties the list. Runs at the end
    // of the manager's first frame; a dialog asked for before then runs it
    // first, once.
    void Init();
    void _Show(DialogIndex dialogID, std::shared_ptr<DialogParams> params);
    void _Hide(BaseDialog* dialog, std::function<void()> callback);
    // One-step routines: WalkIn / WalkOut of the current dialog, run at once.
    qv::Routine ExecuteWalkIn();
    qv::Routine ExecuteWalkOut();
    bool isHaveDialog();
    // The dialog's template from the packed resources ("View/" + name); none
    // for an index outside the table.
    std::shared_ptr<const qv::ObjectTemplate> GetDialogPrefabByIndex(DialogIndex dialogID);

protected:
    void Start() override;

private:
    static DialogManager* Manager();
    qv::Routine InitAtEndOfFirstFrame();
    void EnsureInit();
    // Forgets dialogs destroyed by someone else, so they are never counted
    // open; if the current one was among them, the newest left takes over.
    void ForgetDestroyed();
    bool IsOpen(const BaseDialog* dialog) const;

    bool initialized = false;
};

}  // namespace quelvar
