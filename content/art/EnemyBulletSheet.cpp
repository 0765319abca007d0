/*
 * Packs the enemy bullet pictures into one texture and names a sprite for each. It measures them
 * all first to size the sheet, then paints them side by side while noting where each landed, and
 * finally turns those cells into atlas entries. An existing atlas ends the call at once.
 */
#include "content/art/EnemyBulletSheet.h"

#include <algorithm>
#include <string>

#include "content/procedural/Canvas.h"
#include "content/procedural/EnemyBulletArt.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace quelvar::content {

using qv::procedural::EnemyBulletArt;

int EnemyBulletPictureCount() {
    return EnemyBulletArt::COUNT;
}

void RegisterEnemyBulletSheet() {
    if (qv::Sprites::FindAtlas(ENEMY_BULLET_SHEET) != nullptr) return;
    // One row, a pixel of space between pictures so filtering never bleeds one into the next.
    int width = 0, height = 0;
    for (int n = 1; n <= EnemyBulletArt::COUNT; ++n) {
        // Each picture gets a border of one pixel on both sides. Widths 10 and 20 make a sheet 34
        // wide with pictures starting at 1 and 13.
        width += EnemyBulletArt::PictureWidth(n) + 2;
        height = std::max(height, EnemyBulletArt::PictureHeight(n) + 2);
    }
    qv::Image sheet(width, height);
    int x = 1;
    struct Cell {
        int x, y, w, h;
    };
    Cell cells[EnemyBulletArt::COUNT];
    for (int n = 1; n <= EnemyBulletArt::COUNT; ++n) {
        const int w = EnemyBulletArt::PictureWidth(n), h = EnemyBulletArt::PictureHeight(n);
        qv::procedural::CompositeImage(sheet, EnemyBulletArt::Paint(n), x, 1);
        // Pictures count from 1 and cells from 0. The cell leaves out the border, so a sprite
        // shows its picture alone.
        cells[n - 1] = {x, 1, w, h};
        x += w + 2;
    }
    // The sheet is moved away here, so all painting must be done before; the sprites below need
    // just the noted cells.
    const qv::TextureId texture = qv::Textures::Create(ENEMY_BULLET_SHEET, std::move(sheet));
    qv::SpriteAtlas& atlas = qv::Sprites::CreateAtlas(ENEMY_BULLET_SHEET, texture);
    for (int n = 1; n <= EnemyBulletArt::COUNT; ++n) {
        const Cell& c = cells[n - 1];
        atlas.Add("EB_" + std::to_string(n), qv::Rect(static_cast<float>(c.x), static_cast<float>(c.y),
                                                      static_cast<float>(c.w), static_cast<float>(c.h)));
    }
}

}  // namespace quelvar::content
