#include "engine/render/Texture.h"

#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"

namespace qv {
namespace {

struct TextureTable {
    std::vector<std::unique_ptr<Texture>> byId;  // index id - firstId; null once forgotten
    std::map<std::string, TextureId, std::less<>> byName;
    TextureId firstId = 1;
    TextureId nextId = 1;
    // Pictures being drawn for CreateLater, by id.
    std::map<TextureId, std::future<Image>> drawing;
    std::size_t askedLater = 0;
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

// Made on the first CreateLater, after the table, so it goes first at exit:
// its threads are joined while the table still holds their futures. A
// program stops it itself before it returns (StopDrawing), so no drawing runs
// while the statics it may use are being destroyed.
std::unique_ptr<WorkerPool>& DrawersSlot() {
    static std::unique_ptr<WorkerPool> pool;
    return pool;
}

WorkerPool& Drawers() {
    std::unique_ptr<WorkerPool>& pool = DrawersSlot();
    if (!pool) pool = std::make_unique<WorkerPool>(WorkerPool::SpareThreads(4));
    return *pool;
}

// Puts a finished (or, waiting, any) drawing's pixels into its texture.
void TakeIn(TextureTable& t, std::map<TextureId, std::future<Image>>::iterator it) {
    const TextureId id = it->first;
    Image image;
    bool drawn = false;
    try {
        image = it->second.get();
        drawn = true;
    } catch (const std::exception& e) {
        Log::Error(std::string("[Textures] Drawing a picture failed: ") + e.what());
    }
    t.drawing.erase(it);
    Texture* texture = Lookup(id);
    if (texture == nullptr || !drawn) return;
    if (!ValidImage(image)) {
        Log::Error("[Textures] Texture " + texture->name + " was drawn with no pixels or a wrong pixel count");
        return;
    }
    Textures::Update(id, std::move(image));
}

void Settle(TextureId id) {
    TextureTable& t = Table();
    if (t.drawing.empty()) return;
    if (auto it = t.drawing.find(id); it != t.drawing.end()) TakeIn(t, it);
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
    Table().drawing.erase(id);  // new pixels win over a drawing still on its way
    if (!ValidImage(image)) {
        Log::Error("[Textures] Texture " + texture->name + " update has no pixels or a wrong pixel count");
        return false;
    }
    texture->image = std::move(image);
    ++texture->version;
    ++epoch;
    return true;
}

TextureId Textures::CreateLater(std::string name, std::function<Image()> draw) {
    TextureTable& t = Table();
    TextureId id = 0;
    if (auto it = t.byName.find(name); it != t.byName.end()) {
        id = it->second;
        Settle(id);  // an older drawing of the same name must not land after this one
    } else {
        auto texture = std::make_unique<Texture>();
        texture->id = id = t.nextId++;
        texture->name = name;
        t.byId.push_back(std::move(texture));
        t.byName.emplace(std::move(name), id);
        ++epoch;
    }
    auto drawn = std::make_shared<std::promise<Image>>();
    t.drawing[id] = drawn->get_future();
    ++t.askedLater;
    Drawers().Submit([drawn, draw = std::move(draw)] {
        try {
            drawn->set_value(draw());
        } catch (...) {
            drawn->set_exception(std::current_exception());
        }
    });
    return id;
}

void Textures::FinishReady() {
    TextureTable& t = Table();
    for (auto it = t.drawing.begin(); it != t.drawing.end();) {
        auto next = std::next(it);
        if (it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready) TakeIn(t, it);
        it = next;
    }
}

void Textures::FinishAll() {
    TextureTable& t = Table();
    while (!t.drawing.empty()) TakeIn(t, t.drawing.begin());
}

std::size_t Textures::Pending() {
    return Table().drawing.size();
}

std::size_t Textures::AskedLater() {
    return Table().askedLater;
}

const Texture* Textures::Get(TextureId id) {
    Settle(id);
    return Lookup(id);
}

const Texture* Textures::Find(std::string_view name) {
    TextureTable& t = Table();
    auto it = t.byName.find(name);
    if (it == t.byName.end()) return nullptr;
    Settle(it->second);
    return Lookup(it->second);
}

TextureId Textures::IdOf(std::string_view name) {
    // The id alone: no need to wait for the pixels.
    TextureTable& t = Table();
    auto it = t.byName.find(name);
    return it != t.byName.end() && Lookup(it->second) != nullptr ? it->second : 0;
}

std::size_t Textures::Count() {
    return Table().byName.size();
}

void Textures::StopDrawing() {
    DrawersSlot().reset();  // drops the drawings not begun, waits for the rest
    Table().drawing.clear();
}

void Textures::Clear() {
    StopDrawing();
    TextureTable& t = Table();
    t.askedLater = 0;
    t.byId.clear();
    t.byName.clear();
    t.firstId = t.nextId;
    ++epoch;
}

}  // namespace qv
