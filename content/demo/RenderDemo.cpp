/*
 * Builds a small battle scene out of engine objects and registers it with the world's scenes.
 * Registration paints the pictures and makes the sounds first, because the builders then look
 * pictures up by name and take clips from Sounds(). BuildScene starts with the camera, since the
 * actors measure their movement against its view, and later hands the ship, the enemies and the
 * explosions on to the beam and the bullet field. The builders set components up and wire them
 * together; the motion itself happens in the components' own updates.
 */
#include "content/demo/RenderDemo.h"

#include <string>
#include <vector>

#include "content/demo/RenderDemoActors.h"
#include "content/demo/RenderDemoArt.h"
#include "content/demo/RenderDemoBullets.h"
#include "content/demo/RenderDemoCaption.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleRenderSource.h"
#include "engine/physics/CircleCollider2D.h"

namespace quelvar::content {
namespace {

using namespace qv;
using namespace render_demo;
using N = RenderDemoNames;

// Draw order, lowest first: the strip; enemies; bullet glows, bullets,
// particles; the beam, the ship; the caption. Everything but the strip, the
// beam and the text is cut from one atlas, so each step is one batch.
constexpr int GLOW_ORDER = 0;  // bullets at GLOW_ORDER + 1 (the field draws both)
// Counts within the layer "bullet", where the glows have 0 and the bullets 1, so flames and blasts
// cover both.
constexpr int PARTICLE_ORDER = 2;
constexpr int BEAM_ORDER = 0;
// Beam and ship share the layer "Player", so this must stay above BEAM_ORDER for the ship to win
// where they overlap.
constexpr int SHIP_ORDER = 1;

constexpr const char* TITLE = "Quelvar · render check";
// One greeting per language the game ships in: English, Indonesian,
// Portuguese, Spanish, Thai, French, Russian, Vietnamese.
constexpr const char* GREETINGS =
    "Hello, pilot! Ready to launch.\n"
    "Halo, pilot! Siap meluncur.\n"
    "Olá, piloto! Pronto para decolar.\n"
    "¡Hola, piloto! Listo para despegar.\n"
    "สวัสดี นักบิน! พร้อมขึ้นบิน\n"
    "Bonjour, pilote ! Prêt au décollage.\n"
    "Привет, пилот! Готов к взлёту.\n"
    "Xin chào, phi công! Sẵn sàng cất cánh.";

// The sprite is found by its name, so RegisterDemoArt must have run before. The size is given in
// world units, independent of the pixels the picture was painted with.
SpriteRenderer* AddSprite(GameObject& go, const char* sprite, const char* layer, int order, Vector2 size) {
    auto* r = go.AddComponent<SpriteRenderer>();
    r->SetSpriteByName(sprite);
    r->SetSortingLayerName(layer);
    r->SetSortingOrder(order);
    r->SetSize(size);
    return r;
}

// Common set-up for the flame, the fire and the sparks; the caller fills in shape, speed and
// lifetime on the returned system.
ParticleSystem* AddParticles(GameObject& go, const char* sprite, int order) {
    auto* ps = go.AddComponent<ParticleSystem>();
    ps->spriteName = sprite;
    ps->sortingLayerName = "bullet";
    ps->sortingOrder = order;
    go.AddComponent<ParticleBlend>();
    return ps;
}

Camera* BuildCamera(World& world) {
    GameObject* go = world.CreateObject(N::CAMERA);
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<Camera>();
    camera->SetOrthographicSize(RENDER_DEMO_VIEW_HALF_HEIGHT);
    camera->SetBackgroundColor({0.02f, 0.02f, 0.06f, 1});
    auto* music = go->AddComponent<AudioSource>();
    // The clip is assigned here but started by DemoMusic, which looks for the source on its own
    // object, so both must sit on the camera.
    music->SetClip(Sounds().music);
    music->SetLoop(true);
    music->SetVolume(0.45f);
    go->AddComponent<DemoMusic>();
    return camera;
}

void BuildBackground(World& world, Camera* camera) {
    GameObject* go = world.CreateObject(N::BACKGROUND);
    SpriteRenderer* tiles[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* tile = world.CreateObject(i == 0 ? "Tile A" : "Tile B", &go->transform());
        // A starting size in the strip's own 1:2 shape (540 by 1080 pixels); DemoScroller sets
        // size and position again in its Update to fit the view.
        tiles[i] = AddSprite(*tile, DemoArt::BACKGROUND_TEXTURE, "Background", 0, {10.8f, 21.6f});
    }
    go->AddComponent<DemoScroller>()->Configure(camera, tiles[0], tiles[1]);
}

// The index picks each enemy's lane and starting height, so the indices must be distinct and run
// from 0 to RENDER_DEMO_ENEMIES - 1.
std::vector<Ref<DemoDrifter>> BuildEnemies(World& world, Camera* camera) {
    std::vector<Ref<DemoDrifter>> enemies;
    for (int i = 0; i < RENDER_DEMO_ENEMIES; ++i) {
        GameObject* go = world.CreateObject(N::ENEMY_PREFIX + std::to_string(i));
        // The beam's ray is masked to this layer and needs a collider to meet; lacking either, the
        // enemy could not be hit.
        go->SetLayer(DemoDrifter::LAYER);
        AddSprite(*go, DemoArt::ENEMY_SHIP, "Default", 0, {1.2f, 1.2f});
        // A little less than the picture's half width of 0.6, so the beam ends just inside the
        // picture's edge.
        go->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
        auto* drifter = go->AddComponent<DemoDrifter>();
        drifter->Configure(camera, i, RENDER_DEMO_ENEMIES);
        enemies.emplace_back(drifter);
    }
    return enemies;
}

DemoPilot* BuildShip(World& world, Camera* camera) {
    GameObject* go = world.CreateObject(N::SHIP);
    go->SetTag("Player");
    // Close to where the autopilot begins: with the camera at the origin its path starts at -9.6 +
    // 0.24 * 19.2 = -4.99, so the ship does not lurch in the first frames.
    go->transform().SetPosition({0, -5});
    AddSprite(*go, DemoArt::PLAYER_SHIP, "Player", SHIP_ORDER, {1.5f, 1.5f});
    auto* gun = go->AddComponent<AudioSource>();
    auto* pilot = go->AddComponent<DemoPilot>();
    pilot->Configure(camera, gun, Sounds().shot);

    // The engine's flame trails behind as the ship moves, so it lives in world space.
    GameObject* exhaust = world.CreateObject(N::EXHAUST, &go->transform());
    exhaust->transform().SetLocalPosition({0, -0.62f, 0});
    exhaust->transform().SetLocalRotationZ(180);  // emits down the screen
    ParticleSystem* flame = AddParticles(*exhaust, DemoArt::GLOW, PARTICLE_ORDER);
    flame->simulationSpace = ParticleSpace::World;
    flame->shape = {ParticleShapeType::Cone, 12, 0.12f};
    flame->emission.rateOverTime = 90;
    flame->startSpeed = FloatRange(2, 4);
    flame->startLifetime = FloatRange(0.2f, 0.4f);
    flame->startSize = FloatRange(0.25f, 0.42f);
    flame->startColor = {0.45f, 0.85f, 1, 0.9f};
    flame->colorOverLifetime = {true, Color::White(), Color::Clear()};
    flame->sizeOverLifetime = {true, 1, 0.2f};
    // Enough room: 90 particles a second living at most 0.4 s make about 36 alive at once.
    flame->maxParticles = 64;
    return pilot;
}

// Fire and sparks are two systems because they differ in picture, gravity and speed;
// DemoExplosions fires both together and plays the one shared sound.
DemoExplosions* BuildExplosions(World& world) {
    GameObject* go = world.CreateObject(N::EXPLOSIONS);
    GameObject* fireObject = world.CreateObject("Fire", &go->transform());
    ParticleSystem* fire = AddParticles(*fireObject, DemoArt::EXPLOSION, PARTICLE_ORDER);
    fire->simulationSpace = ParticleSpace::World;
    // No steady stream: particles come from the EmitAt calls in DemoExplosions::Burst.
    fire->emission.enabled = false;
    fire->shape = {ParticleShapeType::Circle, 0, 0.25f};
    fire->startSpeed = FloatRange(0.4f, 2.4f);
    fire->startLifetime = FloatRange(0.45f, 0.9f);
    fire->startSize = FloatRange(0.45f, 1.0f);
    fire->startRotation = FloatRange(0, 360);
    fire->rotationSpeed = FloatRange(-120, 120);
    fire->colorOverLifetime = {true, Color::White(), {1, 0.35f, 0.1f, 0}};
    fire->sizeOverLifetime = {true, 0.6f, 1.5f};
    // A full blast emits 36 of these, so 16 blasts fit at once (576).
    fire->maxParticles = 600;

    GameObject* sparkObject = world.CreateObject("Sparks", &go->transform());
    ParticleSystem* sparks = AddParticles(*sparkObject, DemoArt::GLOW, PARTICLE_ORDER);
    sparks->simulationSpace = ParticleSpace::World;
    sparks->emission.enabled = false;
    sparks->shape = {ParticleShapeType::Circle, 0, 0.1f};
    sparks->gravity = {0, -4};
    sparks->startSpeed = FloatRange(3, 7);
    sparks->startLifetime = FloatRange(0.3f, 0.7f);
    sparks->startSize = FloatRange(0.1f, 0.22f);
    sparks->startColor = {1, 0.85f, 0.5f, 1};
    sparks->colorOverLifetime = {true, Color::White(), {1, 0.3f, 0, 0}};
    // A full blast emits 60 sparks, so 15 blasts fill the limit exactly.
    sparks->maxParticles = 900;

    auto* sound = go->AddComponent<AudioSource>();
    auto* blasts = go->AddComponent<DemoExplosions>();
    blasts->Configure(fire, sparks, sound, Sounds().explosion);
    return blasts;
}

void BuildBeam(World& world, Camera* camera, DemoPilot* pilot, DemoExplosions* explosions) {
    GameObject* go = world.CreateObject(N::BEAM);
    // Must be added before DemoBeam is configured, because Configure fetches the line from this
    // same object.
    auto* line = go->AddComponent<LineRenderer>();
    line->SetSortingLayerName("Player");
    line->SetSortingOrder(BEAM_ORDER);
    // DemoBeam multiplies the widths by 0.85 to 1.1 each frame, so this end flickers between 0.51
    // and 0.66 units.
    line->SetStartWidth(0.6f);
    line->SetEndWidth(0.45f);
    // Lilac, so the beam reads apart from the cyan bolts beside it.
    line->SetStartColor({0.95f, 0.8f, 1, 1});
    line->SetEndColor({0.75f, 0.55f, 1, 0.9f});
    line->SetTextureMode(LineTextureMode::Stretch);
    Material material;
    material.name = "Beam";
    material.texture = Textures::IdOf(DemoArt::BEAM_TEXTURE);
    // The tile count must stay a power of two: DemoBeam relies on it to keep the scrolled texture
    // coordinates exact.
    material.textureScale = {DemoBeam::TILES, 1};
    material.blend = BlendMode::Additive;
    line->SetMaterial(material);
    go->AddComponent<DemoBeam>()->Configure(pilot, camera, explosions);
}

// The camera comes first because the other actors take a pointer to it, and the ship must exist
// before the beam and the bullet field, which both follow it.
void BuildScene(World& world) {
    Camera* camera = BuildCamera(world);
    BuildBackground(world, camera);
    std::vector<Ref<DemoDrifter>> enemies = BuildEnemies(world, camera);
    DemoPilot* pilot = BuildShip(world, camera);
    DemoExplosions* explosions = BuildExplosions(world);
    // After the ship and the enemies: the beam reads where they went this frame.
    BuildBeam(world, camera, pilot, explosions);

    GameObject* bullets = world.CreateObject(N::BULLETS);
    auto* field = bullets->AddComponent<DemoBulletField>();
    field->SetSortingLayerName("bullet");
    field->SetSortingOrder(GLOW_ORDER);
    // The list is moved away here, so enemies must not be used below this line.
    field->Configure(camera, pilot, std::move(enemies));

    auto* caption = world.CreateObject(N::CAPTION)->AddComponent<DemoCaption>();
    caption->SetSortingLayerName("UI");
    caption->Configure(TITLE, GREETINGS);
}

}  // namespace

void RegisterRenderDemoScene(World& world) {
    RegisterDemoArt();
    // Called for its side effect: the clips are made on the first call and kept, so the cost falls
    // here and not while the scene is being built.
    Sounds();
    world.Scenes().Register(N::SCENE, RENDER_DEMO_BUILD_INDEX, BuildScene);
}

}  // namespace quelvar::content
