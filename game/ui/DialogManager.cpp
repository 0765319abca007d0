/*
 * The static entry points find the one manager and forward to _Show and _Hide, which keep the open
 * dialogs in dialogStack and the active one in currentDialog. Set-up runs at the end of the first
 * frame, or earlier if a dialog is asked for sooner. Dialogs destroyed elsewhere linger in the
 * stack as empty references until ForgetDestroyed drops them, so that has to run before the stack
 * is trusted.
 */
#include "game/ui/DialogManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/pool/PoolManager.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Waits.h"
#include "game/base/GameConfig.h"
#include "game/ui/UiSeams.h"

namespace quelvar {

// ---------------------------------------------------------------- class level

DialogManager* DialogManager::Manager() {
    DialogManager* manager = instance();
    if (manager == nullptr) qv::Log::Error("[DialogManager] No world to show dialogs in");
    return manager;
}

void DialogManager::Show(DialogIndex dialogID) {
    Show(dialogID, nullptr);
}

void DialogManager::Show(DialogIndex dialogID, std::shared_ptr<DialogParams> params) {
    if (DialogManager* manager = Manager()) manager->_Show(dialogID, std::move(params));
}

void DialogManager::Hide() {
    HideAndRun(nullptr);
}

// The callback is dropped, not run, when there is no manager, no current dialog, or the current
// dialog is already hidden.
void DialogManager::HideAndRun(std::function<void()> callback) {
    if (DialogManager* manager = Manager()) manager->_Hide(manager->currentDialog.Get(), std::move(callback));
}

void DialogManager::Hide(BaseDialog* dialog) {
    HideAndRun(dialog, nullptr);
}

void DialogManager::HideAndRun(BaseDialog* dialog, std::function<void()> callback) {
    if (DialogManager* manager = Manager()) manager->_Hide(dialog, std::move(callback));
}

BaseDialog* DialogManager::CurrentDialog() {
    // Goes around Manager(), so merely asking for the current dialog does not log its error.
    DialogManager* manager = instance();
    return manager != nullptr ? manager->currentDialog.Get() : nullptr;
}

// ---------------------------------------------------------------- set-up

void DialogManager::Start() {
    StartRoutine("InitAtEndOfFirstFrame", InitAtEndOfFirstFrame());
}

qv::Routine DialogManager::InitAtEndOfFirstFrame() {
    co_await qv::WaitForEndOfFrame();
    EnsureInit();
}

void DialogManager::EnsureInit() {
    // Without this guard, the end-of-frame call would empty the stack of a dialog already shown
    // during the first frame.
    if (!initialized) Init();
}

void DialogManager::Init() {
    dialogPool = qv::PoolManager::Of(world())[POOL_NAME];
    dialogDictionary.clear();
    // The range starts at 0 and so leaves out None (-1), which makes a request for None fail the
    // lookup. It ends at RateDialog (11); a dialog numbered higher would get no entry unless this
    // bound moves too.
    for (int i = static_cast<int>(DialogIndex::Loding); i <= static_cast<int>(DialogIndex::RateDialog); ++i) {
        const auto index = static_cast<DialogIndex>(i);
        dialogDictionary[index] = DialogIndexName(index);
    }
    dialogStack.clear();
    currentDialog.Reset();
    initialized = true;
}

// An index without an entry returns null before anything is logged or loaded.
std::shared_ptr<const qv::ObjectTemplate> DialogManager::GetDialogPrefabByIndex(DialogIndex dialogID) {
    EnsureInit();
    const auto entry = dialogDictionary.find(dialogID);
    if (entry == dialogDictionary.end()) return nullptr;
    qv::Log::Message(std::string("[DialogManager] Load prefab ") + GameConfig::GUI_PREFAB_BASE_PATH +
                     entry->second);
    return qv::Resources::LoadTemplate(GameConfig::GUI_PREFAB_BASE_PATH + entry->second);
}

bool DialogManager::isHaveDialog() {
    ForgetDestroyed();
    return !dialogStack.empty();
}

// With A, B and C open and C current, destroying C makes B current, though B's WalkIn is not run
// here; destroying B leaves C current. When no dialog is left, currentDialog is not reassigned.
void DialogManager::ForgetDestroyed() {
    const std::size_t before = dialogStack.size();
    std::erase_if(dialogStack, [](const qv::Ref<BaseDialog>& d) { return !d; });
    // Had the current one gone, the dialogs left open could never be hidden.
    if (dialogStack.size() != before && !currentDialog && !dialogStack.empty())
        currentDialog = dialogStack.back();
}

// A destroyed entry yields null and would match a null argument, so _Hide rejects null and forgets
// destroyed dialogs before asking.
bool DialogManager::IsOpen(const BaseDialog* dialog) const {
    return std::any_of(dialogStack.begin(), dialogStack.end(),
                       [dialog](const qv::Ref<BaseDialog>& d) { return d.Get() == dialog; });
}

// ---------------------------------------------------------------- walk in / out

qv::Routine DialogManager::ExecuteWalkIn() {
    if (BaseDialog* dialog = currentDialog.Get()) dialog->WalkIn();
    co_return;
}

// Has to start while currentDialog still names the dialog being hidden; after the handover it
// would walk out the wrong one.
qv::Routine DialogManager::ExecuteWalkOut() {
    if (BaseDialog* dialog = currentDialog.Get()) dialog->WalkOut();
    co_return;
}

}  // namespace quelvar
