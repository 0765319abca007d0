#pragma once
// The few calls the gallery's sections build everything with. Every call
// makes one named object, because automation finds widgets by those names.
#include <string>

#include "content/demo/UiGalleryStyle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UI.h"

namespace quelvar::content::gallery {

class GalleryBuilder {
public:
    explicit GalleryBuilder(qv::World& w) : world(w) {}

    qv::GameObject& Object(const std::string& name, qv::Transform& parent, qv::Vector2 at);

    template <typename T>
    T* Widget(const std::string& name, qv::Transform& parent, qv::Vector2 at, qv::Vector2 size, int depth) {
        T* widget = Object(name, parent, at).template AddComponent<T>();
        widget->SetDimensions(size.x, size.y);
        widget->SetDepth(depth);
        return widget;
    }

    // A sprite cut from the gallery's atlas.
    qv::UISprite* Sprite(const std::string& name, qv::Transform& parent, qv::Vector2 at, qv::Vector2 size,
                         const std::string& sprite, int depth);

    // A one-line label placed by its pivot (left-aligned by default).
    qv::UILabel* Label(const std::string& name, qv::Transform& parent, qv::Vector2 at,
                       const std::string& text, float fontSize, qv::Color color, int depth,
                       qv::UIPivot pivot = qv::UIPivot::Left);

    // A panel with a title in its accent colour at its top-left.
    qv::Transform& Card(const std::string& name, qv::Transform& parent, qv::Vector2 centre, CardSize size,
                        const std::string& title, qv::Color accent);

    qv::World& world;
};

// A button drawn by `sprite` with an ink caption; the object `name` carries
// the collider and the UIButton, so a tap on that name presses it.
qv::UIButton* MakeButton(GalleryBuilder& b, const std::string& name, qv::Transform& parent, qv::Vector2 at,
                         qv::Vector2 size, const std::string& sprite, const std::string& caption,
                         float fontSize);

}  // namespace quelvar::content::gallery
