// The loading picture a battle waits behind while background work is still
// being made, stepped frame by frame over a scripted share of work done.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "engine/ui/UITreeDump.h"
#include "game/base/AssetPreparation.h"
#include "game/shell/LoadingPicture.h"

using namespace quelvar;

namespace {

class LoadingPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadingPicture::waitFrameByFrame = true;
        world.Scenes().Register("Menu", 2, [](qv::World&) {});
        world.Scenes().Register("Game", 1, [this](qv::World&) { ++battleLoads; });
        world.Scenes().LoadScene("Menu");
        qv::GameObject* ui = world.CreateObject("UIRoot");
        ui->AddComponent<qv::UIRoot>()->SetManualWidth(768);
        world.DontDestroyOnLoad(ui);
        // The share of the work in at each ask: one value a call, the last one kept.
        AssetPreparation::takeInFinished = [this] {
            const float share = shares[std::min(asked, shares.size() - 1)];
            ++asked;
            return share;
        };
    }
    void TearDown() override {
        AssetPreparation::takeInFinished = nullptr;
        LoadingPicture::waitFrameByFrame = false;
    }
    void Step() { world.Step(1.0f / 60); }
    qv::GameObject* Picture() {
        return qv::UITreeDump::Find(world, std::string("UIRoot/") + LoadingPicture::OBJECT_NAME);
    }

    qv::World world;
    std::vector<float> shares;
    std::size_t asked = 0;
    int battleLoads = 0;
};

TEST_F(LoadingPictureTest, NothingPendingLoadsAtTheEndOfTheFrameWithNoPicture) {
    shares = {1.0f};
    LoadingPicture::LoadWhenReady(world, "Game");  // outside a frame: at once
    EXPECT_EQ(battleLoads, 1);
    EXPECT_EQ(LoadingPicture::Current(world), nullptr);
    EXPECT_EQ(Picture(), nullptr);
}

TEST_F(LoadingPictureTest, AWaitLongerThanAFrameShowsTheBarUntilEverythingIsIn) {
    shares = {0.2f, 0.5f, 0.8f, 1.0f};
    LoadingPicture::LoadWhenReady(world, "Game");  // 0.2: wait
    LoadingPicture* waiter = LoadingPicture::Current(world);
    ASSERT_NE(waiter, nullptr);
    EXPECT_FALSE(waiter->Shown()) << "not for a wait that may end within the frame";
    EXPECT_EQ(battleLoads, 0);

    Step();  // 0.5
    ASSERT_TRUE(waiter->Shown());
    qv::GameObject* picture = Picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(waiter->Value(), 0.5f);
    EXPECT_EQ(battleLoads, 0);

    Step();  // 0.8
    EXPECT_FLOAT_EQ(waiter->Value(), 0.8f);
    EXPECT_EQ(battleLoads, 0);

    // A second ask while waiting does not start a second waiter.
    LoadingPicture::LoadWhenReady(world, "Game");
    EXPECT_EQ(LoadingPicture::Current(world), waiter);

    Step();  // 1.0: the battle loads at the end of this frame and the picture goes
    EXPECT_EQ(battleLoads, 1);
    EXPECT_EQ(LoadingPicture::Current(world), nullptr);
    EXPECT_EQ(Picture(), nullptr);
    Step();
    EXPECT_EQ(battleLoads, 1) << "loaded once";
}

// The menu shell loads its scene itself: it is only held while the work is
// made, behind the same picture and bar, and nothing is loaded for it.
TEST_F(LoadingPictureTest, AMenuSceneChangeIsHeldBehindTheBarAndLoadsNothing) {
    shares = {0.3f, 0.6f, 1.0f};
    EXPECT_TRUE(LoadingPicture::HoldWhileMaking(world));  // 0.3: hold
    LoadingPicture* waiter = LoadingPicture::Current(world);
    ASSERT_NE(waiter, nullptr);
    EXPECT_FALSE(waiter->Shown());
    Step();  // 0.6
    ASSERT_TRUE(waiter->Shown());
    EXPECT_NE(Picture(), nullptr);
    EXPECT_FLOAT_EQ(waiter->Value(), 0.6f);
    EXPECT_TRUE(LoadingPicture::HoldWhileMaking(world)) << "still held, and no second waiter";
    EXPECT_EQ(LoadingPicture::Current(world), waiter);
    Step();  // 1.0: the picture goes
    EXPECT_FALSE(LoadingPicture::HoldWhileMaking(world));
    EXPECT_EQ(LoadingPicture::Current(world), nullptr);
    EXPECT_EQ(Picture(), nullptr);
    Step();
    EXPECT_EQ(battleLoads, 0) << "the asker loads its own scene";
}

TEST_F(LoadingPictureTest, AHeadlessMenuSceneChangeIsNeverHeld) {
    LoadingPicture::waitFrameByFrame = false;
    shares = {0.1f};
    EXPECT_FALSE(LoadingPicture::HoldWhileMaking(world));
    EXPECT_EQ(LoadingPicture::Current(world), nullptr);
    EXPECT_EQ(asked, 0u);
}

TEST_F(LoadingPictureTest, AHeadlessRunLoadsAtOnceAndWaitsInsideTheLoad) {
    LoadingPicture::waitFrameByFrame = false;
    shares = {0.1f};
    LoadingPicture::LoadWhenReady(world, "Game");
    EXPECT_EQ(battleLoads, 1);
    EXPECT_EQ(LoadingPicture::Current(world), nullptr);
    EXPECT_EQ(asked, 0u) << "the share is not even asked";
}

}  // namespace
