// The contact set is kept up to date in place: pairs come, stay and go over
// many steps, the table grows and entries are deleted by shifting back; it
// must always agree with a plain set of the pairs.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/ContactTracker2D.h"

using namespace qv;

namespace {
ObjectId Id(std::uint32_t index, std::uint32_t generation = 1) {
    ObjectId id;
    id.index = index;
    id.generation = generation;
    return id;
}
}  // namespace

TEST(ContactTracker, AgreesWithAPlainSetOverManyStepsOfComingAndGoing) {
    struct Case {
        std::uint64_t seed;
        int objects;   // ids drawn from this many
        int pairsMax;  // pairs touching in a step, at most
        int steps;
    };
    // Few objects crowd the probe runs (many collisions, long shifts back);
    // many pairs grow the table several times.
    const Case cases[] = {{1, 12, 30, 300}, {2, 400, 900, 120}, {3, 60, 5, 400}};
    for (const Case& c : cases) {
        RandomStream rng(c.seed);
        ContactTracker2D tracker;
        std::set<std::pair<std::uint32_t, std::uint32_t>> previous;
        for (int step = 0; step < c.steps; ++step) {
            // This step's pairs: some kept from the last step, some new.
            std::set<std::pair<std::uint32_t, std::uint32_t>> now;
            for (const auto& p : previous)
                if (rng.Range(0.0f, 1.0f) < 0.7f) now.insert(p);
            const int target = rng.Range(0, c.pairsMax + 1);
            while (static_cast<int>(now.size()) < target) {
                auto a = static_cast<std::uint32_t>(rng.Range(0, c.objects));
                auto b = static_cast<std::uint32_t>(rng.Range(0, c.objects));
                if (a == b) continue;
                if (b < a) std::swap(a, b);
                now.insert({a, b});
            }
            tracker.BeginStep();
            int fresh = 0, expectedFresh = 0;
            for (const auto& [a, b] : now) {
                bool aFirst = false;
                // Either order names the same pair; the lower id is told first.
                const bool swapped = rng.Range(0, 2) == 1;
                const bool isNew = swapped ? tracker.Touch(Id(b), Id(a), aFirst) : tracker.Touch(Id(a), Id(b), aFirst);
                EXPECT_EQ(aFirst, !swapped);
                fresh += isNew ? 1 : 0;
                expectedFresh += previous.count({a, b}) == 0 ? 1 : 0;
                EXPECT_EQ(isNew, previous.count({a, b}) == 0) << "seed " << c.seed << " step " << step;
            }
            tracker.EndStep();
            ASSERT_EQ(fresh, expectedFresh);
            ASSERT_EQ(tracker.Count(), static_cast<int>(now.size())) << "seed " << c.seed << " step " << step;
            for (const auto& [a, b] : previous) {
                if (now.count({a, b}) == 0) {
                    EXPECT_FALSE(tracker.Contains(Id(a), Id(b)));
                }
            }
            for (const auto& [a, b] : now) EXPECT_TRUE(tracker.Contains(Id(b), Id(a)));
            previous = std::move(now);
        }
    }
}

TEST(ContactTracker, AColliderInAReusedSlotIsAStrangerToTheOldPair) {
    ContactTracker2D tracker;
    bool aFirst = false;
    tracker.BeginStep();
    EXPECT_TRUE(tracker.Touch(Id(3, 1), Id(7, 1), aFirst));
    tracker.EndStep();
    tracker.BeginStep();
    EXPECT_TRUE(tracker.Touch(Id(3, 2), Id(7, 1), aFirst)) << "slot 3 now holds another collider";
    tracker.EndStep();
    EXPECT_EQ(tracker.Count(), 1);
    EXPECT_FALSE(tracker.Contains(Id(3, 1), Id(7, 1)));
}
