#include "game/battle/player/LineBulletField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/player/BulletLine.h"

namespace quelvar {
namespace {
// Room for a heavy battle's bullets and targets from the start, so that a
// battle in full swing never grows the arrays.
constexpr std::size_t BULLET_ROOM = 512;
constexpr std::size_t TARGET_ROOM = 256;
constexpr std::size_t LOOK_ROOM = 32;
}  // namespace

LineBulletField* LineBulletField::Of(qv::World& world) {
    LineBulletField* field = current.Get();
    if (field != nullptr && &field->world() == &world && !field->gameObject().IsDestroyed()) return field;
    field = world.FindObjectOfType<LineBulletField>();
    if (field == nullptr) field = world.CreateObject("LineBullets")->AddComponent<LineBulletField>();
    current = field;
    return field;
}

void LineBulletField::Awake() {
    for (auto* v : {&x, &y, &cosine, &sine, &speed, &radius, &top}) v->reserve(BULLET_ROOM);
    layerMask.reserve(BULLET_ROOM);
    drawReach.reserve(BULLET_ROOM);
    drawMesh.reserve(BULLET_ROOM);
    owners.reserve(BULLET_ROOM);
    places.reserve(BULLET_ROOM);
    live.reserve(BULLET_ROOM);
    looks.reserve(BULLET_ROOM);
    sharedLooks.reserve(LOOK_ROOM);
    listLooks.reserve(LOOK_ROOM);
    shown.reserve(BULLET_ROOM);
    touches.reserve(BULLET_ROOM);
    gone.reserve(BULLET_ROOM);
    targets.reserve(TARGET_ROOM);
    targetBounds.reserve(TARGET_ROOM);
    cellTargets.reserve(8 * TARGET_ROOM);
    cellStart.assign(MAX_CELLS_PER_SIDE * MAX_CELLS_PER_SIDE + 1, 0);
}

qv::PhysicsWorld2D& LineBulletField::Physics() {
    // A world's systems last as long as the world, which outlasts its components.
    if (physics == nullptr) physics = &world().System<qv::PhysicsWorld2D>();
    return *physics;
}

void LineBulletField::OnEnable() {
    if (!registered) world().System<qv::RenderSystem>().AddSource(this);
    registered = true;
}

void LineBulletField::OnDisable() {
    if (!registered) return;
    if (auto* render = world().FindSystem<qv::RenderSystem>()) render->RemoveSource(this);
    registered = false;
}

void LineBulletField::OnDestroy() {
    // The bullets may outlive the field (a scene's end): none may point back,
    // and their own parts take over again.
    for (const qv::Ref<BulletLine>& owner : owners) {
        BulletLine* bullet = owner.Get();
        if (bullet == nullptr) continue;
        bullet->flightSlot = -1;
        if (qv::Collider2D* collider = bullet->gameObject().GetComponent<qv::Collider2D>())
            collider->SetEnabled(true);
        if (qv::SpriteRenderer* renderer = bullet->bulletSpriteRenderer.Get()) renderer->SetEnabled(true);
    }
    owners.clear();
}

void LineBulletField::Add(BulletLine& bullet) {
    if (bullet.flightSlot >= 0 && bullet.field.Get() != this) bullet.Land();
    if (bullet.flightSlot < 0) {
        bullet.flightSlot = static_cast<std::int32_t>(owners.size());
        bullet.field = this;
        owners.push_back(&bullet);
        places.push_back(&bullet.transform());
        for (auto* v : {&x, &y, &cosine, &sine, &speed, &radius, &top}) v->push_back(0);
        layerMask.push_back(0);
        drawReach.push_back(0);
        drawMesh.push_back(-1);
        looks.emplace_back();
    }
    // Started again while in flight: it starts afresh from its fields.
    const std::size_t i = static_cast<std::size_t>(bullet.flightSlot);
    x[i] = bullet.bulletXPosition;
    y[i] = bullet.bulletYPosition;
    cosine[i] = bullet.cosparam;
    sine[i] = bullet.sinParam;
    speed[i] = bullet.speed;
    top[i] = bullet.Y;
    const qv::GameObject& object = bullet.gameObject();
    layerMask[i] = Physics().Layers().MaskOf(object.Layer());
    radius[i] = 0;
    // The bullet's own collider, found once: a pooled bullet keeps its parts,
    // and bullets are shot by the dozen a frame.
    qv::Collider2D* collider = bullet.ownCollider.Get();
    if (collider == nullptr) {
        collider = object.GetComponent<qv::Collider2D>();
        bullet.ownCollider = collider;
    }
    if (collider != nullptr) {
        radius[i] = collider->WorldShape().radius;
        if (collider->Enabled()) collider->SetEnabled(false);
    }
    ReleaseLook(looks[i].shared);
    Look look;
    qv::Color color;
    if (qv::SpriteRenderer* renderer = bullet.bulletSpriteRenderer.Get()) {
        const qv::Vector3 scale = bullet.transform().LossyScale();
        const qv::Vector2 size = renderer->Size();
        const qv::Sprite* sprite = renderer->GetSprite();
        look.width = size.x * scale.x;
        look.height = size.y * scale.y;
        color = renderer->GetColor();
        if (sprite != nullptr) {
            look.mesh = MeshOf(renderer->Layer(), sprite->texture);
            look.shared = ShareLook(sprite, color);
        }
        if (renderer->Enabled()) renderer->SetEnabled(false);
    }
    looks[i] = look;
    // Any turn, any pivot inside the picture stays within its larger side of the centre.
    drawReach[i] = std::max(look.width, look.height);
    drawMesh[i] = color.a > 0 ? look.mesh : -1;
}

std::uint32_t LineBulletField::ShareLook(const qv::Sprite* sprite, qv::Color color) {
    std::size_t unused = sharedLooks.size();
    for (std::size_t k = 0; k < sharedLooks.size(); ++k) {
        SharedLook& shared = sharedLooks[k];
        if (shared.users > 0 && shared.sprite == sprite && shared.color == color) {
            ++shared.users;
            return static_cast<std::uint32_t>(k);
        }
        if (shared.users == 0 && unused == sharedLooks.size()) unused = k;
    }
    if (unused == sharedLooks.size()) {
        sharedLooks.emplace_back();
        listLooks.push_back(NO_LOOK);
    }
    sharedLooks[unused] = {sprite, color, 1};
    return static_cast<std::uint32_t>(unused);
}

void LineBulletField::ReleaseLook(std::uint32_t shared) {
    if (shared != NO_LOOK) --sharedLooks[shared].users;
}

void LineBulletField::Remove(BulletLine& bullet) {
    const std::int32_t slot = bullet.flightSlot;
    if (slot < 0 || bullet.field.Get() != this || static_cast<std::size_t>(slot) >= owners.size()) return;
    bullet.flightSlot = -1;
    // Its collider and renderer stay off: every flight of it is here, and
    // switching them on and off for each would cost more than the flight.
    RemoveSlot(static_cast<std::size_t>(slot));
}

void LineBulletField::RemoveSlot(std::size_t slot) {
    const std::size_t last = owners.size() - 1;
    ReleaseLook(looks[slot].shared);
    if (slot != last) {
        x[slot] = x[last], y[slot] = y[last], cosine[slot] = cosine[last], sine[slot] = sine[last];
        speed[slot] = speed[last], radius[slot] = radius[last], top[slot] = top[last];
        layerMask[slot] = layerMask[last];
        drawReach[slot] = drawReach[last];
        drawMesh[slot] = drawMesh[last];
        owners[slot] = owners[last];
        places[slot] = places[last];
        looks[slot] = looks[last];
        if (BulletLine* moved = owners[slot].Get()) moved->flightSlot = static_cast<std::int32_t>(slot);
    }
    for (auto* v : {&x, &y, &cosine, &sine, &speed, &radius, &top}) v->pop_back();
    layerMask.pop_back();
    drawReach.pop_back();
    drawMesh.pop_back();
    owners.pop_back();
    places.pop_back();
    looks.pop_back();
}

void LineBulletField::Update() {
    const float dt = qv::Time::DeltaTime();
    if (dt <= 0 || owners.empty()) return;
    Move(dt);
    FileTargets();
    FindTouches();
    Deliver();
}

void LineBulletField::Move(float dt) {
    const std::size_t n = owners.size();
    for (std::size_t i = 0; i < n; ++i) {
        speed[i] += BulletLine::ACCELERATION * dt;
        x[i] += speed[i] * cosine[i] * dt;
        y[i] += speed[i] * sine[i] * dt;
    }
    // The bullets' own fields and places stay true for whoever reads them
    // (with its collider and renderer off, a moved transform costs little).
    // Hundreds of bullet objects and transforms lie scattered in memory, and
    // the write-back waits on them one after another: the ones still here
    // are found first and their memory asked for ahead, so the waits overlap.
    live.resize(n);
    // The layers the bullets meet and the widest of them, for this frame's
    // targets, gathered on the way (a loop of its own waits on every max).
    std::uint32_t mask = 0;
    float widest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        mask |= layerMask[i];
        widest = std::max(widest, radius[i]);
        BulletLine* bullet = owners[i].Get();
        live[i] = bullet;
        if (bullet == nullptr) continue;
        __builtin_prefetch(&bullet->speed, 1);
        __builtin_prefetch(places[i], 1);
    }
    targetMask = mask;
    widestBullet = widest;
    // Bullets live under their pool's holder, which stands at the origin
    // unturned and unscaled: a world point is then the local one, and the
    // walk up the parents (a turn and a division per level) is asked once per
    // holder and frame instead of once per bullet.
    const qv::Transform* lastParent = nullptr;
    bool parentIsIdentity = true;
    for (std::size_t i = 0; i < n; ++i) {
        BulletLine* bullet = live[i];
        if (bullet == nullptr) continue;
        bullet->speed = speed[i];
        bullet->bulletXPosition = x[i];
        bullet->bulletYPosition = y[i];
        // The bullet checked out above, so its object and transform stand.
        qv::Transform& place = *places[i];
        const qv::Transform* parent = place.Parent();
        if (parent != lastParent) {
            lastParent = parent;
            parentIsIdentity = IsIdentityChain(parent);
        }
        if (parentIsIdentity) {
            place.SetLocalPosition({x[i], y[i], 0});
        } else {
            place.SetPosition({x[i], y[i], 0});
        }
    }
}

bool LineBulletField::IsIdentityChain(const qv::Transform* t) {
    for (; t != nullptr; t = t->Parent()) {
        const qv::Vector3 p = t->LocalPosition(), s = t->LocalScale();
        if (p.x != 0 || p.y != 0 || p.z != 0 || t->LocalRotationZ() != 0 || s.x != 1 || s.y != 1 || s.z != 1)
            return false;
    }
    return true;
}

void LineBulletField::FileTargets() {
    const std::uint32_t mask = targetMask;
    const float widest = widestBullet;
    targets.clear();
    targetBounds.clear();
    grid = {};
    if (mask == 0) return;
    Physics().GatherShapes(mask, targets);
    if (targets.empty()) return;
    qv::Aabb2D all{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (const qv::ColliderProxy& t : targets) {
        // Grown by the widest bullet, so that a bullet's centre inside says "maybe".
        const qv::Aabb2D b = t.bounds.Inflated(widest);
        targetBounds.push_back(b);
        all.min = {std::min(all.min.x, b.min.x), std::min(all.min.y, b.min.y)};
        all.max = {std::max(all.max.x, b.max.x), std::max(all.max.y, b.max.y)};
    }
    Grid g;
    g.reach = all;
    g.cellsX = std::clamp(static_cast<int>(std::ceil((all.max.x - all.min.x) / CELL_SIZE)), 1, MAX_CELLS_PER_SIDE);
    g.cellsY = std::clamp(static_cast<int>(std::ceil((all.max.y - all.min.y) / CELL_SIZE)), 1, MAX_CELLS_PER_SIDE);
    g.perCellX = 1 / std::max(CELL_SIZE, (all.max.x - all.min.x) / static_cast<float>(g.cellsX));
    g.perCellY = 1 / std::max(CELL_SIZE, (all.max.y - all.min.y) / static_cast<float>(g.cellsY));
    grid = g;
    // Counting sort of every target into each cell its bounds cross, keeping
    // the physics' order inside a cell; start[c] serves as the fill cursor of
    // cell c and is put back after. The grid is a local copy and the counts a
    // plain pointer: stores through an int pointer could be the field's own
    // ints, which would be read again from memory after every count.
    const std::size_t cells = static_cast<std::size_t>(g.cellsX * g.cellsY);
    std::int32_t* start = cellStart.data();
    std::fill(start, start + cells + 1, 0);
    auto forCells = [&g](const qv::Aabb2D& b, auto&& visit) {
        const int x0 = g.CellX(b.min.x), x1 = g.CellX(b.max.x), y0 = g.CellY(b.min.y), y1 = g.CellY(b.max.y);
        for (int cy = y0; cy <= y1; ++cy) {
            for (int cx = x0; cx <= x1; ++cx) visit(static_cast<std::size_t>(cy * g.cellsX + cx));
        }
    };
    for (const qv::Aabb2D& b : targetBounds) forCells(b, [start](std::size_t c) { ++start[c + 1]; });
    for (std::size_t c = 0; c < cells; ++c) start[c + 1] += start[c];
    cellTargets.resize(static_cast<std::size_t>(start[cells]));
    std::int32_t* filed = cellTargets.data();
    const std::size_t count = targetBounds.size();
    const qv::Aabb2D* bounds = targetBounds.data();
    for (std::size_t t = 0; t < count; ++t) {
        forCells(bounds[t], [start, filed, t](std::size_t c) { filed[start[c]++] = static_cast<std::int32_t>(t); });
    }
    for (std::size_t c = cells; c > 0; --c) start[c] = start[c - 1];
    start[0] = 0;
}

// By the reciprocal, not a division per call: filing and search share
// the mapping, and it never decreases as `at` grows, so a point inside a
// target's bounds always falls in a cell the target was filed in.
int LineBulletField::Grid::CellX(float at) const {
    return std::clamp(static_cast<int>((at - reach.min.x) * perCellX), 0, cellsX - 1);
}

int LineBulletField::Grid::CellY(float at) const {
    return std::clamp(static_cast<int>((at - reach.min.y) * perCellY), 0, cellsY - 1);
}

void LineBulletField::FindTouches() {
    touches.clear();
    gone.clear();
    const Grid g = grid;  // kept in registers across the pushes below
    const std::int32_t* start = cellStart.data();
    const std::int32_t* filed = cellTargets.data();
    const std::size_t n = owners.size();
    for (std::size_t i = 0; i < n; ++i) {
        const float px = x[i], py = y[i];
        if (g.cellsX > 0 && px >= g.reach.min.x && px <= g.reach.max.x && py >= g.reach.min.y && py <= g.reach.max.y) {
            const std::size_t c = static_cast<std::size_t>(g.CellY(py) * g.cellsX + g.CellX(px));
            const qv::Shape2D self = qv::Shape2D::Circle({px, py}, radius[i]);
            const std::uint32_t meets = layerMask[i];
            bool touched = false;
            for (std::int32_t k = start[c], end = start[c + 1]; k < end && !touched; ++k) {
                const std::size_t t = static_cast<std::size_t>(filed[k]);
                const qv::ColliderProxy& target = targets[t];
                if (((meets >> target.layer) & 1u) == 0) continue;
                const qv::Aabb2D& b = targetBounds[t];
                if (px < b.min.x || px > b.max.x || py < b.min.y || py > b.max.y) continue;
                if (!qv::Overlap(self, target.shape)) continue;
                touches.push_back({owners[i], target.collider});
                touched = true;
            }
            if (touched) continue;
        }
        if (py > top[i]) gone.push_back(owners[i]);
    }
}

void LineBulletField::Deliver() {
    for (const Touch& touch : touches) {
        BulletLine* bullet = touch.bullet.Get();
        qv::Collider2D* target = touch.target.Get();
        // An earlier touch of this delivery may have returned either.
        if (bullet == nullptr || target == nullptr || bullet->flightSlot < 0 || !target->IsActiveAndEnabled())
            continue;
        bullet->OnTriggerEnter2D(*target);
        // A touch that was no hit: the bullet flies on, and may still pass the top.
        if (bullet->flightSlot >= 0 && bullet->bulletYPosition > bullet->Y) gone.push_back(touch.bullet);
    }
    for (const qv::Ref<BulletLine>& ref : gone) {
        BulletLine* bullet = ref.Get();
        if (bullet != nullptr && bullet->flightSlot >= 0) bullet->FlewPastTheTop();
    }
}

std::int32_t LineBulletField::MeshOf(const qv::DrawLayer& layer, qv::TextureId texture) {
    for (std::size_t m = 0; m < meshes.size(); ++m) {
        const Mesh& mesh = meshes[m];
        if (mesh.texture == texture && mesh.layer.sortingLayer == layer.sortingLayer && mesh.layer.order == layer.order &&
            mesh.layer.blend == layer.blend && mesh.layer.space == layer.space) {
            return static_cast<std::int32_t>(m);
        }
    }
    meshes.push_back({layer, texture, 0, 0});
    return static_cast<std::int32_t>(meshes.size() - 1);
}

void LineBulletField::SubmitDraws(qv::DrawList& list) {
    const qv::ViewTransform& view = list.View();
    const float halfHeight = view.orthographicSize;
    const float halfWidth =
        view.screenHeight > 0 ? halfHeight * static_cast<float>(view.screenWidth) / static_cast<float>(view.screenHeight) : 1e30f;
    const std::size_t n = owners.size();
    // Count first, so each run is opened once at its full size and every
    // bullet's quad is written straight into its place. The count reads the
    // hot columns only: whether a bullet draws, and how far its picture
    // reaches, were settled when it started flying.
    for (Mesh& mesh : meshes) mesh.count = 0;
    shown.resize(n);
    const float cx = view.center.x, cy = view.center.y;
    const float* const px = x.data();
    const float* const py = y.data();
    const float* const reach = drawReach.data();
    const std::int32_t* const mesh = drawMesh.data();
    std::uint8_t* const show = shown.data();
    Mesh* const meshAt = meshes.data();
    for (std::size_t i = 0; i < n; ++i) {
        const bool visible = mesh[i] >= 0 && std::abs(px[i] - cx) <= halfWidth + reach[i] &&
                             std::abs(py[i] - cy) <= halfHeight + reach[i];
        show[i] = visible ? 1 : 0;
        if (visible) ++meshAt[mesh[i]].count;
    }
    for (Mesh& mesh : meshes) {
        if (mesh.count > 0) mesh.next = list.AddQuadInstances(mesh.layer, mesh.texture, mesh.count);
    }
    qv::QuadInstance* const out = list.WritableInstances().data();
    // Bullets of one weapon share their look (sprite and tint): each look is
    // added to the list once a frame, as it is first met, however the
    // weapons' bullets interleave, so the list's looks stay as few as the
    // weapons firing.
    std::fill(listLooks.begin(), listLooks.end(), NO_LOOK);
    for (std::size_t i = 0; i < n; ++i) {
        if (shown[i] == 0) continue;
        const Look& look = looks[i];
        std::uint32_t& lookIndex = listLooks[look.shared];
        if (lookIndex == NO_LOOK) {
            const SharedLook& shared = sharedLooks[look.shared];
            lookIndex = list.AddLook({shared.sprite->pivot, shared.sprite->UvRect(), shared.color});
        }
        // Turned to its flight direction, as BulletLine turns its transform.
        Mesh& mesh = meshes[static_cast<std::size_t>(look.mesh)];
        out[mesh.next++] = {{x[i], y[i]}, cosine[i], sine[i], {look.width, look.height}, lookIndex};
    }
}

}  // namespace quelvar
