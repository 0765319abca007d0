#pragma once
// What the data manager asks of parts of the game built above it. Each of
// those parts sets its hook when it starts; the data manager calls the hooks
// through the functions below, which skip an unset hook and log, once per
// hook, that it is not wired.
//
//   buyFullItem         the server client's BuyFullItem, without callback
//   addCrystal          the menu shell's AddCrystal(amount, isSyncData)
//   refreshShopIfShown  the view manager: refresh the shop if it is the current view
//   isPackageInstalled  the platform: is an application package installed?
//                       (there is none on desktop: no hook answers false)
#include <functional>
#include <string>

namespace quelvar {

struct ProfileSeams {
    static inline std::function<void()> buyFullItem;
    static inline std::function<void(int numberCrystal, bool isSyncData)> addCrystal;
    static inline std::function<void()> refreshShopIfShown;
    static inline std::function<bool(const std::string& packageName)> isPackageInstalled;

    static void BuyFullItem();
    // False (and nothing added) when no menu shell is wired to receive it.
    static bool AddCrystal(int numberCrystal, bool isSyncData);
    static bool CanAddCrystal();
    static void RefreshShopIfShown();
    static bool IsPackageInstalled(const std::string& packageName);

    // Unsets every hook and forgets which were reported (tests).
    static void Reset();
};

}  // namespace quelvar
