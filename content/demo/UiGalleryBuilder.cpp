/*
 * Turns each request into a child object of the given parent, then adds and sets up the widget on
 * it. Sprite and Label are the base steps: Card joins them into a titled panel, and MakeButton
 * joins them with a collider and a UIButton. Positions are local to the parent, so whatever is
 * built on the transform Card returns is measured from that card's centre. The builder keeps no
 * state beyond the world it creates objects in.
 */
#include "content/demo/UiGalleryBuilder.h"

#include "content/procedural/Rgba.h"

namespace quelvar::content::gallery {

using namespace qv;
using procedural::Hex;

GameObject& GalleryBuilder::Object(const std::string& name, Transform& parent, Vector2 at) {
    GameObject* go = world.CreateObject(name, &parent);
    go->transform().SetLocalPosition(at);
    return *go;
}

UISprite* GalleryBuilder::Sprite(const std::string& name, Transform& parent, Vector2 at, Vector2 size,
                                 const std::string& sprite, int depth) {
    UISprite* s = Widget<UISprite>(name, parent, at, size, depth);
    s->SetAtlasName(ATLAS_NAME);
    s->SetSpriteName(sprite);
    return s;
}

UILabel* GalleryBuilder::Label(const std::string& name, Transform& parent, Vector2 at,
                               const std::string& text, float fontSize, Color color, int depth,
                               UIPivot pivot) {
    UILabel* label = Object(name, parent, at).AddComponent<UILabel>();
    label->SetPivot(pivot);
    label->SetOverflow(UILabelOverflow::ResizeFreely);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetDepth(depth);
    label->SetText(text);
    return label;
}

// The title is inset from the top-left corner: a 510 by 300 card puts it at (-229, 116). The size
// must be one of CARD_SIZES, since CardSprite derives the picture's name from it.
Transform& GalleryBuilder::Card(const std::string& name, Transform& parent, Vector2 centre, CardSize size,
                                const std::string& title, Color accent) {
    const Vector2 extent{static_cast<float>(size.width), static_cast<float>(size.height)};
    UISprite* card = Sprite(name, parent, centre, extent, CardSprite(size), 0);
    Label("Title", card->transform(), {-extent.x * 0.5f + 26, extent.y * 0.5f - 34}, title, 30, accent, 1);
    return card->transform();
}

UIButton* MakeButton(GalleryBuilder& b, const std::string& name, Transform& parent, Vector2 at, Vector2 size,
                     const std::string& sprite, const std::string& caption, float fontSize) {
    UISprite* art = b.Sprite(name, parent, at, size, sprite, 3);
    art->gameObject().AddComponent<UIBoxCollider>();
    // Depth 4 keeps the caption above the art at depth 3.
    b.Label("Caption", art->transform(), {0, 0}, caption, fontSize, INK, 4, UIPivot::Center);
    auto* button = art->gameObject().AddComponent<UIButton>();
    button->hover = Hex(0xF0F8FF);
    button->pressed = Hex(0xA9BCD8);
    button->duration = 0.12f;
    return button;
}

}  // namespace quelvar::content::gallery
