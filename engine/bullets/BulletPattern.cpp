/*
 * Turns a pattern's parameters into the bullets of a single volley step. A caller takes the number
 * of steps from StepCount and the room to reserve from MaxBulletsPerStep, then calls StepBullets
 * with each step index and the volley's centre angle. StepBullets remembers nothing between calls:
 * its output follows from the fields, the step index, the centre and, for the random kinds, the
 * stream passed in. The two name functions share one table to go from kind to text and back.
 */
#include "engine/bullets/BulletPattern.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Random.h"

namespace qv {

namespace {

using Kind = BulletPatternKind;

// Indexed by the enum's numeric value, so the order must match BulletPatternKind exactly. Too few
// entries would still compile and leave empty names at the end.
constexpr std::array<std::string_view, BULLET_PATTERN_KIND_COUNT> KIND_NAMES = {
    "Linear",       "Circle",     "CircleHole",  "Homing",          "NWay",
    "OverTakeNWay", "Paint",      "Random",      "RandomSpiral",    "RandomMultiSpiral",
    "SineWaveNWay", "Spiral",     "MultiSpiral", "MultiSpiralNWay", "SpiralNWay",
    "SpreadNWay",   "WavingNWay",
};

bool IsMark(char c) {
    return c == '#' || c == '*' || c == 'o' || c == 'x' || c == 'X' || c == '1';
}

// The widest row: every row's columns are laid out on the same angles.
int PaintColumns(const std::vector<std::string>& rows) {
    std::size_t widest = 0;
    for (const std::string& row : rows) widest = std::max(widest, row.size());
    return static_cast<int>(widest);
}

}  // namespace

std::string_view BulletPatternKindName(BulletPatternKind kind) {
    // A value past the last kind yields an empty view instead of reading beyond the table.
    const auto i = static_cast<std::size_t>(kind);
    return i < KIND_NAMES.size() ? KIND_NAMES[i] : std::string_view{};
}

bool ParseBulletPatternKind(std::string_view name, BulletPatternKind& out) {
    for (std::size_t i = 0; i < KIND_NAMES.size(); ++i) {
        // The match is exact and case-sensitive; on failure `out` keeps whatever the caller put
        // there.
        if (KIND_NAMES[i] == name) {
            out = static_cast<BulletPatternKind>(i);
            return true;
        }
    }
    return false;
}

int BulletPattern::StepCount() const {
    switch (kind) {
        case Kind::Circle:
        case Kind::CircleHole:
            // A circle leaves in one step, so here bulletNum only decides whether there is a
            // volley at all.
            return bulletNum > 0 ? 1 : 0;
        case Kind::Paint:
            return static_cast<int>(paint.size());
        default:
            return std::max(bulletNum, 0);
    }
}

int BulletPattern::MaxBulletsPerStep() const {
    // Negative counts become 0, because the emitter casts the result to an unsigned size for
    // reserve.
    const int ways = std::max(wayNum, 0), arms = std::max(spiralCount, 0);
    switch (kind) {
        case Kind::Circle:
        case Kind::CircleHole:
            // An upper bound for CircleHole, whose gap removes some of these.
            return std::max(bulletNum, 0);
        case Kind::Paint:
            return PaintColumns(paint);
        case Kind::NWay:
        case Kind::OverTakeNWay:
        case Kind::SineWaveNWay:
        case Kind::SpiralNWay:
        case Kind::SpreadNWay:
        case Kind::WavingNWay:
            return ways;
        case Kind::MultiSpiral:
        case Kind::RandomMultiSpiral:
            return arms;
        case Kind::MultiSpiralNWay:
            return arms * ways;
        default:
            return 1;
    }
}

void BulletPattern::StepBullets(int step, float c, RandomStream& random,
                                std::vector<BulletMotion>& out) const {
    BulletMotion base;
    base.speed = speed;
    base.acceleration = acceleration;
    base.turn = turn;
    // Takes the motion by value, so setting its angle leaves the caller's copy untouched for the
    // next bullet.
    auto add = [&](float angle, BulletMotion m) {
        m.angle = bullet_math::Wrap360(angle);
        out.push_back(m);
    };
    // wayNum bullets betweenAngle apart, centred on `centre`.
    auto nway = [&](float centre, BulletMotion m, float slowerPerPlace = 0) {
        // Half-integer for an even count, so no bullet sits on the centre: 4 ways at 10 degrees
        // land at -15, -5, 5 and 15 from it. An odd count puts one exactly on it.
        const float middle = (static_cast<float>(wayNum) - 1) * 0.5f;
        for (int j = 0; j < wayNum; ++j) {
            const float place = static_cast<float>(j) - middle;
            BulletMotion w = m;
            // With 5 ways, speed 3 and 0.3 per place, the speeds are 2.4, 2.7, 3, 2.7 and 2.4.
            w.speed -= std::fabs(place) * slowerPerPlace;
            add(centre + place * betweenAngle, w);
        }
    };
    auto jitter = [&] { return random.Range(-randomRange * 0.5f, randomRange * 0.5f); };
    const float i = static_cast<float>(step);
    // Computed before the switch for every kind, so a zero spiralCount must not reach the
    // division.
    const float armStep = spiralCount > 0 ? 360.0f / static_cast<float>(spiralCount) : 0;

    switch (kind) {
        case Kind::Linear:
            add(c, base);
            break;
        case Kind::Circle:
            for (int j = 0; j < bulletNum; ++j)
                add(c + static_cast<float>(j) * 360.0f / static_cast<float>(bulletNum), base);
            break;
        case Kind::CircleHole:
            for (int j = 0; j < bulletNum; ++j) {
                const float offset = 180.0f + static_cast<float>(j) * 360.0f / static_cast<float>(bulletNum);
                // Distance from the gap's centre, in 0..180.
                const float fromGap = std::fabs(bullet_math::Wrap360(offset + 180.0f) - 180.0f);
                // With 12 bullets and a 60 degree hole, offset 360 is 0 from the gap's centre and
                // is dropped, while 330 and 390 are exactly 30 away and stay, leaving 11 bullets.
                if (fromGap < holeSize * 0.5f) continue;
                add(c + offset, base);
            }
            break;
        case Kind::Homing: {
            BulletMotion m = base;
            m.homing = true;
            m.homingRange = homingRange;
            add(c, m);
            break;
        }
        case Kind::NWay:
            nway(c, base);
            break;
        case Kind::OverTakeNWay: {
            BulletMotion m = base;
            m.speed += i * overtakeSpeed;
            nway(c, m);
            break;
        }
        case Kind::Paint: {
            // `step` must be below StepCount(): the subtraction is unsigned and would wrap past
            // the rows. With 3 rows, step 0 reads row 2.
            const auto row = paint.size() - 1 - static_cast<std::size_t>(step);  // bottom row first
            // Taken from the widest row, not this one, so shorter rows stay aligned on their left
            // column.
            const float middle = (static_cast<float>(PaintColumns(paint)) - 1) * 0.5f;
            const std::string& marks = paint[row];
            for (std::size_t k = 0; k < marks.size(); ++k) {
                if (IsMark(marks[k])) add(c + (static_cast<float>(k) - middle) * betweenAngle, base);
            }
            break;
        }
        case Kind::Random: {
            BulletMotion m = base;
            // Drawn in its own statement before the speed, which fixes the order of the two draws;
            // swapping them would give different bullets from the same stream state.
            const float angle = c + jitter();
            m.speed = random.Range(speed, speed + randomSpeed);
            add(angle, m);
            break;
        }
        case Kind::RandomSpiral:
            add(c + i * spiralStep + jitter(), base);
            break;
        case Kind::RandomMultiSpiral:
            // Each arm draws its own jitter, so a step consumes spiralCount draws and the arms are
            // not evenly spaced.
            for (int k = 0; k < spiralCount; ++k)
                add(c + i * spiralStep + static_cast<float>(k) * armStep + jitter(), base);
            break;
        case Kind::SineWaveNWay:
            // With sineStep 30 the swing peaks at step 3, returns to c at step 6, and repeats
            // every 12 steps.
            nway(c + sineAmplitude * std::sin(i * sineStep * math::DEG2RAD), base);
            break;
        case Kind::Spiral:
            add(c + i * spiralStep, base);
            break;
        case Kind::MultiSpiral:
            for (int k = 0; k < spiralCount; ++k)
                add(c + i * spiralStep + static_cast<float>(k) * armStep, base);
            break;
        case Kind::MultiSpiralNWay:
            for (int k = 0; k < spiralCount; ++k)
                nway(c + i * spiralStep + static_cast<float>(k) * armStep, base);
            break;
        case Kind::SpiralNWay:
            nway(c + i * spiralStep, base);
            break;
        case Kind::SpreadNWay:
            nway(c, base, spreadSpeed);
            break;
        case Kind::WavingNWay: {
            BulletMotion m = base;
            m.waving = true;
            m.waveSpeed = waveSpeed;
            m.waveRange = waveRange;
            nway(c, m);
            break;
        }
    }
}

}  // namespace qv
