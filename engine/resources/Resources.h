#pragma once
// Everything the game loads by resource path:
// - object templates ("Enemy/EnemyShip/Enemy3", "View/StartView"), registered
//   by the content layer as builder functions and instantiated inside a build
//   scope, so a hierarchy is complete before any of its components wakes;
// - assets of types defined by higher layers (textures, sounds), registered
//   as shared objects and looked up with their type;
// - data files ("DataTable/EnemyShip"), read as text from a data folder
//   ("assets/" by default), trying a list of file extensions in order.
// A lookup that finds nothing returns none and logs one error.
// The registry is process-wide and used from the main thread only.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/resources/AssetSlot.h"
#include "engine/resources/ObjectTemplate.h"

namespace qv {

class GameObject;
class Transform;
class World;

class Resources {
public:
    // --- object templates ---
    // Registers (or replaces) the template at `path`; false and logged for an
    // unusable path or an empty builder.
    static bool RegisterTemplate(std::string path, ObjectTemplate::Builder builder);
    static bool HasTemplate(std::string_view path);
    // Null and logged when nothing is registered at `path`.
    static std::shared_ptr<const ObjectTemplate> LoadTemplate(std::string_view path);

    // Builds the template's hierarchy under `parent` inside a build scope, so
    // Awake and OnEnable run once it is complete, and returns its root. The
    // world is the parent's, else the one given, else the current one. Null
    // and logged for a missing path or a builder that built nothing.
    static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
    static GameObject* Instantiate(World& world, std::string_view path, Transform* parent = nullptr);
    static GameObject* Instantiate(const ObjectTemplate& source, Transform* parent = nullptr);
    static GameObject* Instantiate(World& world, const ObjectTemplate& source, Transform* parent = nullptr);

    // --- typed assets ---
    // Registers (or replaces) the asset at `path`; false and logged for an
    // unusable path or a null asset.
    template <typename T>
    static bool RegisterAsset(std::string path, std::shared_ptr<T> asset);
    // Null and logged when nothing is registered at `path` or it holds another type.
    template <typename T>
    static std::shared_ptr<T> Load(std::string_view path);
    // Forgets the asset at `path` (holders keep their shared copy); false if there was none.
    static bool UnloadAsset(std::string_view path);

    // --- data files ---
    // The folder data paths are resolved in ("assets" by default, relative to
    // the working folder).
    static void SetDataRoot(std::filesystem::path root);
    static std::filesystem::path DataRoot();
    // Extensions tried in order for a data path (".json", ".txt", ".bytes" by default).
    static void SetDataExtensions(std::vector<std::string> extensions);
    static std::vector<std::string> DataExtensions();
    // The file a data path names, if one exists; logs nothing.
    static std::optional<std::filesystem::path> FindDataFile(std::string_view path);
    // The file's whole content; none and logged when there is no such file or it cannot be read.
    static std::optional<std::string> LoadText(std::string_view path);

    // Forgets every template and asset and restores the data defaults (tests, shutdown).
    static void Clear();

    // A resource path is relative and names no parent folder: "A/B/C".
    static bool IsValidPath(std::string_view path);

private:
    static bool StoreAsset(std::string path, std::unique_ptr<detail::AssetSlot> slot);
    // The slot at `path`; null and logged when there is none.
    static const detail::AssetSlot* FindAsset(std::string_view path);
    static void LogWrongType(std::string_view path, const char* typeName);
    static void LogNullAsset(std::string_view path);
};

// --- templates ---

template <typename T>
bool Resources::RegisterAsset(std::string path, std::shared_ptr<T> asset) {
    if (!asset) {
        LogNullAsset(path);
        return false;
    }
    return StoreAsset(std::move(path), std::make_unique<detail::TypedAssetSlot<T>>(std::move(asset)));
}

template <typename T>
std::shared_ptr<T> Resources::Load(std::string_view path) {
    const detail::AssetSlot* slot = FindAsset(path);
    if (slot == nullptr) return nullptr;
    if (auto* typed = dynamic_cast<const detail::TypedAssetSlot<T>*>(slot)) return typed->Asset();
    LogWrongType(path, typeid(T).name());
    return nullptr;
}

}  // namespace qv
