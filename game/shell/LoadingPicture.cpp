/*
 * Delays a scene change while AssetPreparation reports a share below 1. LoadWhenReady and
 * HoldWhileMaking either let the caller through at once or create a waiter object that survives
 * scene loads. The waiter's Update polls the share each frame, builds the widgets at the first
 * unfinished poll, and at 1 loads the stored scene, if there is one, and destroys picture and
 * waiter. Both entry points ask Current first, so a second ask joins the waiter instead of making
 * another.
 */
#include "game/shell/LoadingPicture.h"

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "engine/ui/UI.h"
#include "game/base/AssetPreparation.h"

namespace quelvar {
namespace {
constexpr const char* WHITE = "UI/LoadingWhite";
constexpr float BAR_WIDTH_SHARE = 0.7f;  // of the root's width
constexpr float BAR_HEIGHT = 28;

// The widgets are plain fills: a white texture tinted.
void EnsureWhite() {
    if (qv::Textures::IdOf(WHITE) != 0) return;
    qv::Image white(4, 4);
    for (std::uint8_t& v : white.rgba) v = 255;
    qv::Textures::Create(WHITE, std::move(white));
}

// Makes one tinted rectangle under the parent. Show passes rising depths, DEPTH to DEPTH + 3, so
// that backdrop, frame, bar back and bar fill stack in that order.
qv::UITexture* Fill(qv::World& world, const char* name, qv::Transform& parent, float width, float height,
                    qv::Color color, int depth) {
    qv::UITexture* fill = world.CreateObject(name, &parent)->AddComponent<qv::UITexture>();
    fill->SetTextureName(WHITE);
    fill->SetDimensions(width, height);
    fill->SetColor(color);
    fill->SetDepth(depth);
    return fill;
}
}  // namespace

void LoadingPicture::LoadWhenReady(qv::World& world, std::string scene) {
    if (LoadingPicture* waiting = Current(world)) {
        // This also gives a scene to a waiter made by HoldWhileMaking, which starts with none and
        // would otherwise load nothing.
        waiting->scene = std::move(scene);
        return;
    }
    if (!waitFrameByFrame || AssetPreparation::TakeInFinished() >= 1.0f) {
        world.Scenes().LoadScene(scene);
        return;
    }
    qv::GameObject* waiter = world.CreateObject(OBJECT_NAME);
    world.DontDestroyOnLoad(waiter);
    waiter->AddComponent<LoadingPicture>()->scene = std::move(scene);
}

bool LoadingPicture::HoldWhileMaking(qv::World& world) {
    if (Current(world) != nullptr) return true;  // it goes by itself once everything is in
    if (!waitFrameByFrame || AssetPreparation::TakeInFinished() >= 1.0f) return false;
    qv::GameObject* waiter = world.CreateObject(OBJECT_NAME);
    world.DontDestroyOnLoad(waiter);
    waiter->AddComponent<LoadingPicture>();  // no scene: the asker loads its own
    return true;
}

LoadingPicture* LoadingPicture::Current(qv::World& world) {
    LoadingPicture* found = world.FindObjectOfType<LoadingPicture>();
    // A waiter that has finished can still be found until its destruction is carried out; it
    // counts as none, so a new ask gets its own.
    return found != nullptr && !found->IsDestroyed() ? found : nullptr;
}

float LoadingPicture::Value() const {
    const qv::UIProgressBar* b = bar.Get();
    // Zero until Show has built the bar, and throughout a run without a UI root.
    return b != nullptr ? b->Value() : 0.0f;
}

void LoadingPicture::Update() {
    // The first Update is the frame after the ask: the wait has outlasted a frame.
    const float done = AssetPreparation::TakeInFinished();
    if (done < 1.0f && !shown) Show();
    if (qv::UIProgressBar* b = bar.Get()) b->SetValue(done);
    if (done < 1.0f) return;
    if (!scene.empty()) world().Scenes().LoadScene(scene);
    if (qv::GameObject* p = picture.Get()) world().Destroy(p);
    world().Destroy(&gameObject());
}

void LoadingPicture::Show() {
    // Set before the root is looked up, so a run without a UI does not search for it again every
    // frame.
    shown = true;
    qv::UIRoot* root = world().FindObjectOfType<qv::UIRoot>();
    if (root == nullptr) return;  // a run without a UI waits all the same
    EnsureWhite();
    const float width = static_cast<float>(root->ManualWidth());
    const float height = static_cast<float>(root->ManualHeight());
    qv::World::BuildScope scope(world());
    qv::GameObject* top = world().CreateObject(OBJECT_NAME, &root->transform());
    picture = top;
    // Past the screen on every side, whatever the aspect.
    Fill(world(), "Backdrop", top->transform(), width * 2, height * 2, {0.02f, 0.03f, 0.09f, 1}, DEPTH);
    // With a root 1080 wide and 1920 high the bar is 756 wide, its frame 764 by 36, and the frame
    // sits at y = -480.
    const float barWidth = width * BAR_WIDTH_SHARE;
    qv::UITexture* frame = Fill(world(), "BarFrame", top->transform(), barWidth + 8, BAR_HEIGHT + 8,
                                {0.35f, 0.65f, 1.0f, 1}, DEPTH + 1);
    frame->transform().SetLocalPosition({0, -height * 0.25f, 0});
    Fill(world(), "BarBack", frame->transform(), barWidth, BAR_HEIGHT, {0.05f, 0.08f, 0.2f, 1}, DEPTH + 2);
    qv::UITexture* fill = Fill(world(), "BarFill", frame->transform(), barWidth, BAR_HEIGHT, {1.0f, 0.75f, 0.3f, 1},
                               DEPTH + 3);
    qv::UIProgressBar* progress = frame->gameObject().AddComponent<qv::UIProgressBar>();
    progress->foregroundWidget = fill;
    bar = progress;
}

}  // namespace quelvar
