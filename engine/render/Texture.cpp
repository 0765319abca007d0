#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Log.h"

namespace qv {
namespace {

struct TextureTable {
    std::vector<std::unique_ptr<Texture>> byId;  // index id - firstId; null once forgotten
    std::map<std::string, TextureId, std::less<>> byName;
    TextureId firstId = 1;
    TextureId nextId = 1;
};

TextureTable& Table() {
    static TextureTable table;
    return table;
}

Texture* Lookup(TextureId id) {
    TextureTable& t = Table();
    if (id < t.firstId || id >= t.nextId) return nullptr;
    return t.byId[id - t.firstId].get();
}

bool ValidImage(const Image& image) {
    return image.width > 0 && image.height > 0 &&
           image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4;
}

}  // namespace

TextureId Textures::Create(std::string name, Image image) {
    if (!ValidImage(image)) {
        Log::Error("[Textures] Texture " + name + " has no pixels or a wrong pixel count");
        return 0;
    }
    TextureTable& t = Table();
    if (auto it = t.byName.find(name); it != t.byName.end()) {
        Update(it->second, std::move(image));
        return it->second;
    }
    auto texture = std::make_unique<Texture>();
    texture->id = t.nextId++;
    texture->name = name;
    texture->image = std::move(image);
    const TextureId id = texture->id;
    t.byId.push_back(std::move(texture));
    t.byName.emplace(std::move(name), id);
    ++epoch;
    return id;
}

bool Textures::Update(TextureId id, Image image) {
    Texture* texture = Lookup(id);
    if (texture == nullptr) return false;
    if (!ValidImage(image)) {
        Log::Error("[Textures] Texture " + texture->name + " update has no pixels or a wrong pixel count");
        return false;
    }
    texture->image = std::move(image);
    ++texture->version;
    ++epoch;
    return true;
}

const Texture* Textures::Get(TextureId id) {
    return Lookup(id);
}

const Texture* Textures::Find(std::string_view name) {
    TextureTable& t = Table();
    auto it = t.byName.find(name);
    return it != t.byName.end() ? Lookup(it->second) : nullptr;
}

TextureId Textures::IdOf(std::string_view name) {
    const Texture* texture = Find(name);
    return texture != nullptr ? texture->id : 0;
}

std::size_t Textures::Count() {
    return Table().byName.size();
}

void Textures::Clear() {
    TextureTable& t = Table();
    t.byId.clear();
    t.byName.clear();
    t.firstId = t.nextId;
    ++epoch;
}

}  // namespace qv
