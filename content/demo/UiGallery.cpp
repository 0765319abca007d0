/*
 * Registers a scene whose builder creates a UI root, a backdrop and then one card after another,
 * all under the root's transform. The pictures are registered before the scene, so the backdrop's
 * texture name is already known when BuildGallery runs.
 */
#include "content/demo/UiGallery.h"

#include "content/demo/UiGalleryArt.h"
#include "content/demo/UiGalleryBuilder.h"
#include "content/demo/UiGallerySections.h"
#include "content/demo/UiGalleryStyle.h"
#include "engine/core/Engine.h"
#include "engine/ui/UI.h"

namespace quelvar::content {
namespace {

using namespace qv;
using namespace gallery;

constexpr const char* SCENE_NAME = "UiGallery";
// The backdrop is 1100 wide, 20 more than this, so it covers the full width with a little to
// spare.
constexpr int MANUAL_WIDTH = 1080;

void BuildGallery(World& world) {
    GameObject* rootObject = world.CreateObject("UIRoot");
    auto* root = rootObject->AddComponent<UIRoot>();
    root->SetScaling(UIScaling::FixedWidth);
    root->SetManualWidth(MANUAL_WIDTH);
    rootObject->AddComponent<UICamera>();
    Transform& top = rootObject->transform();

    GalleryBuilder b(world);
    // Taller than any phone's screen, so no edge ever shows.
    UITexture* backdrop = b.Widget<UITexture>("Backdrop", top, {0, 0}, {1100, 2600}, -10);
    backdrop->SetTextureName(BACKDROP_TEXTURE);

    BuildHeader(b, top);
    BuildLabelsCard(b, top);
    BuildPicturesCard(b, top);
    BuildButtonsCard(b, top);
    BuildTogglesCard(b, top);
    BuildProgressCard(b, top);
    BuildInputCard(b, top);
    BuildListCard(b, top);
    BuildGridCard(b, top);
    BuildLanguagesCard(b, top);
}

}  // namespace

void RegisterUiGalleryScene(qv::World& world) {
    gallery::RegisterPictures();
    world.Scenes().Register(SCENE_NAME, UI_GALLERY_BUILD_INDEX, BuildGallery);
}

}  // namespace quelvar::content
