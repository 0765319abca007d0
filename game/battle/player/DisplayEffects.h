#pragma once
// The small particle displays shown over the battle: the extra-life burst,
// the two wind layers of the skip and revive sequences, and the combo banner.
// Display scales the effect's particles to the screen and puts them on the
// "Player" layer at the given order; positions follow the UI width ratio.
#include <vector>

#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/routine/Behaviour.h"

namespace quelvar {

class DisplayEffect : public qv::Behaviour {
public:
    void Display(int sortingOrder);
};

class ExtraLife : public DisplayEffect {};
class Wind : public DisplayEffect {};
class Windline : public DisplayEffect {};

class Perfect : public DisplayEffect {
public:
    // One banner per combo (index 0 for a combo of 2).
    std::vector<qv::Ref<qv::ParticleSystem>> comboTextList;
    qv::Ref<qv::GameObject> banner;  // the object switched off and on to replay; this one when unset
    void SetActiveWithCombo(int index);
};

}  // namespace quelvar
