/*
 * Keeps one process-wide table of named layers, where a layer's position is its drawing rank and
 * its id is a separate handle. Lookups scan the table from the front.
 */
#include "platform/render/SortingLayer.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace Platform {

namespace {
struct Layers {
    std::vector<SortingLayer::Layer> list{{0, "Default"}};
    // Id 0 belongs to the entry above, so the first added layer gets 1.
    int nextId = 1;
};
Layers& State() {
    static Layers s;
    return s;
}
}  // namespace

int SortingLayer::Add(std::string_view name) {
    Layers& s = State();
    for (const Layer& l : s.list)
        if (l.name == name) return l.id;
    const int id = s.nextId++;
    s.list.push_back({id, std::string(name)});
    return id;
}

int SortingLayer::NameToID(std::string_view name) {
    for (const Layer& l : State().list)
        if (l.name == name) return l.id;
    Debug::LogWarning("unknown sorting layer \"" + std::string(name) + "\": using Default");
    return 0;
}

std::string SortingLayer::IDToName(int id) {
    for (const Layer& l : State().list)
        if (l.id == id) return l.name;
    return {};
}

int SortingLayer::GetLayerValueFromID(int id) {
    const auto& list = State().list;
    // The rank is the index in the list, so reordering entries would change drawing order without
    // touching ids.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id) return static_cast<int>(i);
    return 0;
}

bool SortingLayer::IsValid(int id) {
    const auto& list = State().list;
    return std::any_of(list.begin(), list.end(), [id](const Layer& l) { return l.id == id; });
}

// The reference is to the live table: a later Add may reallocate it and invalidate iterators.
const std::vector<SortingLayer::Layer>& SortingLayer::layers() {
    return State().list;
}

void SortingLayer::ResetForTests() {
    State() = Layers{};
}

}  // namespace Platform
