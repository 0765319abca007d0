#pragma once
// Put on a text label of a template: each time the object becomes active it
// sets the label on the same object to the text of `id` in the player's
// language. A label already on screen keeps its text when the language
// changes; it takes the new one the next time it is shown.
#include <string>

#include "engine/core/Component.h"

namespace quelvar {

class LocalizationUILabel : public qv::Component {
public:
    std::string id;

    void OnEnable() override;
};

}  // namespace quelvar
