/*
 * Small stateless helpers: some set parts of a transform, others turn scores and names into menu
 * text. FormatName measures the whole name with TextUnits, then walks the UTF-8 again to find the
 * byte at which to cut.
 */
#include "game/ui/QKUtilExtension.h"

#include "engine/core/Transform.h"
#include "engine/core/Utf8.h"

namespace quelvar {

qv::Transform& QKUtilExtension::SetParent(qv::Transform& transform, qv::Transform* parent,
                                          qv::Vector3 localPosition, qv::Vector3 localScale) {
    transform.SetParent(parent);
    transform.SetLocalScale(localScale);
    transform.SetLocalPosition(localPosition);
    return transform;
}

qv::Transform& QKUtilExtension::SetLocalScale(qv::Transform& transform, qv::Vector3 scale) {
    transform.SetLocalScale(scale);
    return transform;
}

qv::Transform& QKUtilExtension::SetLocalPosition(qv::Transform& transform, qv::Vector3 localPosition) {
    transform.SetLocalPosition(localPosition);
    return transform;
}

void QKUtilExtension::SetLocalPositionX(qv::Transform& transform, float x) {
    qv::Vector3 p = transform.LocalPosition();
    p.x = x;
    transform.SetLocalPosition(p);
}

void QKUtilExtension::MulLocalPositionX(qv::Transform& transform, float x) {
    qv::Vector3 p = transform.LocalPosition();
    p.x *= x;
    transform.SetLocalPosition(p);
}

std::string QKUtilExtension::FormatScore(int64_t score) {
    std::string digits = std::to_string(score);
    // Negative numbers leave here too, so the grouping below deals with digits alone.
    if (score < 1000) return digits;
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    // Length of the first group, 1 to 3. For 1234567 it is 1, with commas before indexes 1 and 4;
    // for 123456 it is 3, with one comma before index 3.
    const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i >= lead && (i - lead) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::size_t QKUtilExtension::TextUnits(std::string_view text) {
    std::size_t units = 0;
    // DecodeUtf8 moves pos past the character it reads, which is what ends the loop.
    for (std::size_t pos = 0; pos < text.size();) units += qv::DecodeUtf8(text, pos) > 0xFFFF ? 2 : 1;
    return units;
}

std::string QKUtilExtension::FormatName(std::string_view name) {
    // The dots take three units, so a cut name is at most 19 long: 18 units stay whole, 19 become
    // 16 and the dots.
    if (TextUnits(name) < 19) return std::string(name);
    std::size_t units = 0, pos = 0;
    while (pos < name.size()) {
        std::size_t next = pos;
        const std::size_t width = qv::DecodeUtf8(name, next) > 0xFFFF ? 2 : 1;
        if (units + width > 16) break;  // a pair is kept whole or not at all
        units += width;
        // Moves on only once the character has fitted, so pos rests on a character boundary.
        pos = next;
    }
    return std::string(name.substr(0, pos)) + "...";
}

}  // namespace quelvar
