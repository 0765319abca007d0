/*
 * Keeps a static map from object name to kept object; Awake marks its object as surviving scene
 * loads, then enters it in the map unless another live object holds the name.
 */
#include "game/shell/GlobalData.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace quelvar {

std::map<std::string, qv::Ref<qv::GameObject>>& GlobalData::Objects() {
    static std::map<std::string, qv::Ref<qv::GameObject>> objects;
    return objects;
}

void GlobalData::Awake() {
    qv::GameObject& self = gameObject();
    world().DontDestroyOnLoad(&self);
    auto& objects = Objects();
    auto it = objects.find(self.Name());
    // A kept object that has since been destroyed no longer counts.
    if (it != objects.end() && it->second && it->second.Get() != &self) {
        qv::Log::Message("Object [" + self.Name() + "] exists. Destroy new one");
        world().DestroyImmediate(&self);
        // Returning here leaves the earlier object's entry in place.
        return;
    }
    objects[self.Name()] = &self;
}

}  // namespace quelvar
