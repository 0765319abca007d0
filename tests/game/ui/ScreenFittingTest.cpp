// Fitting the picture to phone screens (camera zoom, the UI root's height,
// anchors at the visible area's edges) and the shared formats and shortcuts.
#include <gtest/gtest.h>

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "game/ui/CameraPixelPerfect2D.h"
#include "game/ui/ColorConst.h"
#include "game/ui/CustomAnchor.h"
#include "game/ui/QKUtilExtension.h"
#include "game/ui/QKUtils.h"
#include "game/ui/UIRootScaleByWidth.h"
#include "game/ui/ViewManager.h"
#include "game/ui/ViewportMarkers.h"

using namespace quelvar;

namespace {
// One step of the frame-driven tests lasts a sixtieth of a second. No check here depends on
// elapsed time, only on whether a step has run since the last change.
constexpr float FRAME = 1.0f / 60.0f;

// The screen size is global state that outlives a single test, while the world belongs to the
// fixture. The tests set whatever shape they need without putting it back.
class ScreenFitting : public ::testing::Test {
protected:
    // Restores the portrait size even when an assertion has ended a test early. The body runs
    // before the world member is destroyed, so objects in it can still react to this last resize.
    ~ScreenFitting() override { qv::Screen::SetSize(1080, 1920); }
    qv::World world;
};

// The orthographic size is half the visible height in world units, so at 100 pixels per unit it is
// height / 200: 1920 gives 9.6 and 1560 gives 7.8. The width plays no part.
TEST_F(ScreenFitting, TheCameraShowsOneWorldUnitPerHundredPixelsAndFollowsAResize) {
    qv::Screen::SetSize(1080, 1920);
    qv::GameObject* object = world.CreateObject("Main Camera");
    auto* camera = object->AddComponent<qv::Camera>();
    auto* fit = object->AddComponent<CameraPixelPerfect2D>();
    world.Step(FRAME);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 9.6f);
    EXPECT_FLOAT_EQ(fit->scale, 9.6f);
    qv::Screen::SetSize(720, 1560);
    // No step runs between the resize and this check: the camera has to be refitted inside
    // SetSize, unlike the UI root below, which waits for a frame.
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 7.8f);
}

// The fitted height is 640 * height / width with the fraction dropped: 1080 x 2160 gives 1280, and
// 1080 x 1920 gives 1137.78, reported as 1137. LimitAspect applies this only from a
// height-to-width ratio of 1.5 upwards, and None leaves the root alone.
TEST_F(ScreenFitting, TheRootHeightFollowsTheScreenShapeAsItsScalingSays) {
    struct Case {
        Scaling type;
        int width, height;
        int manualHeight;  // what the root reports afterwards
    } cases[] = {
        {Scaling::Auto, 1080, 2160, 1280},
        {Scaling::Auto, 1080, 1920, 1137},
        {Scaling::LimitAspect, 1080, 1920, 1137},  // 1.78 >= 1.5
        {Scaling::LimitAspect, 768, 1024, 900},    // 1.33: the root keeps its height
        {Scaling::None, 1080, 2160, 900},
    };
    for (const Case& c : cases) {
        qv::Screen::SetSize(c.width, c.height);
        // Each case gets a world of its own, so the root and fitter of an earlier shape cannot
        // take part in the next one.
        qv::World w;
        qv::GameObject* object = w.CreateObject("UIRoot");
        auto* root = object->AddComponent<qv::UIRoot>();
        root->SetScaling(qv::UIScaling::FixedHeight);
        // 900 matches none of the fitted heights in the table, so a root that was left untouched
        // can be told from one that was fitted.
        root->SetManualHeight(900);
        // The template's values are in place before the creation step runs.
        qv::GameObject* holder = nullptr;
        {
            // Creation is held back until this scope closes. Without it the component would start
            // up inside AddComponent, before scalingType is assigned, and fit with its default.
            // The check after the scope needs no step, because fitting is part of creation.
            qv::World::BuildScope scope(w);
            holder = object;
            auto* fit = holder->AddComponent<UIRootScaleByWidth>();
            fit->scalingType = c.type;
        }
        EXPECT_EQ(root->ManualHeight(), c.manualHeight) << static_cast<int>(c.type) << " " << c.height;
    }
}

TEST_F(ScreenFitting, AResizedWindowIsFittedAgainOnTheNextFrame) {
    qv::Screen::SetSize(1080, 2160);
    qv::GameObject* object = world.CreateObject("UIRoot");
    auto* root = object->AddComponent<qv::UIRoot>();
    UIRootScaleByWidth* fit = nullptr;
    {
        qv::World::BuildScope scope(world);
        fit = object->AddComponent<UIRootScaleByWidth>();
        fit->scalingType = Scaling::Auto;
    }
    EXPECT_EQ(root->ManualHeight(), 1280);
    qv::Screen::SetSize(1000, 1000);
    // The fitter still remembers the old height here: it notices a new size by comparing on its
    // own frame, not by being told. This also proves that the step below is what causes the refit.
    EXPECT_EQ(fit->mScreenHeight, 2160);
    world.Step(FRAME);
    EXPECT_EQ(fit->mScreenWidth, 1000);
    // A square window gives 640 * 1000 / 1000 = 640, so width and height come out equal.
    EXPECT_EQ(root->ManualHeight(), 640);
    EXPECT_EQ(root->ManualWidth(), 640);
}

// A root as the boot scene has it (one unit per pixel), the view manager with
// its markers, and one anchored widget per side.
TEST_F(ScreenFitting, AnchoredWidgetsSitOnTheVisibleAreasEdgesAtEveryPhoneShape) {
    // The shapes run from a squat 1.33 to a tall 2.33 height-to-width ratio, with the common 1.78
    // between them.
    struct Shape {
        int width, height;
    } shapes[] = {{768, 1024}, {1080, 1920}, {1080, 2520}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.height);
        qv::Screen::SetSize(shape.width, shape.height);
        qv::World w;
        qv::GameObject* rootObject = w.CreateObject("UIRoot");
        auto* root = rootObject->AddComponent<qv::UIRoot>();
        // With the manual width equal to the pixel width, half the screen size in pixels is also
        // the edge position in local units, which is how x and y below are derived.
        root->SetManualWidth(shape.width);
        qv::GameObject* viewObject = w.CreateObject("ViewManager", &rootObject->transform());
        auto* views = viewObject->AddComponent<ViewManager>();
        // Both markers and the manager link are in place before the first step, since the anchors
        // take their positions from them during that step.
        views->viewportTopLeft = &w.CreateObject("viewportTopLeft", &viewObject->transform())->transform();
        views->viewportBottomRight = &w.CreateObject("viewportBottomRight", &viewObject->transform())->transform();
        viewObject->AddComponent<ViewportMarkers>()->manager = views;
        const float x = shape.width * 0.5f, y = shape.height * 0.5f;
        struct Expect {
            Side side;
            qv::Vector3 at;
        } expects[] = {{Side::BottomLeft, {-x, -y, 0}}, {Side::Left, {-x, 0, 0}},  {Side::TopLeft, {-x, y, 0}},
                       {Side::Top, {0, y, 0}},          {Side::TopRight, {x, y, 0}}, {Side::Right, {x, 0, 0}},
                       {Side::BottomRight, {x, -y, 0}}, {Side::Bottom, {0, -y, 0}},  {Side::Center, {0, 0, 0}}};
        std::vector<CustomAnchor*> anchors;
        for (const Expect& e : expects) {
            qv::GameObject* widget = w.CreateObject("Anchored", &viewObject->transform());
            // An offset that is neither an edge nor the centre, so an anchor that never moved its
            // widget fails for every side, Center included.
            widget->transform().SetLocalPosition({5, 5, 0});
            anchors.push_back(widget->AddComponent<CustomAnchor>());
            // Assigned after AddComponent and without a build scope, so this relies on the anchor
            // not reading its side until the step below.
            anchors.back()->side = e.side;
        }
        w.Step(FRAME);
        // anchors and expects run in parallel: index i is the same side in both.
        for (std::size_t i = 0; i < anchors.size(); ++i) {
            EXPECT_EQ(anchors[i]->transform().LocalPosition(), expects[i].at) << static_cast<int>(expects[i].side);
        }
        // Once only: a later move of the markers does not carry them along.
        qv::Screen::SetSize(shape.width, shape.height + 100);
        w.Step(FRAME);
        // Index 2 is TopLeft, whose height would change if it followed the markers. For 768 x 1024
        // it stays at 512 while the marker moves to 562; the next check confirms that the marker
        // really moved.
        EXPECT_EQ(anchors[2]->transform().LocalPosition(), expects[2].at);
        EXPECT_FLOAT_EQ(views->viewportTopLeft->LocalPosition().y, (shape.height + 100) * 0.5f);
    }
}

// Grouping starts at 1000, so negative numbers stay below the threshold and -5000 gets no comma.
// The last value is 2^53 + 1, which a double cannot hold: formatting by way of floating point
// would end in 992 instead of 993.
TEST(SharedUtilities, ScoresAndIdsAreGroupedInThreesFromOneThousand) {
    struct Case {
        int64_t value;
        const char* text;
    } cases[] = {{0, "0"},         {999, "999"},           {1000, "1,000"},           {1234567, "1,234,567"},
                 {-5000, "-5000"}, {100000, "100,000"},    {9007199254740993, "9,007,199,254,740,993"}};
    for (const Case& c : cases) {
        EXPECT_EQ(QKUtilExtension::FormatScore(c.value), c.text);
        EXPECT_EQ(QKUtilExtension::FormatID(c.value), c.text);
    }
    // The largest 32-bit value, passed as int32_t, must come out the same way as a 64-bit one.
    EXPECT_EQ(QKUtilExtension::FormatScore(int32_t{2147483647}), "2,147,483,647");
}

// A name is cut only when it exceeds 18 units, because 16 plus the three dots already takes 19.
// Units are UTF-16, not bytes: five rockets are 20 bytes but 10 units and stay whole. When the cut
// at 16 would fall inside a rocket, the whole rocket is dropped and 15 letters remain.
TEST(SharedUtilities, LongNamesAreCutToSixteenTextUnits) {
    struct Case {
        std::string name;
        std::string shown;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOPQR"},                // 18: whole
        {"ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOP..."},              // 19: 16 and "..."
        {"", ""},
        {"Nguyễn Văn Thành Long", "Nguyễn Văn Thành..."},            // accents are one unit each
        {"ABCDEFGHIJKLMNO\xF0\x9F\x9A\x80XYZ", "ABCDEFGHIJKLMNO..."},  // a rocket counts two: never split
        {"\xF0\x9F\x9A\x80\xF0\x9F\x9A\x80\xF0\x9F\x9A\x80\xF0\x9F\x9A\x80\xF0\x9F\x9A\x80", "\xF0\x9F\x9A\x80\xF0\x9F\x9A\x80\xF0\x9F\x9A\x80\xF0\x9F\x9A\x80\xF0\x9F\x9A\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(QKUtilExtension::FormatName(c.name), c.shown) << c.name;
}

TEST(SharedUtilities, TransformShortcutsKeepWhatTheyDoNotSet) {
    qv::World world;
    qv::GameObject* parent = world.CreateObject("Parent");
    // The parent's scale and offset make local and world values differ. A shortcut that wrote
    // world positions would be caught, since local {3, 4, 0} lies at {106, 8, 0} in the world.
    parent->transform().SetLocalScale({2, 2, 2});
    parent->transform().SetLocalPosition({100, 0, 0});
    qv::GameObject* child = world.CreateObject("Child");
    qv::Transform& t = QKUtilExtension::SetParent(child->transform(), &parent->transform(), {3, 4, 0}, {1, 1, 1});
    EXPECT_EQ(&t, &child->transform());
    EXPECT_EQ(t.Parent(), &parent->transform());
    EXPECT_EQ(t.LocalPosition(), (qv::Vector3{3, 4, 0}));
    EXPECT_EQ(t.LocalScale(), qv::Vector3::One());
    QKUtilExtension::SetLocalPositionX(t, 10);
    EXPECT_EQ(t.LocalPosition(), (qv::Vector3{10, 4, 0}));
    // Multiplies the current x, 10 * -0.5 = -5, and must leave y at 4.
    QKUtilExtension::MulLocalPositionX(t, -0.5f);
    EXPECT_EQ(t.LocalPosition(), (qv::Vector3{-5, 4, 0}));
    // The shortcuts return the very transform they were given, not a copy, so calls can be chained
    // as on the next line.
    EXPECT_EQ(&QKUtilExtension::SetLocalScale(t, {3, 3, 1}), &t);
    EXPECT_EQ(QKUtilExtension::SetLocalPosition(t, {1, 2, 3}).LocalPosition(), (qv::Vector3{1, 2, 3}));
}

TEST(SharedUtilities, TheNetworkCountsAsReachableByAnyRoute) {
    for (auto [reach, connected] : {std::pair{qv::NetworkReachability::NotReachable, false},
                                    std::pair{qv::NetworkReachability::ReachableViaCarrierDataNetwork, true},
                                    std::pair{qv::NetworkReachability::ReachableViaLocalAreaNetwork, true}}) {
        qv::Device::SetInternetReachability(reach);
        EXPECT_EQ(QKUtils::ConnectedToInternet(), connected);
    }
}

TEST(SharedUtilities, AnUnknownMedalHasNoPicture) {
    // Capturing has to begin before the call, or the message logged for the missing picture would
    // be lost.
    qv::LogCapture log;
    EXPECT_EQ(QKUtils::LoadMedalTexture(999), nullptr);
    EXPECT_TRUE(log.Contains("[QKUtils]"));
}

TEST(SharedUtilities, TabCaptionColours) {
    // Channels are written as byte values over 255, the scale on which colours are usually picked.
    EXPECT_EQ(ColorConst::LabelColorGreen, (qv::Color{175 / 255.0f, 248 / 255.0f, 96 / 255.0f, 1}));
    EXPECT_EQ(ColorConst::LabelColorEffect, (qv::Color{29 / 255.0f, 91 / 255.0f, 0, 1}));
    EXPECT_EQ(ColorConst::LabelColorGray, (qv::Color{133 / 255.0f, 133 / 255.0f, 133 / 255.0f, 1}));
    EXPECT_EQ(ColorConst::Transparent, (qv::Color{0, 0, 0, 0}));
}

}  // namespace
