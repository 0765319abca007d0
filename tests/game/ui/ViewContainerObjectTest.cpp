// The "Content" marker of views and dialogs: its forced and walk positions,
// how it is bound, and the width-ratio scaling of dialogs.
#include "tests/game/ui/UiTestKit.h"

using namespace quelvar;
using namespace quelvar::test;

namespace {

// One operation on the container, with the x it must leave and the value it must return.
struct PlaceCase {
    const char* name;
    std::function<float(ViewContainerObject&)> act;  // returns what the operation returned (0 if none)
    float x;
    float returned;
};

class ViewContainerPlaces : public ::testing::TestWithParam<PlaceCase> {};

// The start x of 5 equals no expected result, so an operation that did nothing would fail. The y
// and z of 6 and 7 must survive, since these operations move the content only sideways.
TEST_P(ViewContainerPlaces, PutsTheContentAtItsX) {
    qv::World world;
    auto* content = world.CreateObject("Content")->AddComponent<ViewContainerObject>();
    content->originX = -800;
    content->targetX = 40;
    content->transform().SetLocalPosition({5, 6, 7});
    EXPECT_EQ(GetParam().act(*content), GetParam().returned);
    EXPECT_EQ(content->transform().LocalPosition(), (qv::Vector3{GetParam().x, 6, 7}));
}

// A zero position stands for the stored one: ForceIn(0) ends at targetX, 40, and ForceOut(0) at
// originX, -800, while 12 or -3 is taken as given. The walks leave the content at their start
// position, -800 or 9 on the way in and 40 or -1 on the way out. Their result follows the `time`
// field rather than the first argument: WalkIn(0.1f, ...) still returns 0.5.
INSTANTIATE_TEST_SUITE_P(
    Views, ViewContainerPlaces,
    ::testing::Values(
        PlaceCase{"ForceInToTarget", [](ViewContainerObject& c) { return c.ForceIn(0), 0.0f; }, 40, 0},
        PlaceCase{"ForceInToGiven", [](ViewContainerObject& c) { return c.ForceIn(12), 0.0f; }, 12, 0},
        PlaceCase{"ForceOutToOrigin", [](ViewContainerObject& c) { return c.ForceOut(0), 0.0f; }, -800, 0},
        PlaceCase{"ForceOutToGiven", [](ViewContainerObject& c) { return c.ForceOut(-3), 0.0f; }, -3, 0},
        PlaceCase{"WalkInFromOrigin", [](ViewContainerObject& c) { return c.WalkIn(nullptr); }, -800, 0.5f},
        PlaceCase{"WalkInFromGiven", [](ViewContainerObject& c) { return c.WalkIn(0.1f, 9, 1, nullptr); }, 9,
                  0.5f},
        PlaceCase{"WalkOutFromTarget",
                  [](ViewContainerObject& c) {
                      // Changed from the 0.5 the other walks return, to show that the result is
                      // read from this field.
                      c.time = 0.25f;
                      return c.WalkOut(nullptr);
                  },
                  40, 0.25f},
        PlaceCase{"WalkOutFromGiven", [](ViewContainerObject& c) { return c.WalkOut(0, -1, 0, nullptr); }, -1,
                  0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// The world is never stepped, so both callbacks must have run inside the calls for the count to
// reach 2.
TEST(ViewContainerObject, WalksCompleteAtOnceSoTheirCallbacksAreNeverLost) {
    qv::World world;
    auto* content = world.CreateObject("Content")->AddComponent<ViewContainerObject>();
    int done = 0;
    content->WalkIn([&done] { ++done; });
    content->WalkOut([&done] { ++done; });
    EXPECT_EQ(done, 2);
}

// Binding twice has to give the same component, because pooled views are set up again on every use
// and would otherwise collect markers on their child. A parent without the child yields null and
// one logged message.
TEST(ViewContainerObject, BindingAddsTheMarkerOnceAndNeedsAContentChild) {
    qv::World world;
    qv::GameObject* view = world.CreateObject("Shop");
    qv::GameObject* child = world.CreateObject("Content", &view->transform());
    ViewContainerObject* first = ViewContainerObject::BindTo(view->transform());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->gameObject(), child);
    EXPECT_EQ(ViewContainerObject::BindTo(view->transform()), first);
    EXPECT_EQ(child->GetComponents<ViewContainerObject>().size(), 1u);

    qv::GameObject* bare = world.CreateObject("Bare");
    qv::LogCapture log;
    EXPECT_EQ(ViewContainerObject::BindTo(bare->transform()), nullptr);
    EXPECT_EQ(log.Count("[ViewContainerObject] No child \"Content\" under Bare"), 1);
}

// A dialog that keeps its proportion to the screen's width.
class ScaledDialog : public BaseDialog {
public:
    // Runs inside AddComponent, so the "Content" child must already exist when the dialog
    // component is added.
    void Awake() override { ScaleContainerByWidthRate(); }
};

// The first pass supplies a ratio of 0.75 and expects it on all three axes. The second leaves the
// seam at its default and expects a scale of one. No frame is stepped, so the scaling has to
// happen during creation.
TEST(BaseDialogScale, TheContentFollowsTheWidthRatioWhenTheDialogIsCreated) {
    qv::World world;
    for (const bool hooked : {true, false}) {
        if (hooked) UiSeams::widthRateFull = [] { return 0.75f; };
        qv::GameObject* root = world.CreateObject("Dialog");
        qv::GameObject* content = world.CreateObject("Content", &root->transform());
        auto* dialog = root->AddComponent<ScaledDialog>();
        EXPECT_EQ(content->transform().LocalScale(),
                  hooked ? (qv::Vector3{0.75f, 0.75f, 0.75f}) : qv::Vector3::One());
        ASSERT_TRUE(dialog->container);
        EXPECT_EQ(&dialog->container->gameObject(), content);
        // Restores the default ratio for the second pass, and keeps the hook from reaching later
        // tests.
        UiSeams::Reset();
    }
}

}  // namespace
