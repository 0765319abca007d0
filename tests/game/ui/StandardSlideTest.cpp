// The shared entrance and exit of menu screens, stepped frame by frame, alone
// and inside a switch of the view manager.
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "game/base/SoundManager.h"
#include "game/base/SoundSwitches.h"
#include "game/ui/StandardSlide.h"
#include "tests/game/ui/UiTestKit.h"
#include "tests/support/TempFolder.h"

using namespace quelvar;
using namespace quelvar::test;
using VI = ViewIndex;

namespace {

// A menu screen that uses the slide: a centre panel and a bottom button.
class SlideView : public View {
public:
    // Found in Setup: a pooled view sets itself up afresh each time it is taken.
    void Setup(std::shared_ptr<ViewParams> viewParams) override {
        // The base class takes over the parameters here, so viewParams is empty afterwards and
        // must not be read further down.
        View::Setup(std::move(viewParams));
        // Looked up by child name and dereferenced at once: a template using this view must have
        // children called Center and StartButton.
        centerOb = &transform().Find("Center")->gameObject();
        startBtn = &transform().Find("StartButton")->gameObject();
    }
    void WalkedIn() override { StandardSlide::Enter(centerOb.Get(), startBtn.Get()); }
    bool PreWalkOut() override {
        // The tweens start before the manager begins waiting, and WalkOut then tells it how long
        // to wait. The wait must be no shorter than the slide, or the view would be taken away
        // while still moving.
        StandardSlide::Exit(centerOb.Get(), startBtn.Get(), true);
        return View::PreWalkOut();
    }
    float WalkOut() override { return StandardSlide::WALK_OUT_SECONDS; }
    qv::Ref<qv::GameObject> centerOb;
    qv::Ref<qv::GameObject> startBtn;
};

class StandardSlideTest : public UiTest {
protected:
    void SetUp() override {
        // Set before the base SetUp runs. At 64 frames a second, 0.5 s is exactly 32 frames, while
        // a 0.2 s delay is 12.8 frames and so ends during frame 13.
        frameSeconds = 1.0f / 64;  // exact in binary: tween times fall on whole frames
        UiTest::SetUp();
        qv::Paths::SetUserDataFolder(folder.Path());
        SoundSwitches::Close();
        world.System<qv::AudioSystem>().AttachDevice(&device);
        // The top bar and back button are replaced by journal notes, so the tests can check
        // whether and when the slide asks for them without building either.
        UiSeams::animationWalkInInRanking = [this] { journal.Note("top bar"); };
        UiSeams::setBackButton = [this](const std::string& sprite, bool enabled) {
            journal.Note("back button " + sprite + (enabled ? " enabled" : " disabled"));
        };
        panel = world.CreateObject("Center");
        button = world.CreateObject("StartButton");
        // An off-centre start, with x and z not zero, shows that the entrance sets the whole
        // position and not just the height.
        panel->transform().SetLocalPosition({7, 3, 1});
    }
    void TearDown() override {
        // The device is a member of this class and is destroyed before anything the base class
        // holds. Left attached, the audio system would keep a pointer to a dead object.
        world.System<qv::AudioSystem>().AttachDevice(nullptr);  // the device goes before the world
        SoundSwitches::Close();
        qv::Paths::ResetOverrides();
        UiTest::TearDown();
    }
    // Called by the tests that need sound rather than from SetUp, because one test checks the
    // slide with no sound manager present.
    SoundManager& AddSoundManager() {
        auto* sound = world.CreateObject("SoundManager")->AddComponent<SoundManager>();
        auto clip = std::make_shared<qv::AudioClip>();
        clip->name = "swicthView";
        clip->samples.assign(441, 0.25f);
        sound->swicthView = sound->AddSource("swicthView", clip, false);
        return *sound;
    }
    int SwitchSoundsHeard() const {
        int n = 0;
        // Counts starts that reached the device, not requests made to the manager. The clip name
        // must match the one given in AddSoundManager.
        for (const qv::AudioEvent& e : device.Played())
            n += e.kind == qv::AudioEventKind::Start && e.ClipName() == "swicthView" ? 1 : 0;
        return n;
    }
    float PanelY() const { return panel->transform().LocalPosition().y; }
    float ButtonY() const { return button->transform().LocalPosition().y; }

    qv::test::TempFolder folder;
    qv::NullAudioDevice device;
    qv::GameObject* panel = nullptr;
    qv::GameObject* button = nullptr;
};

TEST_F(StandardSlideTest, EntranceDropsThePanelAndRaisesTheButtonAfterItsDelay) {
    AddSoundManager();
    Step();
    StandardSlide::Enter(panel, button);
    // Checked before any step: Enter places both objects at their starting points at once, so
    // neither is drawn at its old position for a frame.
    EXPECT_EQ(panel->transform().LocalPosition(), (qv::Vector3{0, 850, 0}));
    EXPECT_EQ(button->transform().LocalPosition(), (qv::Vector3{0, -250, 0}));
    EXPECT_EQ(journal.Names(), std::vector<std::string>{"top bar"});
    float lowestPanel = PanelY();
    for (int frame = 1; frame <= 32; ++frame) {  // 0.5 s
        Step();
        lowestPanel = std::min(lowestPanel, PanelY());
        if (frame <= 12) {
            EXPECT_EQ(ButtonY(), -250) << "frame " << frame;  // still in its 0.2 s delay
        }
        if (frame == 16) {
            // Frame 16 is 0.25 s, only 0.05 s into the button's rise from -250 to 55, so it must
            // still be well below its rest.
            EXPECT_LT(ButtonY(), -40);
        }
    }
    EXPECT_LT(lowestPanel, 0);  // ease-out-back overshoots its rest before settling
    EXPECT_EQ(PanelY(), 0);
    EXPECT_EQ(ButtonY(), 55);
    EXPECT_EQ(SwitchSoundsHeard(), 1);
}

TEST_F(StandardSlideTest, EntranceWithoutTopBarOrButtonOrSoundManager) {
    // A null button is allowed, and false leaves out the top bar, which Enter calls for by
    // default.
    StandardSlide::Enter(panel, nullptr, false);
    Step(40);
    EXPECT_EQ(PanelY(), 0);
    EXPECT_TRUE(journal.Names().empty());  // no top bar; no sound manager was made either
    EXPECT_EQ(world.FindObjectOfType<SoundManager>(), nullptr);
}

TEST_F(StandardSlideTest, ExitRaisesThePanelAfterItsDelayAndHandsTheBackButtonBack) {
    panel->transform().SetLocalPosition({0, 0, 0});
    // Both objects start where the entrance leaves them, the panel at 0 and the button at 55.
    button->transform().SetLocalPosition({0, 55, 0});
    StandardSlide::Exit(panel, button, true);
    float lowestPanel = 0;
    for (int frame = 1; frame <= 32; ++frame) {
        Step();
        lowestPanel = std::min(lowestPanel, PanelY());
        if (frame <= 12) {
            EXPECT_EQ(PanelY(), 0) << "frame " << frame;
        }
        if (frame == 20) {
            EXPECT_EQ(ButtonY(), -250);  // 0.3 s (19.2 frames), no delay
        }
        if (frame < 32) {
            // The back button is handed over only when the panel's tween ends at 0.5 s, which is
            // frame 32, and not when Exit is called.
            EXPECT_TRUE(journal.Names().empty()) << "frame " << frame;
        }
    }
    EXPECT_LT(lowestPanel, 0);  // ease-in-back pulls back before it leaves
    EXPECT_EQ(PanelY(), 1280);
    EXPECT_EQ(journal.Names(), std::vector<std::string>{"back button Button_Back enabled"});
}

TEST_F(StandardSlideTest, AnExitStartedDuringTheEntranceTakesOver) {
    StandardSlide::Enter(panel, button);
    // Eight frames are 0.125 s: the panel is in mid-fall and the button still waits out its delay.
    // Exit has to cancel both, or the delayed rise would later bring the button back to 55.
    Step(8);
    StandardSlide::Exit(panel, button);
    Step(40);
    EXPECT_EQ(PanelY(), 1280);
    EXPECT_EQ(ButtonY(), -250);
    EXPECT_EQ(journal.Count("back button Button_Back enabled"), 0);  // not asked for
}

TEST_F(StandardSlideTest, AViewUsingTheSlideIsGoneBeforeTheNextOneComes) {
    for (const char* name : {"StartView", "RankingView"}) {
        qv::Resources::RegisterTemplate(std::string("View/") + name,
                                        [name](qv::World& w, qv::Transform* parent) {
                                            qv::GameObject* root = w.CreateObject(name, parent);
                                            w.CreateObject("Content", &root->transform());
                                            w.CreateObject("Center", &root->transform());
                                            w.CreateObject("StartButton", &root->transform());
                                            root->AddComponent<SlideView>();
                                            return root;
                                        });
        ASSERT_TRUE(viewPool->AddTemplate(name, std::string("View/") + name));
    }
    AddSoundManager();
    CreateViewManager();
    Step();
    SwitchAndSettle(VI::StartView);
    auto* start = dynamic_cast<SlideView*>(ViewManager::GetCurrentView());
    ASSERT_NE(start, nullptr);
    Step(32);  // the entrance settles
    EXPECT_EQ(start->centerOb->transform().LocalPosition().y, 0);
    // Drops the "top bar" note of the first entrance, so the later check sees only what the exit
    // does.
    journal.Clear();
    const int called = Frame();
    ViewManager::SwitchView(VI::RankingView);
    // The next view leaving the pool marks the end of the wait. Its own entrance has not begun
    // yet, which is why no second "top bar" note appears below.
    ASSERT_TRUE(StepUntil([this] { return OutOfPool(viewPool, VI::RankingView) > 0; }));
    // 0.6 s is 38.4 frames, so the wait ends on frame 39. The slide itself needs 32, which leaves
    // the panel at 1280 in good time.
    EXPECT_EQ(Frame() - called, 39);  // 0.6 s of exit
    EXPECT_EQ(start->centerOb->transform().LocalPosition().y, 1280);
    EXPECT_EQ(journal.Names(), std::vector<std::string>{"back button Button_Back enabled"});
    // Gives the second view time to walk in and start its sound.
    Step(2);
    EXPECT_EQ(SwitchSoundsHeard(), 2);  // one per entrance
}

}  // namespace
