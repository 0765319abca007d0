/*
 * Composes finished pictures into one sheet: the background first, then the sprites, each placed
 * by its centre in shares of the sheet, so the layout scales with it. Sprite sizes derive from the
 * height alone. Paint order is depth order, with later pictures laid over earlier ones.
 */
#include "content/procedural/ContactSheet.h"

#include "content/procedural/ArtFactory.h"
#include "content/procedural/Canvas.h"

namespace qv::procedural {
namespace {
// Places a picture by its centre, given as a share of the sheet.
void Put(Image& sheet, const Image& picture, float u, float v, BlendMode mode = BlendMode::Over) {
    // The product is cut to a whole pixel before half the picture is taken off: u = 0.72 on a
    // 512-pixel sheet gives 368, so a 128-pixel picture starts at x = 304.
    CompositeImage(sheet, picture, static_cast<int>(u * sheet.width) - picture.width / 2,
                   static_cast<int>(v * sheet.height) - picture.height / 2, mode);
}
}  // namespace

Image FirstSetContactSheet(int width, int height) {
    Image sheet(width, height);
    const Image background = ArtFactory::BackgroundStrip(width, height);
    CompositeImage(sheet, background, 0, 0);
    const int ship = height / 4;
    const Image player = ArtFactory::PlayerShip(ship);
    const Image enemy = ArtFactory::EnemyShip(ship);
    const Image bolt = ArtFactory::PlayerBullet(ship / 5, ship / 2);
    const Image orb = ArtFactory::EnemyBullet(ship / 4);
    const Image puff = ArtFactory::ExplosionParticle(ship / 2);
    const Image glow = ArtFactory::Glow(ship, {1.0f, 0.55f, 0.2f, 0.8f});

    Put(sheet, enemy, 0.72f, 0.16f);
    Put(sheet, enemy, 0.3f, 0.22f);
    Put(sheet, glow, 0.5f, 0.5f, BlendMode::Add);
    Put(sheet, puff, 0.47f, 0.48f, BlendMode::Add);
    Put(sheet, puff, 0.53f, 0.53f, BlendMode::Add);
    Put(sheet, puff, 0.5f, 0.45f);
    // Each lower orb sits further left, from u = 0.69 at v = 0.36 to 0.63 at 0.48, so the row
    // slants.
    for (float v : {0.36f, 0.42f, 0.48f}) Put(sheet, orb, 0.72f - (v - 0.3f) * 0.5f, v);
    for (float v : {0.34f, 0.44f}) Put(sheet, orb, 0.3f + (v - 0.3f) * 0.4f, v);
    for (float v : {0.56f, 0.66f}) {
        Put(sheet, bolt, 0.2f, v);
        Put(sheet, bolt, 0.3f, v);
    }
    Put(sheet, player, 0.25f, 0.84f);
    return sheet;
}

}  // namespace qv::procedural
