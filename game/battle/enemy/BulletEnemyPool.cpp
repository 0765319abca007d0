/*
 * Keeps a game record beside each bullet of the field, in a vector indexed by field slot, and
 * threads the slots of each template into a list ordered by age. Spawn adds to the field and links
 * the slot, Launch sets the bullet moving, and Update aims the field and steps it. The field
 * reports back through OnBulletNear and OnBulletLeft, and returns go through Despawn, which runs
 * the hook, unlinks the slot and then frees it. Ids are checked against the field before a record
 * is touched, since slots are reused.
 */
#include "game/battle/enemy/BulletEnemyPool.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace quelvar {

namespace {
// TemplateOf returns a reference, so its answer for a dead id must outlive the call.
const std::string NO_TEMPLATE;
}  // namespace

// ---------------------------------------------------------------- EnemyBulletRef

EnemyBulletRef::EnemyBulletRef(BulletEnemyPool* p, qv::BulletId i) : pool(p), id(i) {}

EnemyBullet* EnemyBulletRef::Get() const {
    BulletEnemyPool* p = pool.Get();
    return p != nullptr ? p->Find(id) : nullptr;
}

qv::Vector2 EnemyBulletRef::Position() const {
    BulletEnemyPool* p = pool.Get();
    return p != nullptr ? p->Field().Position(id) : qv::Vector2{};
}

bool EnemyBulletRef::Despawn() const {
    BulletEnemyPool* p = pool.Get();
    return p != nullptr && p->Despawn(id);
}

// ---------------------------------------------------------------- the pool

BulletEnemyPool* BulletEnemyPool::Current() {
    return current.Get();
}

// Set when the component is made, not in Awake: a scene or template built in
// a build scope sets its values before Awake runs, and they must stay.
BulletEnemyPool::BulletEnemyPool()
    : scaleRatioWidth(static_cast<float>(qv::Screen::Width()) / 768.0f),
      scaleRatioHeight(static_cast<float>(qv::Screen::Height()) / 1024.0f) {
    field.SetEvents(this);
}

void BulletEnemyPool::Awake() {
    current = this;
}

void BulletEnemyPool::OnEnable() {
    // The drawing flag pairs each AddSource with one RemoveSource, even if a callback comes twice.
    if (!drawing) world().System<qv::RenderSystem>().AddSource(&field);
    drawing = true;
}

void BulletEnemyPool::OnDisable() {
    if (drawing) world().System<qv::RenderSystem>().RemoveSource(&field);
    drawing = false;
}

bool BulletEnemyPool::AddTemplate(std::string templateName, qv::PoolSettings settings, EnemyBullet values) {
    if (templateName.empty()) {
        qv::Log::Error("[BulletEnemy] A bullet template needs a name");
        return false;
    }
    if (HasTemplate(templateName)) {
        qv::Log::Error("[BulletEnemy] The bullet template " + templateName + " is there already");
        return false;
    }
    templates.push_back({std::move(templateName), settings, values});
    int room = 0;
    // Summed afresh over all templates because Reserve gets the total. With cap 4096 over preload
    // 2048, plus a template with preload 100 and no cap, room is 4196; the 0 keeps negative
    // settings from shrinking it.
    for (const Template& t : templates) room += std::max({t.settings.preload, t.settings.cap, 0});
    field.Reserve(room);
    slots.reserve(static_cast<std::size_t>(room));
    found.reserve(static_cast<std::size_t>(room));
    return true;
}

int BulletEnemyPool::FindTemplate(std::string_view name) const {
    for (std::size_t i = 0; i < templates.size(); ++i) {
        if (templates[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

EnemyBulletRef BulletEnemyPool::Spawn(std::string_view templateName, qv::Vector3 position, float rotationZ) {
    const int t = FindTemplate(templateName);
    if (t < 0) return {};
    Template& tp = templates[static_cast<std::size_t>(t)];
    // With cap 3 and three bullets out, the oldest goes back first, so the count drops to 2 and
    // the new bullet makes it 3 again.
    if (tp.settings.cap > 0 && tp.count >= tp.settings.cap && tp.oldest >= 0) {
        Despawn(field.IdOfSlot(static_cast<std::uint32_t>(tp.oldest)));
    }
    const qv::BulletId id = field.Add(position.XY(), rotationZ);
    if (slots.size() < static_cast<std::size_t>(field.SlotCount()))
        slots.resize(static_cast<std::size_t>(field.SlotCount()));
    Slot& s = slots[id.slot];
    // A reused slot still holds the last bullet's record, so the template's values overwrite all
    // of it; the two flags are then cleared whatever the template says.
    s.record = tp.values;
    s.record.isCachedBySat = false;
    s.record.Shooting = false;
    s.record.height = static_cast<float>(qv::Screen::Height()) / 200.0f;
    s.record.width = static_cast<float>(qv::Screen::Width()) / 200.0f;
    field.SetHalfField(id, {s.record.width, s.record.height});
    Link(id.slot, t);
    return {this, id};
}

bool BulletEnemyPool::Despawn(qv::BulletId id) {
    if (!field.IsAlive(id)) return false;
    if (onReturn) onReturn(EnemyBulletRef(this, id));
    // The hook may have returned it itself.
    if (!field.IsAlive(id)) return true;
    // Taken only after the hook: a hook that spawns can grow slots and move the records, which
    // would leave an earlier reference dangling.
    Slot& s = slots[id.slot];
    field.Stop(id);
    field.SetPose(id, {}, 0);
    s.record.Shooting = false;
    s.record.isCachedBySat = false;
    Unlink(id.slot);
    field.Remove(id);
    return true;
}

void BulletEnemyPool::DespawnAll() {
    // Oldest first, template by template, as a pool returns what is out.
    for (Template& t : templates) {
        while (t.oldest >= 0) {
            const auto slot = static_cast<std::uint32_t>(t.oldest);
            // If Despawn refuses the id, unlinking the slot still moves oldest on; without that
            // the loop would never end.
            if (!Despawn(field.IdOfSlot(slot))) Unlink(slot);
        }
    }
}

int BulletEnemyPool::DespawnWithin(qv::Vector2 centre, float radius) {
    // Found first, then returned: a return hook may take or return others.
    found.clear();
    field.FindWithin(centre, radius, found);
    int returned = 0;
    // A bullet that a hook already returned gives false here and is not counted.
    for (const qv::BulletId id : found) returned += Despawn(id) ? 1 : 0;
    return returned;
}

// Appends the slot at the newest end; it must not be in a list already. Linking 5 and then 9
// leaves oldest 5 and newest 9, with each pointing at the other.
void BulletEnemyPool::Link(std::uint32_t slot, int templateIndex) {
    Template& t = templates[static_cast<std::size_t>(templateIndex)];
    Slot& s = slots[slot];
    s.templateIndex = templateIndex;
    s.older = t.newest;
    s.newer = -1;
    if (t.newest >= 0) slots[static_cast<std::size_t>(t.newest)].newer = static_cast<std::int32_t>(slot);
    t.newest = static_cast<std::int32_t>(slot);
    if (t.oldest < 0) t.oldest = static_cast<std::int32_t>(slot);
    ++t.count;
}

void BulletEnemyPool::Unlink(std::uint32_t slot) {
    Slot& s = slots[slot];
    // A templateIndex of -1 marks a slot in no list, so a second call changes nothing and count is
    // not lowered twice.
    if (s.templateIndex < 0) return;
    Template& t = templates[static_cast<std::size_t>(s.templateIndex)];
    // Joins the neighbours, or moves the list's end where there is none: taking 9 out of 5, 9, 2
    // makes 5 and 2 adjacent.
    if (s.older >= 0)
        slots[static_cast<std::size_t>(s.older)].newer = s.newer;
    else
        t.oldest = s.newer;
    if (s.newer >= 0)
        slots[static_cast<std::size_t>(s.newer)].older = s.older;
    else
        t.newest = s.older;
    s.older = s.newer = -1;
    s.templateIndex = -1;
    --t.count;
}

int BulletEnemyPool::SpawnedCount(std::string_view templateName) const {
    const int t = FindTemplate(templateName);
    return t < 0 ? 0 : templates[static_cast<std::size_t>(t)].count;
}

std::vector<qv::BulletId> BulletEnemyPool::SpawnedBullets(std::string_view templateName) const {
    std::vector<qv::BulletId> out;
    const int t = FindTemplate(templateName);
    if (t < 0) return out;
    for (std::int32_t slot = templates[static_cast<std::size_t>(t)].oldest; slot >= 0;
         slot = slots[static_cast<std::size_t>(slot)].newer) {
        out.push_back(field.IdOfSlot(static_cast<std::uint32_t>(slot)));
    }
    return out;
}

// The pointer leads into slots, so don't keep it across a Spawn, which may move the records.
EnemyBullet* BulletEnemyPool::Find(qv::BulletId id) {
    return field.IsAlive(id) ? &slots[id.slot].record : nullptr;
}

const EnemyBullet* BulletEnemyPool::Find(qv::BulletId id) const {
    return field.IsAlive(id) ? &slots[id.slot].record : nullptr;
}

const std::string& BulletEnemyPool::TemplateOf(qv::BulletId id) const {
    if (!field.IsAlive(id)) return NO_TEMPLATE;
    return templates[static_cast<std::size_t>(slots[id.slot].templateIndex)].name;
}

void BulletEnemyPool::Launch(qv::BulletId id, const qv::BulletMotion& motion, int damage) {
    EnemyBullet* b = Find(id);
    if (b == nullptr || b->Shooting) return;
    field.SetScale(id, scaleRatioWidth);
    b->damge = damage;
    b->Shooting = true;
    qv::BulletMotion scaled = motion;
    // Motion scales with screen height but sprite size with width: at a height of 1536 the factor
    // is 1.5, and speed 4 becomes 6.
    scaled.speed *= scaleRatioHeight;
    scaled.acceleration *= scaleRatioHeight;
    scaled.turn *= scaleRatioHeight;
    field.Launch(id, scaled);
    // Runs last, so the hook sees a bullet already in motion and may return it.
    if (onLaunch) onLaunch(EnemyBulletRef(this, id));
}

void BulletEnemyPool::SetSprite(qv::BulletId id, std::string_view spriteName) {
    field.SetSprite(id, field.SpriteIndex(spriteName));
}

// ---------------------------------------------------------------- the frame

void BulletEnemyPool::FollowTarget() {
    const qv::Transform* t = homingTarget.Get();
    if (t == nullptr) t = taggedPlayer.Find(world());
    if (t != nullptr) {
        field.SetTarget(t->Position().XY());
    } else {
        // Without a target the old position must go, or the field would keep the last one it was
        // given.
        field.ClearTarget();
    }
}

// Target and probe are set before Step, so that this frame's movement and reports use current
// values.
void BulletEnemyPool::Update() {
    FollowTarget();
    const qv::Transform* hit = shipTest.hitPoint.Get();
    const bool testing =
        hit != nullptr && shipTest.hitTest && (!shipTest.isGameStart || shipTest.isGameStart());
    if (testing) {
        // Runs before the radii are read, so its changes count in this same frame.
        if (shipTest.fit) shipTest.fit(shipTest);
        // With radius 5, nearRadius 2 and farWanted set, the probe gets 2 and 5; otherwise it gets
        // 5 and -1, meaning no far ring.
        const bool split = shipTest.farWanted && shipTest.nearRadius >= 0 && shipTest.nearRadius < shipTest.radius;
        field.SetProbe(hit->Position().XY(), split ? shipTest.nearRadius : shipTest.radius,
                       split ? shipTest.radius : -1.0f);
    } else {
        field.ClearProbe();
    }
    field.Step(qv::Time::DeltaTime());
}

void BulletEnemyPool::OnBulletNear(qv::BulletId id, float distance) {
    // With farWanted cleared and hitReach 1, a bullet at 1.5 is skipped while one at exactly 1 is
    // still tested.
    if (!shipTest.farWanted && shipTest.hitReach >= 0 && distance > shipTest.hitReach) return;
    if (shipTest.hitTest) shipTest.hitTest(EnemyBulletRef(this, id), distance);
    // Checked after the test, which may just have cleared farWanted.
    if (!shipTest.farWanted) field.DropFarReports();
}

void BulletEnemyPool::OnBulletLeft(qv::BulletId id) {
    Despawn(id);
}

}  // namespace quelvar
