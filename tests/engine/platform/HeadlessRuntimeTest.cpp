/*
 * Checks that a headless run can be repeated: the device id follows the data folder, time moves in
 * fixed steps, and random draws follow the seed. Input is injected between steps and read back by
 * a component during Update, the way a game reads it. Device, Paths, Screen and Random are reached
 * through static calls, so a test that changes paths or screen size puts them back at its end.
 */
#include "engine/platform/headless/HeadlessRuntime.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/TempFolder.h"

using namespace qv;

namespace {
// Unlike a log of changes, this keeps Stationary too, so the phases show what each frame with a
// touch saw.
class TouchRecorder : public Component {
public:
    std::vector<TouchPhase> phases;
    int backPresses = 0;
    void Update() override {
        for (std::size_t i = 0; i < Input::TouchCount(); ++i) phases.push_back(Input::GetTouch(i).phase);
        backPresses += Input::GetBackKeyDown() ? 1 : 0;
    }
};
}  // namespace

TEST(HeadlessRuntime, DeviceIdIsStablePerDataFolder) {
    test::TempFolder a, b;
    World world;
    HeadlessRuntime first(world, {.dataFolder = a.Path()});
    std::string idA = Device::UniqueIdentifier();
    // The runtimes overlap in life, and the id read is that of the latest one built. Hence idA is
    // copied before the next is made.
    HeadlessRuntime again(world, {.dataFolder = a.Path()});
    EXPECT_EQ(Device::UniqueIdentifier(), idA);
    HeadlessRuntime other(world, {.dataFolder = b.Path()});
    EXPECT_NE(Device::UniqueIdentifier(), idA);
    EXPECT_EQ(idA.size(), 32u);
    Paths::ResetOverrides();
}

TEST(HeadlessRuntime, FixedFramesInjectedInputAndSignals) {
    test::TempFolder data;
    World world;
    HeadlessRuntime runtime(world, {.screenWidth = 720, .screenHeight = 1280, .seed = 5, .dataFolder = data.Path()});
    EXPECT_EQ(Screen::Width(), 720);
    auto* recorder = world.CreateObject("R")->AddComponent<TouchRecorder>();
    runtime.TouchDown({10, 10});
    runtime.Step();
    runtime.TouchMove({20, 10});
    runtime.Step();
    runtime.Step();
    runtime.TouchUp({20, 10});
    runtime.PressBack();
    runtime.Step();
    runtime.Step();
    // Five steps give four phases: the third step has no new input and reads Stationary, and the
    // fifth has no touch left. The back press likewise counts for one frame only.
    EXPECT_EQ(recorder->phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                                                         TouchPhase::Ended}));
    EXPECT_EQ(recorder->backPresses, 1);
    EXPECT_EQ(world.Time().frameCount, 5);
    // Each step adds 1/60 second, so five make about 0.0833.
    EXPECT_NEAR(world.Time().time, 5.0 / 60.0, 1e-6);

    runtime.SetNetworkReachable(false);
    EXPECT_EQ(Device::InternetReachability(), NetworkReachability::NotReachable);
    runtime.SetNetworkReachable(true);
    EXPECT_NE(Device::InternetReachability(), NetworkReachability::NotReachable);
    Paths::ResetOverrides();
    Screen::SetSize(1080, 1920);
}

TEST(HeadlessRuntime, SameSeedReplaysTheSameDraws) {
    test::TempFolder data;
    auto run = [&](std::uint64_t seed) {
        World world;
        HeadlessRuntime runtime(world, {.seed = seed, .dataFolder = data.Path()});
        unsigned sum = 0;
        // Multiplying by 31 before adding makes the result depend on the order of the draws as
        // well as their values. Unsigned overflow simply wraps.
        for (int i = 0; i < 100; ++i) sum = sum * 31u + static_cast<unsigned>(Random::Range(0, 1000));
        return sum;
    };
    EXPECT_EQ(run(11), run(11));
    EXPECT_NE(run(11), run(12));
    Paths::ResetOverrides();
}

TEST(Device, LocaleNamesMapToLanguages) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    } cases[] = {{"fr_FR.UTF-8", SystemLanguage::French}, {"pt_BR", SystemLanguage::Portuguese},
                 {"vi_VN", SystemLanguage::Vietnamese},   {"th_TH.UTF-8", SystemLanguage::Thai},
                 {"id_ID", SystemLanguage::Indonesian},   {"C", SystemLanguage::Unknown}};
    for (const auto& c : cases) EXPECT_EQ(Device::LanguageFromLocale(c.locale), c.language) << c.locale;
}
