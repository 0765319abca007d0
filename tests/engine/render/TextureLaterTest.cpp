// Pictures drawn on the workers: the id at once, the pixels when the drawing
// is done, never read half made. The drawings here wait for the test to let
// them go, so every step is decided by the test, not by the threads' speed.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

using namespace qv;

namespace {

Image Solid(int size, std::uint8_t value) {
    Image image(size, size);
    for (std::uint8_t& v : image.rgba) v = value;
    return image;
}

// A drawing that waits until the test lets it go.
struct Gate {
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();
    std::function<Image()> Draw(int size, std::uint8_t value) const {
        return [wait = opened, size, value] {
            wait.wait();
            return Solid(size, value);
        };
    }
};

class TextureLaterTest : public ::testing::Test {
protected:
    void SetUp() override { Textures::Clear(); }
    void TearDown() override { Textures::Clear(); }
};

TEST_F(TextureLaterTest, TheIdIsThereAtOnceAndAReaderWaitsForThePixels) {
    Gate gate;
    const TextureId id = Textures::CreateLater("Later/Ship", gate.Draw(8, 200));
    ASSERT_NE(id, 0u);
    EXPECT_EQ(Textures::IdOf("Later/Ship"), id) << "known by name without waiting";
    EXPECT_EQ(Textures::Pending(), 1u);
    Textures::FinishReady();  // the drawing is held: nothing to take in, and no wait
    EXPECT_EQ(Textures::Pending(), 1u);

    gate.open.set_value();
    const Texture* texture = Textures::Find("Later/Ship");  // waits for the drawing
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 8);
    EXPECT_EQ(texture->image.rgba[0], 200);
    EXPECT_EQ(Textures::Pending(), 0u);
    EXPECT_EQ(Textures::Get(id), texture);
    EXPECT_EQ(Textures::AskedLater(), 1u);
}

TEST_F(TextureLaterTest, FinishReadyTakesInOnlyWhatIsDrawnAndFinishAllTheRest) {
    Gate held;
    const TextureId quick = Textures::CreateLater("Later/Quick", [] { return Solid(4, 10); });
    const TextureId slow = Textures::CreateLater("Later/Slow", held.Draw(4, 20));
    // The quick one is done once a reader has it; the slow one stays out.
    ASSERT_NE(Textures::Get(quick), nullptr);
    EXPECT_EQ(Textures::Get(quick)->image.rgba[0], 10);
    Textures::FinishReady();
    EXPECT_EQ(Textures::Pending(), 1u);
    held.open.set_value();
    Textures::FinishAll();
    EXPECT_EQ(Textures::Pending(), 0u);
    EXPECT_EQ(Textures::Get(slow)->image.rgba[0], 20);
    EXPECT_EQ(Textures::AskedLater(), 2u);
}

TEST_F(TextureLaterTest, NewPixelsWinOverADrawingStillOnItsWay) {
    Gate gate;
    const TextureId id = Textures::CreateLater("Later/Replaced", gate.Draw(4, 1));
    const std::uint32_t epoch = Textures::Epoch();
    ASSERT_TRUE(Textures::Update(id, Solid(2, 99)));
    EXPECT_NE(Textures::Epoch(), epoch);
    gate.open.set_value();
    Textures::FinishAll();
    EXPECT_EQ(Textures::Get(id)->Width(), 2);
    EXPECT_EQ(Textures::Get(id)->image.rgba[0], 99);
}

TEST_F(TextureLaterTest, AFailedOrEmptyDrawingIsLoggedAndLeavesTheTextureEmpty) {
    LogCapture log;
    const TextureId failed = Textures::CreateLater("Later/Throws", []() -> Image { throw std::runtime_error("no ink"); });
    const TextureId empty = Textures::CreateLater("Later/Empty", [] { return Image{}; });
    Textures::FinishAll();
    EXPECT_TRUE(log.Contains("no ink"));
    EXPECT_TRUE(log.Contains("Later/Empty"));
    EXPECT_EQ(Textures::Get(failed)->Width(), 0);
    EXPECT_EQ(Textures::Get(empty)->Width(), 0);
}

TEST_F(TextureLaterTest, ClearWaitsForARunningDrawingAndForgetsIt) {
    Gate gate;
    Textures::CreateLater("Later/Dropped", gate.Draw(4, 5));
    // Clear waits for the drawing that runs; it ends once the gate opens,
    // whichever of the two comes first.
    std::thread opener([&gate] { gate.open.set_value(); });
    Textures::Clear();
    opener.join();
    EXPECT_EQ(Textures::Pending(), 0u);
    EXPECT_EQ(Textures::IdOf("Later/Dropped"), 0u);
    // The workers start again for the next picture.
    const TextureId again = Textures::CreateLater("Later/Dropped", [] { return Solid(3, 7); });
    EXPECT_NE(again, 0u);
    EXPECT_EQ(Textures::Find("Later/Dropped")->Width(), 3);
}

}  // namespace
