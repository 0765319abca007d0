/*
 * Keeps object templates and assets in two maps keyed by resource path, and builds objects from
 * the templates. Paths are checked when something is registered; lookups skip the check, since a
 * malformed path is never a key and is simply not found. The Instantiate overloads settle the
 * world and the template step by step and end in the one that takes both, where the building
 * happens. Failures there are logged and come back as null.
 */
#include "engine/resources/Resources.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qv {
namespace {
// std::less<> lets find take a string_view without making a std::string. Being local, the map is
// made on first use, so other statics may register during start-up.
std::map<std::string, std::shared_ptr<const ObjectTemplate>, std::less<>>& Templates() {
    static std::map<std::string, std::shared_ptr<const ObjectTemplate>, std::less<>> templates;
    return templates;
}

std::map<std::string, std::unique_ptr<detail::AssetSlot>, std::less<>>& Assets() {
    static std::map<std::string, std::unique_ptr<detail::AssetSlot>, std::less<>> assets;
    return assets;
}

void LogBadPath(std::string_view what, std::string_view path) {
    Log::Error("[Resources] Not a resource path for " + std::string(what) + ": \"" + std::string(path) +
               "\"");
}
}  // namespace

bool Resources::IsValidPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    // Backslashes and colons would let Windows separators and drive letters through, and the same
    // path would then mean different things on different platforms.
    if (path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos) return false;
    // Looks at one part at a time: "a//b" fails on its empty middle part and "a/../b" on "..",
    // while "a/b..c" passes because only whole parts are compared.
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return false;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return true;
}

// ---------------------------------------------------------------- templates

bool Resources::RegisterTemplate(std::string path, ObjectTemplate::Builder builder) {
    if (!IsValidPath(path)) {
        LogBadPath("a template", path);
        return false;
    }
    if (!builder) {
        Log::Error("[Resources] Template " + path + " has no builder");
        return false;
    }
    // The template takes a copy of path, because the next line moves path into the key.
    auto made = std::make_shared<const ObjectTemplate>(path, std::move(builder));
    // A template already under this path is replaced; whoever holds the old shared_ptr can go on
    // using it.
    Templates().insert_or_assign(std::move(path), std::move(made));
    return true;
}

bool Resources::HasTemplate(std::string_view path) {
    return Templates().find(path) != Templates().end();
}

std::shared_ptr<const ObjectTemplate> Resources::LoadTemplate(std::string_view path) {
    auto it = Templates().find(path);
    if (it == Templates().end()) {
        Log::Error("[Resources] Template not found: " + std::string(path));
        return nullptr;
    }
    return it->second;
}

GameObject* Resources::Instantiate(std::string_view path, Transform* parent) {
    // The parent's world comes first; the current world serves only for a root without a parent.
    World* world = parent != nullptr ? &parent->gameObject().world() : World::Current();
    if (world == nullptr) {
        Log::Error("[Resources] No world to instantiate " + std::string(path) + " in");
        return nullptr;
    }
    return Instantiate(*world, path, parent);
}

GameObject* Resources::Instantiate(World& world, std::string_view path, Transform* parent) {
    // Held while building: the builder may re-register its own path.
    std::shared_ptr<const ObjectTemplate> source = LoadTemplate(path);
    // A missing template was logged by LoadTemplate already, so null is passed on quietly.
    return source != nullptr ? Instantiate(world, *source, parent) : nullptr;
}

GameObject* Resources::Instantiate(const ObjectTemplate& source, Transform* parent) {
    World* world = parent != nullptr ? &parent->gameObject().world() : World::Current();
    if (world == nullptr) {
        Log::Error("[Resources] No world to instantiate " + source.Path() + " in");
        return nullptr;
    }
    return Instantiate(*world, source, parent);
}

GameObject* Resources::Instantiate(World& world, const ObjectTemplate& source, Transform* parent) {
    // The parent's world wins over the one passed in, so a root is not built in one world and
    // attached in another.
    World& target = parent != nullptr ? parent->gameObject().world() : world;
    GameObject* root = nullptr;
    {
        World::BuildScope scope(target);
        root = source.Build(target, parent);
        // A builder that ignored the parent still gets its root placed there;
        // the local values it set are kept, as for one that honoured it.
        if (root != nullptr && root->transform().Parent() != parent)
            root->transform().SetParent(parent, false);
    }
    // Reached both when the template has no builder and when its builder returned null.
    if (root == nullptr) Log::Error("[Resources] Template " + source.Path() + " built nothing");
    return root;
}

// ---------------------------------------------------------------- assets

bool Resources::StoreAsset(std::string path, std::unique_ptr<detail::AssetSlot> slot) {
    if (!IsValidPath(path)) {
        LogBadPath("an asset", path);
        return false;
    }
    // Replacing a slot destroys the old one, so pointers FindAsset gave out for this path dangle
    // afterwards.
    Assets().insert_or_assign(std::move(path), std::move(slot));
    return true;
}

// The registry keeps ownership: the slot is valid until its path is stored again or unloaded, or
// Clear runs.
const detail::AssetSlot* Resources::FindAsset(std::string_view path) {
    auto it = Assets().find(path);
    if (it == Assets().end()) {
        Log::Error("[Resources] Asset not found: " + std::string(path));
        return nullptr;
    }
    return it->second.get();
}

bool Resources::UnloadAsset(std::string_view path) {
    auto it = Assets().find(path);
    // An unknown path is an ordinary answer here and is not logged, unlike in FindAsset.
    if (it == Assets().end()) return false;
    // This drops the registry's share only; an asset whose shared_ptr was copied elsewhere lives
    // on.
    Assets().erase(it);
    return true;
}

void Resources::LogWrongType(std::string_view path, const char* typeName) {
    Log::Error("[Resources] Asset " + std::string(path) + " is not of the type asked for (" + typeName + ")");
}

void Resources::LogNullAsset(std::string_view path) {
    Log::Error("[Resources] A null asset cannot be registered at " + std::string(path));
}

// Also puts the data root and extensions back to the values DataSettings starts with.
void Resources::Clear() {
    Templates().clear();
    Assets().clear();
    SetDataRoot("assets");
    SetDataExtensions({".json", ".txt", ".bytes"});
}

}  // namespace qv
