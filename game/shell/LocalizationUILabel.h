#pragma once
// Put on a text label of a template: each time the object becomes active it
// sets the label on the same object to the text of `id` in the player's
// language. A change of language made through LocalizationManager::SetLanguage
// relabels the labels on screen at once.
#include <string>

#include "engine/core/Component.h"

namespace quelvar {

class LocalizationUILabel : public qv::Component {
public:
    std::string id;

    void OnEnable() override { Relabel(); }
    // Sets the label's text of `id` in the player's language.
    void Relabel();
};

}  // namespace quelvar
