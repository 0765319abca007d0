#pragma once
// What the enemy templates and their pools hold, shared by the template
// builders, the wave director's pools and the check of the wave table.
//
// Template "Enemy<n>" (n = 1 .. 10) has MOUNT_COUNTS[n - 1] gun mount points,
// so every enemy ship record naming it lists exactly that many guns. At most
// POOL_CAPS[n - 1] ships of one template are alive at once; at the cap the
// pool takes back its oldest live ship, paying it out early, so no wave may
// need more. Every gun template ("Gun<k>") is capped at GUN_POOL_CAP: six,
// because the ship table's big classes share a few gun designs, and with
// four of a kind no formation inside the ship caps could field more than 52
// guns; six let one field 60.
//
// A ship with LINGERING_GUN_COUNT guns or more outlives its last gun: its
// death sequence (two or three explosions half a second apart) keeps it out
// of its pool for 0.5 to 1.0 s, longer than the 0.3 s pause before the next
// wave spawns. Such a ship still counts against its template's cap when the
// next wave arrives. Smaller ships explode once and go back at once.
//
// The big classes (Enemy6 .. Enemy10) hold two ships, not one: a random wave
// may follow any random wave, itself included, so a boss of one random wave
// can still be dying when the next brings the same class; with room for two
// the random rounds can bring bosses without a ship being paid out early.
#include <array>
#include <string_view>

namespace quelvar {

struct EnemyTemplateMounts {
    static constexpr int TEMPLATE_COUNT = 10;
    static constexpr std::string_view TEMPLATE_PREFIX = "Enemy";
    static constexpr std::string_view GUN_TEMPLATE_PREFIX = "Gun";

    //                                                  Enemy1 .. Enemy10
    static constexpr std::array<int, TEMPLATE_COUNT> MOUNT_COUNTS = {1, 1, 2, 2, 3, 3, 4, 4, 5, 6};
    static constexpr std::array<int, TEMPLATE_COUNT> POOL_CAPS = {4, 4, 4, 2, 2, 2, 2, 2, 2, 2};
    static constexpr int GUN_POOL_CAP = 6;
    static constexpr int LINGERING_GUN_COUNT = 3;

    // n for "<prefix><n>" with n in 1 .. limit, else 0.
    static constexpr int NumberAfter(std::string_view prefix, std::string_view name, int limit) {
        if (name.substr(0, prefix.size()) != prefix) return 0;
        std::string_view digits = name.substr(prefix.size());
        if (digits.empty() || digits.front() == '0') return 0;
        int n = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return 0;
            n = n * 10 + (c - '0');
            if (n > limit) return 0;
        }
        return n;
    }
    // n for "Enemy<n>", else 0.
    static constexpr int TemplateNumber(std::string_view description) {
        return NumberAfter(TEMPLATE_PREFIX, description, TEMPLATE_COUNT);
    }
    // Mount points of template "Enemy<n>", or -1 for another name.
    static constexpr int MountCount(std::string_view description) {
        int n = TemplateNumber(description);
        return n == 0 ? -1 : MOUNT_COUNTS[n - 1];
    }
    // Live-ship cap of template "Enemy<n>", or 0 for another name.
    static constexpr int PoolCap(std::string_view description) {
        int n = TemplateNumber(description);
        return n == 0 ? 0 : POOL_CAPS[n - 1];
    }
};

}  // namespace quelvar
