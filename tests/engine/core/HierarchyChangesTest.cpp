// A transform's hierarchy change count: every change below it that a walk
// of its subtree would see moves it, and nothing outside the subtree does.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"

using namespace qv;

namespace {

// Builds a small tree, notes the change counts of some transforms, makes a change and compares the
// counts again. The table test gives each change a fresh tree and expects the root and the branch
// to move while the sibling subtree holds still. The other tests cover a child passing between two
// parents, and calls that must not count at all. Counts are compared only for being equal or
// different, so a single change may add more than one.
class Marker : public Component {};

// root - branch - leaf (with a Marker), and beside the branch a sibling
// subtree that must not hear anything of the branch.
struct Hierarchy {
    // Parents are made before their children, since CreateObject takes the parent's transform.
    Hierarchy() {
        root = world.CreateObject("Root");
        branch = world.CreateObject("Branch", &root->transform());
        leaf = world.CreateObject("Leaf", &branch->transform());
        marker = leaf->AddComponent<Marker>();
        other = world.CreateObject("Other", &root->transform());
        otherChild = world.CreateObject("OtherChild", &other->transform());
    }
    World world;
    // These are plain pointers into the world. After a case that destroys the leaf or its marker
    // they must not be followed, which is why the tests read counts only from the other objects
    // after a change.
    GameObject *root, *branch, *leaf, *other, *otherChild;
    Marker* marker;
};

struct Case {
    const char* what;
    std::function<void(Hierarchy&)> change;
};

TEST(HierarchyChangesTest, AChangeMovesTheCountsOfItsAncestorsOnly) {
    const Case cases[] = {
        {"leaf deactivated", [](Hierarchy& h) { h.leaf->SetActive(false); }},
        {"branch deactivated", [](Hierarchy& h) { h.branch->SetActive(false); }},
        {"component disabled", [](Hierarchy& h) { h.marker->SetEnabled(false); }},
        {"component added", [](Hierarchy& h) { h.leaf->AddComponent<Marker>(); }},
        {"component destroyed", [](Hierarchy& h) { h.world.Destroy(h.marker); }},
        {"object destroyed", [](Hierarchy& h) { h.world.Destroy(h.leaf); }},
        {"child created", [](Hierarchy& h) { h.world.CreateObject("New", &h.leaf->transform()); }},
        {"child moved away", [](Hierarchy& h) { h.leaf->transform().SetParent(nullptr); }},
        {"sibling order", [](Hierarchy& h) {
             // The leaf needs a sibling before its index can change: it stands at 0 and the new
             // object at 1, so asking for index 1 swaps the two.
             h.world.CreateObject("Second", &h.branch->transform());
             h.leaf->transform().SetSiblingIndex(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hierarchy h;
        // Building the tree may have moved the counts already, so each is compared with its value
        // just before the change, not with zero.
        const std::uint32_t root = h.root->transform().HierarchyChanges();
        const std::uint32_t branch = h.branch->transform().HierarchyChanges();
        const std::uint32_t other = h.other->transform().HierarchyChanges();
        const std::uint32_t otherChild = h.otherChild->transform().HierarchyChanges();
        c.change(h);
        EXPECT_NE(h.root->transform().HierarchyChanges(), root);
        EXPECT_NE(h.branch->transform().HierarchyChanges(), branch);
        EXPECT_EQ(h.other->transform().HierarchyChanges(), other);
        EXPECT_EQ(h.otherChild->transform().HierarchyChanges(), otherChild);
    }
}

TEST(HierarchyChangesTest, MovingAChildTellsItsOldAndNewParents) {
    Hierarchy h;
    const std::uint32_t branch = h.branch->transform().HierarchyChanges();
    const std::uint32_t other = h.other->transform().HierarchyChanges();
    // The leaf goes straight from one parent to the other, so this one call has to reach both
    // chains of ancestors.
    h.leaf->transform().SetParent(&h.other->transform());
    EXPECT_NE(h.branch->transform().HierarchyChanges(), branch);
    EXPECT_NE(h.other->transform().HierarchyChanges(), other);
}

TEST(HierarchyChangesTest, MovesAndSteadyFramesLeaveTheCountAlone) {
    Hierarchy h;
    h.world.Step(1.0f / 60);
    const std::uint32_t root = h.root->transform().HierarchyChanges();
    // Placement is not part of the hierarchy: a walk of the subtree would meet the same objects
    // and components after a move or a turn.
    h.leaf->transform().SetLocalPosition({3, 4, 0});
    h.branch->transform().SetLocalRotationZ(30);
    h.leaf->SetActive(true);  // already active
    // This changes nothing either, as nobody has disabled the marker.
    h.marker->SetEnabled(true);
    h.world.Step(1.0f / 60);
    EXPECT_EQ(h.root->transform().HierarchyChanges(), root);
}

}  // namespace
