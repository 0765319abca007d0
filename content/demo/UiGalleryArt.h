#pragma once
// The gallery's pictures, painted by code at start-up: one atlas of panels,
// controls and icons, plus the backdrop and the meter, which are textures of
// their own because UITexture shows whole textures.
namespace quelvar::content::gallery {

// Paints the pictures and registers them under the names in UiGalleryStyle.h;
// painted once per process, later calls find the atlas and return.
void RegisterPictures();

}  // namespace quelvar::content::gallery
