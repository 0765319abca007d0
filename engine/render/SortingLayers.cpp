/*
 * Keeps one process-wide table of layers, built on first use, in which a layer's id is its index
 * in the name list. Lookups by name scan that list, while Rank reads an inverse of the draw order
 * by index. Code that changes the draw order must call Rerank before anything asks for a rank, and
 * must bump the generation so that callers look up again the ids they kept.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/core/Log.h"

namespace qv {
namespace {

struct LayerTable {
    std::vector<std::string> names;  // by id
    std::vector<int> drawOrder;      // ids, lowest first
    std::vector<int> rankById;

    LayerTable() { Reset(); }

    void Reset() {
        names = {"Default", "Background", "bullet", "Player", "UI"};
        // "Background" (id 1) is drawn before "Default" (id 0), so the ranks by id come out as {1,
        // 0, 2, 3, 4}.
        drawOrder = {1, 0, 2, 3, 4};
        Rerank();
    }
    void Rerank() {
        // Inverts drawOrder, which must hold each id exactly once. The names must have grown
        // first, since they set the size that the ids index into.
        rankById.assign(names.size(), 0);
        for (std::size_t rank = 0; rank < drawOrder.size(); ++rank)
            rankById[drawOrder[rank]] = static_cast<int>(rank);
    }
};

LayerTable& Table() {
    static LayerTable table;
    return table;
}

unsigned generation = 1;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, which a plain char may hold for non-ASCII
        // bytes.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

int SortingLayers::Find(std::string_view name) {
    const auto& names = Table().names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    // A separate pass, so that an exact match at a higher id wins over a looser one at a lower id.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (EqualsIgnoringCase(names[i], name)) return static_cast<int>(i);
    }
    return -1;
}

int SortingLayers::IdOrDefault(std::string_view name) {
    const int id = Find(name);
    return id >= 0 ? id : DEFAULT_ID;
}

const std::string& SortingLayers::NameOf(int id) {
    const auto& names = Table().names;
    // The reference points into the name list, so it holds only until a layer is added or the set
    // is reset.
    if (id < 0 || id >= static_cast<int>(names.size())) return names[DEFAULT_ID];
    return names[id];
}

int SortingLayers::Rank(int id) {
    const auto& ranks = Table().rankById;
    if (id < 0 || id >= static_cast<int>(ranks.size())) return ranks[DEFAULT_ID];
    return ranks[id];
}

int SortingLayers::Count() {
    return static_cast<int>(Table().names.size());
}

int SortingLayers::Add(std::string name) {
    // Only an exact match counts as existing here, unlike in Find: adding "player" makes a new
    // layer beside "Player".
    for (std::size_t i = 0; i < Table().names.size(); ++i) {
        if (Table().names[i] == name) return static_cast<int>(i);
    }
    LayerTable& t = Table();
    const int id = static_cast<int>(t.names.size());
    t.names.push_back(std::move(name));
    t.drawOrder.push_back(id);
    t.Rerank();
    ++generation;
    return id;
}

int SortingLayers::AddBelow(std::string name, std::string_view above) {
    LayerTable& t = Table();
    int aboveId = -1;
    for (std::size_t i = 0; i < t.names.size(); ++i) {
        if (t.names[i] == above) aboveId = static_cast<int>(i);
        // A layer that already exists keeps its place in the draw order, wherever that is.
        if (t.names[i] == name) return static_cast<int>(i);
    }
    if (aboveId < 0) {
        Log::Error("[SortingLayers] No layer named " + std::string(above) + "; adding " + name + " on top");
        return Add(std::move(name));
    }
    const int id = static_cast<int>(t.names.size());
    t.names.push_back(std::move(name));
    // On the defaults, a new layer below "Player" gets id 5 and the order becomes {1, 0, 2, 5, 3,
    // 4}: "Player" keeps id 3 while its rank goes from 3 to 4.
    t.drawOrder.insert(std::find(t.drawOrder.begin(), t.drawOrder.end(), aboveId), id);
    t.Rerank();
    ++generation;
    return id;
}

void SortingLayers::ResetToDefaults() {
    Table().Reset();
    ++generation;
}

unsigned SortingLayers::Generation() {
    return generation;
}

}  // namespace qv
