// Showing and hiding dialogs.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/pool/PoolInstance.h"
#include "engine/pool/PoolManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/UiSeams.h"

namespace quelvar {

namespace {
void ReturnToPool(qv::GameObject& object) {
    qv::PoolInstance* mark = qv::PoolInstance::Of(object);
    if (mark != nullptr && mark->Pool() != nullptr) {
        if (mark->IsSpawned()) mark->Pool()->Despawn(&object);
        return;
    }
    object.world().Destroy(&object);  // a dialog placed by hand has no pool to go back to
}
}  // namespace

void DialogManager::_Show(DialogIndex dialogID, std::shared_ptr<DialogParams> params) {
    EnsureInit();
    ForgetDestroyed();
    if (!dialogPool) dialogPool = qv::PoolManager::Of(world()).Find(POOL_NAME);
    const auto entry = dialogDictionary.find(dialogID);
    qv::GameObject* instance = nullptr;
    if (dialogPool && entry != dialogDictionary.end())
        instance = dialogPool->Spawn(entry->second, &transform());
    BaseDialog* dialog = instance != nullptr ? instance->GetComponent<BaseDialog>() : nullptr;
    if (dialog == nullptr) {
        qv::Log::Error("View prefab not found " + DialogIndexName(dialogID));
        if (instance != nullptr) ReturnToPool(*instance);  // not left out of the pool, unseen
        return;
    }
    qv::Transform& t = dialog->transform();
    t.SetParent(&transform(), false);
    t.SetLocalScale(qv::Vector3::One());
    t.SetLocalPosition({0, 0, 0});
    dialog->dialogID = dialogID;
    const qv::Ref<BaseDialog> shown = dialog;
    dialog->Setup(std::move(params));
    if (!shown) return;  // its set-up destroyed it
    dialogStack.push_back(shown);
    currentDialog = shown;
    StartRoutine("ExecuteWalkIn", ExecuteWalkIn());
}

void DialogManager::_Hide(BaseDialog* dialog, std::function<void()> callback) {
    if (dialog == nullptr) return;
    EnsureInit();
    ForgetDestroyed();
    BaseDialog* current = currentDialog.Get();
    if (dialog != current) {
        qv::Log::Error("[DialogManager] Hide wrong dialog!!!");
        qv::Log::Error("Current dialog: " +
                       (current != nullptr ? DialogIndexName(current->dialogID) : "None"));
        qv::Log::Error("Hide dialog: " + DialogIndexName(dialog->dialogID));
        return;
    }
    if (!IsOpen(dialog)) {
        // The current dialog stays named after the last one is hidden; a second
        // hide must not walk it out and return it to the pool again.
        qv::Log::Error("[DialogManager] Dialog already hidden: " + DialogIndexName(dialog->dialogID));
        return;
    }
    const qv::Ref<BaseDialog> hidden = dialog;
    StartRoutine("ExecuteWalkOut", ExecuteWalkOut());

    std::erase_if(dialogStack, [&hidden](const qv::Ref<BaseDialog>& d) { return d == hidden; });
    std::vector<std::string> textures;
    if (BaseDialog* leaving = hidden.Get()) {
        textures = leaving->texturesUnloadWhenDestroy;
        ReturnToPool(leaving->gameObject());
    }
    UiSeams::ReleaseUnusedAssets();
    UiSeams::ReleaseTextures(textures);
    UiSeams::ReleaseUnusedAssets();

    ForgetDestroyed();
    if (!dialogStack.empty()) {
        // The newest dialog still open is the one on top, under the finger.
        currentDialog = dialogStack.back();
        StartRoutine("ExecuteWalkIn", ExecuteWalkIn());
    }
    if (callback) callback();
}

}  // namespace quelvar
