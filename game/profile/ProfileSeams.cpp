/*
 * Passes requests on to the hooks that are set; for an unset one, ReportOnce logs its name the
 * first time and stays quiet afterwards. The flags live in one static Reported, apart from the
 * hooks, and setting a hook does not clear its flag, so only Reset lets it be reported again.
 */
#include "game/profile/ProfileSeams.h"

#include "engine/core/Log.h"

namespace quelvar {
namespace {

struct Reported {
    bool buyFullItem = false;
    bool addCrystal = false;
    bool refreshShopIfShown = false;
    bool isPackageInstalled = false;
};

Reported& reported() {
    static Reported flags;
    return flags;
}

void ReportOnce(bool& done, const char* hook) {
    if (done) return;
    done = true;
    qv::Log::Message(std::string("[DataManager] ") + hook + " is not wired; skipped");
}

}  // namespace

void ProfileSeams::BuyFullItem() {
    if (!buyFullItem) return ReportOnce(reported().buyFullItem, "buyFullItem");
    buyFullItem();
}

// Merely asking counts as a use: without a hook the first call logs it, and a later AddCrystal,
// which asks here, adds no second line.
bool ProfileSeams::CanAddCrystal() {
    if (addCrystal) return true;
    ReportOnce(reported().addCrystal, "addCrystal");
    return false;
}

bool ProfileSeams::AddCrystal(int numberCrystal, bool isSyncData) {
    if (!CanAddCrystal()) return false;
    addCrystal(numberCrystal, isSyncData);
    return true;
}

void ProfileSeams::RefreshShopIfShown() {
    if (!refreshShopIfShown) return ReportOnce(reported().refreshShopIfShown, "refreshShopIfShown");
    refreshShopIfShown();
}

bool ProfileSeams::IsPackageInstalled(const std::string& packageName) {
    if (!isPackageInstalled) {
        ReportOnce(reported().isPackageInstalled, "isPackageInstalled");
        return false;
    }
    return isPackageInstalled(packageName);
}

void ProfileSeams::Reset() {
    buyFullItem = nullptr;
    addCrystal = nullptr;
    refreshShopIfShown = nullptr;
    isPackageInstalled = nullptr;
    reported() = Reported{};
}

}  // namespace quelvar
