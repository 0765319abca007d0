/*
 * Provides text ids as compile-time string constants, together with ALL, an array of the same 26
 * constants for code that has to go through the whole set.
 */
#pragma once
// The text identifiers that the game's code and templates name; each
// constant's value is its own name. The localisation table holds a row for
// every one of them (a test over the packed table checks it), besides the
// rows of template captions and screen texts.
#include <array>

namespace quelvar {

// Holds static constexpr members only, so no instance is needed, and as these are implicitly
// inline the header can be included in many source files.
struct LocalizationIndexes {
    static constexpr const char* ALERT_NOT_ENOUGH_CRYSTAL_BUY_SHIP = "ALERT_NOT_ENOUGH_CRYSTAL_BUY_SHIP";
    static constexpr const char* BUY = "BUY";
    static constexpr const char* CANCEL = "CANCEL";
    static constexpr const char* CONFIRMATION_LABEL = "CONFIRMATION_LABEL";
    static constexpr const char* CRYSTALS = "CRYSTALS";
    static constexpr const char* DESCRIPTION_BUY_SHIP = "DESCRIPTION_BUY_SHIP";
    static constexpr const char* EXIT_GAME_CONTENT = "EXIT_GAME_CONTENT";
    static constexpr const char* EXIT_GAME_LABEL = "EXIT_GAME_LABEL";
    static constexpr const char* FREE = "FREE";
    static constexpr const char* INVITE = "INVITE";
    static constexpr const char* LOADING_DIALOG_PROGRESS_LABEL = "LOADING_DIALOG_PROGRESS_LABEL";
    static constexpr const char* LOADING_DIALOG_TITLE_LABEL = "LOADING_DIALOG_TITLE_LABEL";
    static constexpr const char* NEVER_LABEL = "NEVER_LABEL";
    static constexpr const char* NO_LABEL = "NO_LABEL";
    static constexpr const char* YES_LABEL = "YES_LABEL";
    // The letters are the lookup key itself, as they are for PURCHAS_SHIP_LABEL and
    // UNLOCKED_SHIP_DESRCIPTION: a change here without the same change in the table's row makes
    // the lookup return the empty string.
    static constexpr const char* RATE_CONTENT_LABLE = "RATE_CONTENT_LABLE";
    static constexpr const char* OK = "OK";
    static constexpr const char* PURCHAS_SHIP_LABEL = "PURCHAS_SHIP_LABEL";
    static constexpr const char* UNLOCKED_SHIP_DESRCIPTION = "UNLOCKED_SHIP_DESRCIPTION";
    static constexpr const char* REMOVE = "REMOVE";
    static constexpr const char* RESUME = "RESUME";
    static constexpr const char* SELECT = "SELECT";
    static constexpr const char* SHARE = "SHARE";
    static constexpr const char* SHOP = "SHOP";
    static constexpr const char* START = "START";
    static constexpr const char* VIDEO = "VIDEO";

    // A new constant needs an entry here and a higher count. One entry too many does not compile,
    // but a count that is too high does: 27 with 26 entries leaves a null pointer at the end. The
    // entries are plain char pointers, so compare them as text, because == compares addresses.
    static constexpr std::array<const char*, 26> ALL = {
        ALERT_NOT_ENOUGH_CRYSTAL_BUY_SHIP,
        BUY,
        CANCEL,
        CONFIRMATION_LABEL,
        CRYSTALS,
        DESCRIPTION_BUY_SHIP,
        EXIT_GAME_CONTENT,
        EXIT_GAME_LABEL,
        FREE,
        INVITE,
        LOADING_DIALOG_PROGRESS_LABEL,
        LOADING_DIALOG_TITLE_LABEL,
        NEVER_LABEL,
        NO_LABEL,
        YES_LABEL,
        RATE_CONTENT_LABLE,
        OK,
        PURCHAS_SHIP_LABEL,
        UNLOCKED_SHIP_DESRCIPTION,
        REMOVE,
        RESUME,
        SELECT,
        SHARE,
        SHOP,
        START,
        VIDEO,
    };
};

}  // namespace quelvar
