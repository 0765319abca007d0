/*
 * Names a template by the part of its path after the last slash, and builds nothing without a
 * builder.
 */
#include "engine/resources/ObjectTemplate.h"

namespace qv {

std::string_view ObjectTemplate::Name() const {
    std::string_view p = path;
    std::size_t slash = p.rfind('/');
    return slash == std::string_view::npos ? p : p.substr(slash + 1);
}

GameObject* ObjectTemplate::Build(World& world, Transform* parent) const {
    return builder ? builder(world, parent) : nullptr;
}

}  // namespace qv
