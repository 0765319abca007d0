/*
 * Walks SDL's list of locales in order of preference and stops at the first one that maps to a
 * known SystemLanguage.
 */
#include "engine/platform/sdl/SdlLocale.h"

#include <SDL.h>

#include <string>

namespace qv {

SystemLanguage SdlPreferredLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) return SystemLanguage::Unknown;
    SystemLanguage found = SystemLanguage::Unknown;
    for (const SDL_Locale* l = locales; l->language != nullptr && found == SystemLanguage::Unknown; ++l) {
        found = Device::LanguageFromLocale(l->language);
    }
    // The whole list is one allocation.
    SDL_free(locales);
    return found;
}

}  // namespace qv
