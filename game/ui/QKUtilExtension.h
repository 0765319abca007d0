#pragma once
// Shortcuts on transforms and the number and name formats the menus show.
//
//   QKUtilExtension::SetParent(row, list, {0, -80, 0}, {1, 1, 1});
//   label->SetText(QKUtilExtension::FormatScore(bestScore));   // "1,234,567"
//   label->SetText(QKUtilExtension::FormatName(name));         // at most 16 units + "..."
//
// Names are measured in 16-bit text units (a character beyond the basic
// plane counts two), and a cut never splits such a character in half.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace qv {
class Transform;
}

namespace quelvar {

struct QKUtilExtension {
    // Parent first, then scale, then position (in the new parent's space).
    static qv::Transform& SetParent(qv::Transform& transform, qv::Transform* parent, qv::Vector3 localPosition,
                                    qv::Vector3 localScale);
    static qv::Transform& SetLocalScale(qv::Transform& transform, qv::Vector3 scale);
    static qv::Transform& SetLocalPosition(qv::Transform& transform, qv::Vector3 localPosition);
    static void SetLocalPositionX(qv::Transform& transform, float x);
    static void MulLocalPositionX(qv::Transform& transform, float x);

    // 1000 and more grouped in threes with commas; below that the plain number.
    static std::string FormatScore(int64_t score);
    static std::string FormatScore(int32_t score) { return FormatScore(static_cast<int64_t>(score)); }
    static std::string FormatID(int64_t id) { return FormatScore(id); }
    // Fewer than 19 units: unchanged; longer: the first 16 units and "...".
    static std::string FormatName(std::string_view name);
    // The length of UTF-8 text in 16-bit text units.
    static std::size_t TextUnits(std::string_view text);
};

}  // namespace quelvar
