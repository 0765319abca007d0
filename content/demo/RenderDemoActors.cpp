/*
 * Moves the actors of the render demo and lets them act on one another. Each actor gets its
 * partners through Configure and skips its frame while the ones it needs are missing. Positions
 * follow from ViewOf, asked afresh each frame, so a changed screen shape is picked up at once.
 * Backdrop, enemies and ship move in Update; the beam follows in LateUpdate, casts a ray from the
 * ship, calls TakeHit on the enemy it meets and has DemoExplosions show the result. Most motion is
 * scaled by the world's delta time, and clocks carry their remainder over, so rates do not depend
 * on the frame rate.
 */
#include "content/demo/RenderDemoActors.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"

namespace quelvar::content::render_demo {

using namespace qv;

// The camera knows its half height; the half width follows from the screen's shape, so 9.6 on a
// 1080 by 1920 screen gives 5.4. A screen height of zero falls back to a square view instead of
// dividing by it.
ViewBox ViewOf(const Camera& camera) {
    const ViewTransform v = camera.View();
    const float halfHeight = v.orthographicSize;
    const float halfWidth = v.screenHeight > 0 ? halfHeight * v.screenWidth / v.screenHeight : halfHeight;
    return {{v.center.x - halfWidth, v.center.y - halfHeight},
            {v.center.x + halfWidth, v.center.y + halfHeight}};
}

// ---------------------------------------------------------------- backdrop

void DemoScroller::Configure(Ref<Camera> view, Ref<SpriteRenderer> first, Ref<SpriteRenderer> second) {
    camera = view;
    tiles[0] = first;
    tiles[1] = second;
}

void DemoScroller::Update() {
    const Camera* cam = camera.Get();
    SpriteRenderer* a = tiles[0].Get();
    SpriteRenderer* b = tiles[1].Get();
    if (cam == nullptr || a == nullptr || b == nullptr || a->GetSprite() == nullptr) return;
    // Kept as a double so that small steps still add up exactly enough after a long run.
    travelled += static_cast<double>(SPEED) * world().Time().deltaTime;
    const ViewBox view = ViewOf(*cam);
    // Each tile is at least as tall as the view, so two always cover it; on
    // narrow screens the strip is widened rather than letting a gap show.
    const Vector2 picture = a->GetSprite()->WorldSize();
    const float aspect = picture.x > 0 ? picture.y / picture.x : 2.0f;
    // On a 10.8 by 19.2 view with a 1:2 picture this is max(19.2, 21.6) = 21.6, which makes the
    // tile 10.8 wide. Taking the larger value keeps both width and height covered.
    const float height = std::max(view.Height(), view.Width() * aspect);
    const Vector2 size{height / aspect, height};
    // Everything follows from the total distance, with no tile position carried between frames. At
    // 27 units and a height of 21.6, laps is 1.25: lap is 1 and the lower tile sits a quarter
    // height, 5.4 units, below the view's bottom.
    const double laps = travelled / height;
    const long long lap = static_cast<long long>(std::floor(laps));
    const float lowerBottom = view.min.y - static_cast<float>((laps - lap) * height);
    // The tiles swap roles on each lap, which is what lifts the one that has left the bottom above
    // the other.
    SpriteRenderer* lower = lap % 2 == 0 ? a : b;
    SpriteRenderer* upper = lower == a ? b : a;
    const float x = (view.min.x + view.max.x) * 0.5f;
    lower->SetSize(size);
    upper->SetSize(size);
    lower->transform().SetPosition({x, lowerBottom + height * 0.5f});
    upper->transform().SetPosition({x, lowerBottom + height * 1.5f});
}

// ---------------------------------------------------------------- enemies

void DemoDrifter::Configure(Ref<Camera> view, int index, int count) {
    camera = view;
    slot = index;
    // At least one, because Start and Enter divide by it.
    slots = std::max(1, count);
}

void DemoDrifter::Start() {
    const Camera* cam = camera.Get();
    if (cam == nullptr) return;
    // Spread over the view from the start, so the first frame is already busy.
    const ViewBox view = ViewOf(*cam);
    // With eight slots this runs from 39% of the view's height for slot 0 to 96% for slot 7.
    Enter(view.min.y + view.Height() * (0.35f + 0.65f * (slot + 0.5f) / slots));
}

// Begins a new life at height y, for the first start as well as for each return. The draws come
// from the game stream, so changing their number or order changes what a seed replays.
void DemoDrifter::Enter(float y) {
    const Camera* cam = camera.Get();
    if (cam == nullptr) return;
    const ViewBox view = ViewOf(*cam);
    RandomStream& game = Random::Game();
    const float margin = 0.9f;
    // Each enemy keeps to its own lane, so they never stack on one another.
    const float lane = view.Width() / slots;
    baseX = view.min.x + lane * (slot + 0.5f) + game.Range(-0.25f, 0.25f) * lane;
    // The margin also leaves room for the sway: on a 10.8 wide view with eight lanes that is at
    // most 0.45 * 1.35 = 0.61. The view must be at least 1.8 wide, since std::clamp needs its
    // bounds in order.
    baseX = std::clamp(baseX, view.min.x + margin, view.max.x - margin);
    sway = game.Range(0.2f, 0.45f) * lane;
    swayRate = game.Range(0.6f, 1.4f);
    phase = game.Range(0.0f, 2 * math::PI);
    fallSpeed = game.Range(0.8f, 1.6f);
    hitPoints = HIT_POINTS;
    age = 0;
    // The same formula as in Update at age 0, so the first step does not jump sideways.
    transform().SetPosition({baseX + sway * std::sin(phase), y});
}

void DemoDrifter::Update() {
    const Camera* cam = camera.Get();
    if (cam == nullptr) return;
    const float dt = world().Time().deltaTime;
    age += dt;
    const Vector3 p = transform().Position();
    const float y = p.y - fallSpeed * dt;
    const ViewBox view = ViewOf(*cam);
    // The picture is 1.2 tall, so one unit below the edge it is fully out of sight.
    if (y < view.min.y - 1.0f) {
        ++returns;
        Enter(view.max.y + 1.0f + Random::Game().Range(0.0f, 2.0f));
        return;
    }
    transform().SetPosition({baseX + sway * std::sin(phase + swayRate * age), y});
}

// Called by the beam once per bite. The tenth hit destroys, which at one bite every 0.12 s takes
// about 1.2 s of contact.
bool DemoDrifter::TakeHit() {
    if (--hitPoints > 0) return false;
    ++returns;
    const Camera* cam = camera.Get();
    if (cam != nullptr) Enter(ViewOf(*cam).max.y + 1.0f + Random::Game().Range(0.0f, 2.0f));
    return true;
}

// ---------------------------------------------------------------- the ship

void DemoPilot::Configure(Ref<Camera> view, Ref<AudioSource> gun, std::shared_ptr<const AudioClip> shot) {
    camera = view;
    gunSound = gun;
    shotClip = std::move(shot);
}

// The vertical sine runs at twice the horizontal rate, which draws the eight; one full figure
// takes 2 * pi / 0.6, about 10.5 s.
Vector2 DemoPilot::Autopilot(const ViewBox& view) const {
    const float t = static_cast<float>(flightTime);
    const Vector2 centre{(view.min.x + view.max.x) * 0.5f, view.min.y + view.Height() * 0.24f};
    return {centre.x + view.Width() * 0.3f * std::sin(0.6f * t),
            centre.y + view.Height() * 0.06f * std::sin(1.2f * t)};
}

void DemoPilot::Update() {
    const Camera* cam = camera.Get();
    if (cam == nullptr) return;
    const float dt = world().Time().deltaTime;
    // Runs on during a drag, so the autopilot's target keeps moving while the finger steers.
    flightTime += dt;
    const ViewBox view = ViewOf(*cam);
    const InputState& input = world().Input();
    const Touch* finger = nullptr;
    // Touches that have just ended or been cancelled may still be listed, so they are passed over.
    for (std::size_t i = 0; i < input.TouchCount() && finger == nullptr; ++i) {
        const Touch& t = input.GetTouch(i);
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) finger = &t;
    }
    dragging = finger != nullptr;
    Vector2 at = transform().Position().XY();
    if (finger != nullptr) {
        at = cam->ScreenToWorldPoint(finger->position).XY();
    } else {
        // Eased, so letting go does not make the ship jump back onto its path.
        const Vector2 target = Autopilot(view);
        // Capped at 1 so that a frame longer than 0.4 s lands on the target rather than beyond it.
        at = at + (target - at) * std::min(1.0f, dt * 2.5f);
    }
    const float margin = 0.6f;
    at = {std::clamp(at.x, view.min.x + margin, view.max.x - margin),
          std::clamp(at.y, view.min.y + margin, view.max.y - margin)};
    transform().SetPosition(at);

    fireClock += dt;
    // A loop, because a long frame can hold several shots: 0.4 s from an empty clock gives two and
    // leaves 0.1 s for the next frame.
    while (fireClock >= SHOT_INTERVAL) {
        fireClock -= SHOT_INTERVAL;
        ++shots;
        if (AudioSource* gun = gunSound.Get(); gun != nullptr && shotClip) gun->PlayOneShot(shotClip, 0.35f);
    }
}

Vector2 DemoPilot::GunPoint(int gun) const {
    // Two guns by the nose, two on the wings.
    static constexpr Vector2 MOUNTS[GUNS] = {{-0.18f, 0.55f}, {0.18f, 0.55f}, {-0.5f, 0.05f}, {0.5f, 0.05f}};
    // The double remainder wraps negative numbers too: -1 becomes 3.
    return transform().Position().XY() + MOUNTS[((gun % GUNS) + GUNS) % GUNS];
}

// ---------------------------------------------------------------- explosions

void DemoExplosions::Configure(Ref<ParticleSystem> fireSystem, Ref<ParticleSystem> sparkSystem,
                               Ref<AudioSource> boomSource, std::shared_ptr<const AudioClip> boom) {
    fire = fireSystem;
    sparks = sparkSystem;
    sound = boomSource;
    boomClip = std::move(boom);
}

// Small bursts stay silent, so the beam's frequent bites do not repeat the boom. A missing system
// or sound is skipped, but the burst still counts.
void DemoExplosions::Burst(Vector2 at, bool big) {
    ++bursts;
    if (ParticleSystem* f = fire.Get()) f->EmitAt(at, big ? 36 : 5);
    if (ParticleSystem* s = sparks.Get()) s->EmitAt(at, big ? 60 : 8);
    if (AudioSource* s = sound.Get(); big && s != nullptr && boomClip) s->PlayOneShot(boomClip, 0.5f);
}

// ---------------------------------------------------------------- the beam

void DemoBeam::Configure(Ref<DemoPilot> ship, Ref<Camera> view, Ref<DemoExplosions> blasts) {
    pilot = ship;
    camera = view;
    explosions = blasts;
    // Taken from the beam's own object, so the LineRenderer must already be there.
    line = gameObject().GetComponent<LineRenderer>();
}

void DemoBeam::LateUpdate() {
    const DemoPilot* ship = pilot.Get();
    const Camera* cam = camera.Get();
    LineRenderer* beam = line.Get();
    if (ship == nullptr || cam == nullptr || beam == nullptr) return;
    const float dt = world().Time().deltaTime;
    from = ship->transform().Position().XY() + Vector2{0, NOSE};
    // Ends half a unit above the view so the tip stays out of sight. With the ship at -5 and the
    // top at 9.6 the ray starts at -4.2 and is 14.3 long.
    const float reach = std::max(0.0f, ViewOf(*cam).max.y - from.y + 0.5f);
    const RaycastHit2D hit = Physics2D::Raycast(from, {0, 1}, reach, 1u << DemoDrifter::LAYER);
    hitting = static_cast<bool>(hit);
    to = hitting ? hit.point : from + Vector2{0, reach};
    beam->SetPosition(0, from);
    beam->SetPosition(1, to);
    // The offset moves in whole steps of 1/OFFSET_STEPS: with the beam's
    // power-of-two tiling every texture coordinate the line's mesh gets is
    // then exact. One a rounding error past 1 would make SDL refuse the whole
    // mesh, and the beam would blink out for that frame.
    scroll = std::fmod(scroll + SCROLL_SPEED * dt, 1.0);
    // Rounds down to a step: a scroll of 0.3 gives 76.8, then 76, then an offset of -0.296875.
    beam->GetMaterial().textureOffset.x =
        -std::floor(static_cast<float>(scroll) * OFFSET_STEPS) / OFFSET_STEPS;
    beam->SetWidthMultiplier(Random::Visual().Range(0.85f, 1.1f));  // flicker

    if (!hitting) {
        // Losing contact starts the wait again, so a fresh touch must last a whole interval before
        // it bites.
        biteClock = 0;
        return;
    }
    biteClock += dt;
    DemoDrifter* enemy = hit.collider->gameObject().GetComponent<DemoDrifter>();
    DemoExplosions* blasts = explosions.Get();
    while (biteClock >= BITE_INTERVAL) {
        biteClock -= BITE_INTERVAL;
        ++bites;
        // An object without a DemoDrifter takes no damage but still shows the small burst.
        const bool destroyed = enemy != nullptr && enemy->TakeHit();
        if (blasts != nullptr) blasts->Burst(to, destroyed);
        if (destroyed) break;  // it has left; the beam finds the next one next frame
    }
}

// ---------------------------------------------------------------- music

void DemoMusic::Start() {
    if (AudioSource* source = gameObject().GetComponent<AudioSource>()) source->Play();
}

}  // namespace quelvar::content::render_demo
