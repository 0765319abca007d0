#pragma once
// Anything that can answer a text identifier in a language. The localisation
// table offers the same operation; the interface lets code that only needs
// lookups take any source.
#include <string>

#include "game/tables/VQLocale.h"

namespace quelvar {

class IVQLocalizationSource {
public:
    virtual ~IVQLocalizationSource() = default;
    // The text, or the empty string when there is none for that id and locale.
    virtual std::string GetString(const std::string& id, VQLocale locale) const = 0;
};

}  // namespace quelvar
