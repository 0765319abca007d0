/*
 * Sets up a demo scene that shows the enemy bullet patterns side by side in a grid. Registration
 * prepares the textures and hands BuildScene to the scene list. BuildScene creates the camera, the
 * target ship, one shared bullet pool, and a gun with a label for each pattern kind. From then on
 * PatternRounds drives the scene: once per period it clears the pool and fires all the guns again.
 * The kind's number ties everything together, choosing the cell, the tuning, the picture and the
 * place in the list of shots.
 */
#include "content/demo/BulletPatternDemo.h"

#include <string>
#include <vector>

#include "content/art/EnemyBulletSheet.h"
#include "content/procedural/ArtFactory.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/battle/enemy/BulletEnemyPool.h"
#include "game/battle/enemy/EnemyBulletShot.h"

namespace quelvar::content {
namespace {

using namespace qv;
using N = BulletPatternDemoNames;
using K = BulletPatternKind;

// These names are the keys under which the textures are created and also the sprite names the
// scene asks for, so both uses go through the constants.
constexpr const char* BACKGROUND = "BulletPatternDemo/Background";
constexpr const char* SHIP = "BulletPatternDemo/Ship";
// Laid out for a 1080 x 1920 screen (19.2 units tall at the battle camera's
// 100 pixels a unit) and scaled with the screen's height, as the battle
// scales its objects, so the picture is the same on any 9:16 screen.
constexpr float HALF_HEIGHT = 9.6f;
// The grid has 18 cells for 17 kinds. The last cell stays free for the target ship, so an added
// kind would need another row.
constexpr int COLUMNS = 3, ROWS = 6;
// Three columns of 3.6 make 10.8 units and six rows of 3.2 make 19.2, which fills a 1080 x 1920
// screen at 100 pixels a unit.
constexpr float CELL_W = 3.6f, CELL_H = 3.2f;
constexpr float LABEL_SIZE = 0.3f;  // world units at 1920 pixels

// The scale is 1 at a height of 1920 and about 0.67 at 1280. Width plays no part, so a screen
// narrower than 9:16 cuts off the outer columns.
float Unit() {
    return static_cast<float>(Screen::Height()) / 1920.0f;
}

// Cells run left to right and then down, with the origin in the middle of the screen. At scale 1,
// index 0 lands at (-3.6, 8) and index 17, in column 2 and row 5, at (3.6, -8).
Vector2 CellCentre(int index) {
    const int col = index % COLUMNS, row = index / COLUMNS;
    return Vector2{(static_cast<float>(col) - 1) * CELL_W, HALF_HEIGHT - CELL_H * (static_cast<float>(row) + 0.5f)} *
           Unit();
}

// The bullet picture each cell shows, by kind in declaration order: every
// "EB_n" appears, small ones where the pattern packs its bullets closely.
constexpr int PICTURES[BULLET_PATTERN_KIND_COUNT] = {
    5, 7, 3, 1, 5, 4, 4, 8, 12,  // Linear .. RandomSpiral
    10, 2, 6, 3, 11, 4, 1, 3,    // RandomMultiSpiral .. WavingNWay
};

// Each kind set up so that its first volley shows its shape inside a cell.
BulletPattern Tuned(K kind) {
    BulletPattern p;
    p.kind = kind;
    p.speed = 1.0f;
    // There is no default branch. A kind without a case comes back with the pattern's own defaults
    // and a speed of 1.
    switch (kind) {
        case K::Linear:
            p.bulletNum = 5, p.stepDelay = 0.22f, p.speed = 1.3f;
            break;
        case K::Circle:
            p.bulletNum = 16;
            break;
        case K::CircleHole:
            p.bulletNum = 24, p.holeSize = 90;
            break;
        case K::Homing:
            p.bulletNum = 4, p.stepDelay = 0.25f, p.homingRange = 30, p.speed = 1.2f;
            break;
        case K::NWay:
            p.bulletNum = 2, p.wayNum = 5, p.betweenAngle = 15, p.stepDelay = 0.3f;
            break;
        case K::OverTakeNWay:
            p.bulletNum = 4, p.wayNum = 3, p.betweenAngle = 25, p.overtakeSpeed = 0.35f, p.speed = 0.5f;
            p.stepDelay = 0.25f;
            break;
        case K::Paint:
            p.paint = {"#...#", "##.##", "#####", ".###.", "..#.."};
            p.betweenAngle = 14, p.stepDelay = 0.2f, p.speed = 1.2f;
            break;
        case K::Random:
            p.bulletNum = 14, p.randomRange = 120, p.randomSpeed = 0.8f, p.speed = 0.6f, p.stepDelay = 0.05f;
            break;
        case K::RandomSpiral:
            p.bulletNum = 16, p.spiralStep = 25, p.randomRange = 20, p.stepDelay = 0.05f;
            break;
        case K::RandomMultiSpiral:
            p.bulletNum = 8, p.spiralCount = 3, p.spiralStep = 20, p.randomRange = 15, p.stepDelay = 0.08f;
            break;
        case K::SineWaveNWay:
            p.bulletNum = 8, p.wayNum = 3, p.betweenAngle = 12, p.sineAmplitude = 40, p.sineStep = 45;
            p.stepDelay = 0.12f;
            break;
        case K::Spiral:
            p.bulletNum = 20, p.spiralStep = 18, p.stepDelay = 0.04f;
            break;
        case K::MultiSpiral:
            p.bulletNum = 10, p.spiralCount = 4, p.spiralStep = 12, p.stepDelay = 0.07f;
            break;
        case K::MultiSpiralNWay:
            p.bulletNum = 6, p.spiralCount = 3, p.wayNum = 2, p.betweenAngle = 8, p.spiralStep = 15;
            p.stepDelay = 0.1f;
            break;
        case K::SpiralNWay:
            p.bulletNum = 8, p.wayNum = 3, p.betweenAngle = 10, p.spiralStep = 20, p.stepDelay = 0.08f;
            break;
        case K::SpreadNWay:
            p.bulletNum = 3, p.wayNum = 7, p.betweenAngle = 10, p.spreadSpeed = 0.12f, p.speed = 1.3f;
            p.stepDelay = 0.25f;
            break;
        case K::WavingNWay:
            p.bulletNum = 3, p.wayNum = 3, p.betweenAngle = 40, p.waveSpeed = 40, p.waveRange = 50;
            p.stepDelay = 0.3f;
            break;
    }
    return p;
}

// The kinds' names under their cells.
class PatternLabels final : public Renderer {
public:
    std::vector<std::pair<std::string, Vector2>> labels;
    void SubmitDraws(DrawList& list) override {
        const float ppu = list.View().PixelsPerUnit();
        // Without a positive scale the font size would be zero or negative, so no text is
        // submitted.
        if (ppu <= 0) return;
        TextStyle style;
        // Turns a size in world units into pixels. At 100 pixels a unit the label is 30 pixels
        // high on a 1920 screen and 20 on a 1280 one, so it keeps its proportion to the cell.
        style.fontSize = LABEL_SIZE * Unit() * ppu;
        style.color = {0.86f, 0.9f, 1.0f, 0.9f};
        style.effect = TextEffect::Shadow;
        style.align = TextAlign::Center;
        style.verticalAlign = TextVerticalAlign::Bottom;
        style.effectColor = {0, 0, 0, 0.8f};
        for (const auto& [text, at] : labels) list.AddText(Layer(), text, at, style);
    }
};

// Fires every cell at once, then again each period from a clear field.
class PatternRounds final : public Component {
public:
    std::vector<Ref<EnemyBulletShot>> shots;
    Ref<BulletEnemyPool> pool;
    void Update() override {
        // nextFrame starts at 0, so the first update fires a round at once.
        if (Time::FrameCount() < nextFrame) return;
        // The period is counted in frames on the basis of 60 a second, so a period of 4 would be
        // 240 frames. At another frame rate the rounds come faster or slower in real time.
        nextFrame = Time::FrameCount() + static_cast<int>(BULLET_PATTERN_DEMO_PERIOD * 60);
        // The clearing must come before the shots, or it would take away the bullets just fired.
        if (BulletEnemyPool* p = pool.Get()) p->DespawnAll();
        for (std::size_t k = 0; k < shots.size(); ++k) {
            // Get is checked for each gun, so one that no longer exists is skipped and the rest
            // still fire.
            if (EnemyBulletShot* s = shots[k].Get()) {
                s->StopVolley();
                // With three columns, k % 3 is the gun's column, so the first argument is 2, 6 or
                // 10 from left to right. The literal 3 has to follow COLUMNS if the grid changes.
                s->Shot(2 + 4 * static_cast<int>(k % 3), 1);
            }
        }
    }

private:
    int nextFrame = 0;
};

void BuildScene(World& world) {
    GameObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    // The battle camera: 100 pixels a unit, so the bullets' field is the screen.
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetBackgroundColor({0.02f, 0.02f, 0.06f, 1});

    auto* background = world.CreateObject("Background")->AddComponent<SpriteRenderer>();
    background->SetSpriteByName(BACKGROUND);
    background->SetSortingLayerName("Background");
    // The strip is 21.6 units tall against a screen of 19.2, so it reaches past the top and
    // bottom. Its 1:2 shape matches the 540 x 1080 texture, which is therefore not distorted.
    background->SetSize(Vector2{10.8f, 21.6f} * Unit());

    GameObject* target = world.CreateObject(N::TARGET);
    target->SetTag("Player");
    // This is cell 17, the one that no pattern uses.
    target->transform().SetPosition(CellCentre(COLUMNS * ROWS - 1));
    auto* ship = target->AddComponent<SpriteRenderer>();
    ship->SetSpriteByName(SHIP);
    ship->SetSortingLayerName("Player");
    ship->SetSize(Vector2{1.1f, 1.1f} * Unit());

    auto* pool = world.CreateObject(N::POOL)->AddComponent<BulletEnemyPool>();
    pool->AddTemplate(EnemyBulletShot::DEFAULT_BULLET, {.preload = 1024, .cap = 2048});
    // Bullet sizes and speeds follow the layout's scale.
    pool->scaleRatioWidth = Unit();
    pool->scaleRatioHeight = Unit();

    auto* rounds = world.CreateObject("Rounds")->AddComponent<PatternRounds>();
    rounds->pool = pool;
    auto* labels = world.CreateObject("Labels")->AddComponent<PatternLabels>();
    labels->SetSortingLayerName("UI");
    // The loop must run in the order of the kinds: the position in the list of shots later decides
    // the column in PatternRounds, and the same number selects the cell and the picture.
    for (int k = 0; k < BULLET_PATTERN_KIND_COUNT; ++k) {
        const auto kind = static_cast<K>(k);
        const std::string name(BulletPatternKindName(kind));
        GameObject* gun = world.CreateObject(N::CELL_PREFIX + name);
        gun->transform().SetPosition(CellCentre(k));
        auto* shot = gun->AddComponent<EnemyBulletShot>();
        shot->pattern = Tuned(kind);
        shot->TypeIndex = PICTURES[k];
        rounds->shots.emplace_back(shot);
        // The label's anchor lies 1.6 - 0.55 = 1.05 units above the cell's centre at scale 1. The
        // offset is scaled separately because CellCentre already returns a scaled position.
        labels->labels.push_back({name, CellCentre(k) + Vector2{0, CELL_H * 0.5f - 0.55f} * Unit()});
    }
}

}  // namespace

// The textures are looked up before they are created, so a second call does not generate them
// again. BuildScene is only passed on here, and the scene's objects come into being when it is
// run.
void RegisterBulletPatternDemoScene(World& world) {
    RegisterEnemyBulletSheet();
    if (Textures::Find(BACKGROUND) == nullptr) {
        Textures::Create(BACKGROUND, procedural::ArtFactory::BackgroundStrip(540, 1080));
    }
    if (Textures::Find(SHIP) == nullptr) Textures::Create(SHIP, procedural::ArtFactory::PlayerShip(128));
    world.Scenes().Register(N::SCENE, BULLET_PATTERN_DEMO_BUILD_INDEX, BuildScene);
}

}  // namespace quelvar::content
