#pragma once
// Put on a text label of a template: each time the object becomes active it
// sets the label on the same object to the text of `id` in the player's
// language. A change of language made through LocalizationManager::SetLanguage
// relabels the labels on screen at once.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace quelvar {
struct LocalizationTable;
}

namespace quelvar {

class LocalizationUILabel : public qv::Component {
public:
    std::string id;

    void OnEnable() override { Relabel(); }
    // Sets the label's text of `id` in the player's language.
    void Relabel();

private:
    // What the label was last given: a pooled view coming back in the same
    // language with its text untouched needs no new copy of it (a menu
    // screen switch must not allocate once each screen has been shown).
    const LocalizationTable* labelledTable = nullptr;
    std::int32_t labelledLanguage = -1;
    std::string labelledId;
    std::string labelledText;
};

}  // namespace quelvar
