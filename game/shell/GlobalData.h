#pragma once
// Keeps the boot scene's objects alive across scene loads, one per name: a
// second object with the name of one already kept is destroyed at once.
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/routine/Behaviour.h"

namespace quelvar {

class GlobalData : public qv::Behaviour {
public:
    void Awake() override;
    static std::map<std::string, qv::Ref<qv::GameObject>>& Objects();
};

}  // namespace quelvar
