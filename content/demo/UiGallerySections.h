#pragma once
// The sections of the gallery, each built under `root` at its own place on
// the portrait screen. Their call order is the objects' order in the tree
// that automation reads, so the gallery keeps it fixed.
#include "content/demo/UiGalleryBuilder.h"
#include "engine/core/Transform.h"

namespace quelvar::content::gallery {

// The header and the cards of single widgets (UiGalleryWidgetCards.cpp).
void BuildHeader(GalleryBuilder& b, qv::Transform& root);
void BuildLabelsCard(GalleryBuilder& b, qv::Transform& root);
void BuildPicturesCard(GalleryBuilder& b, qv::Transform& root);
void BuildButtonsCard(GalleryBuilder& b, qv::Transform& root);
void BuildTogglesCard(GalleryBuilder& b, qv::Transform& root);
void BuildProgressCard(GalleryBuilder& b, qv::Transform& root);
void BuildInputCard(GalleryBuilder& b, qv::Transform& root);

// Cards whose many children a container places (UiGalleryLayoutCards.cpp).
void BuildListCard(GalleryBuilder& b, qv::Transform& root);
void BuildGridCard(GalleryBuilder& b, qv::Transform& root);
void BuildLanguagesCard(GalleryBuilder& b, qv::Transform& root);

}  // namespace quelvar::content::gallery
