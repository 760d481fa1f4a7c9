/*
 * Builds path texts, forwards count operations on them to the client's tree, and lists paths for
 * tools. Construction does the listing: while a collector is set, each constant made reports its
 * own path. GetRedPointPaths therefore builds a throwaway HomeMainPath, while HomeMain() keeps one
 * for the whole process. Making constants adds no nodes to the red-point tree.
 */
#include "lobby/redpoint/RedPointPath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "lobby/redpoint/RedPointManager.h"

namespace RedPoint {

namespace Hidden {

namespace {
// While the getter builds a tree of its own, every constant made adds its path here: a base is
// made before the fields of its class, so the order is pre-order.
thread_local std::vector<std::string>* t_collector = nullptr;

std::vector<std::string> CollectPaths();
}  // namespace

RedPointPath::RedPointPath(std::string path) : mPath(std::move(path)) {
    // The collector is per thread, so constants built on another thread meanwhile do not end up in
    // the list.
    if (t_collector) t_collector->push_back(mPath);
}

RedPointPath::RedPointPath(const RedPointPath& parent, std::string_view name)
    : RedPointPath(parent.mPath + RedPointManager::SPLIT + std::string(name)) {}

void RedPointPath::UpdateCount(int32_t count) const {
    RedPointManager::Instance().UpdateCount(mPath, count);
}
void RedPointPath::UpdateCount(std::string_view suffix, int32_t count) const {
    RedPointManager::Instance().UpdateCount(mPath, suffix, count);
}
void RedPointPath::ClearCount() const {
    RedPointManager::Instance().ClearCount(mPath);
}
void RedPointPath::ClearCount(std::string_view suffix) const {
    RedPointManager::Instance().ClearCount(mPath, suffix);
}

namespace {
std::vector<std::string> CollectPaths() {
    std::vector<std::string> paths;
    t_collector = &paths;
    { const HomeMainPath tree; }
    // Reset before the local vector goes away; otherwise the next constant made on this thread
    // would write to a dead list.
    t_collector = nullptr;
    return paths;
}
}  // namespace

}  // namespace Hidden

const HomeMainPath& RedPointPathDefine::HomeMain() {
    static const HomeMainPath tree;
    return tree;
}

std::vector<std::string> RedPointPathGetter::GetRedPointPaths() {
    return Hidden::CollectPaths();
}

std::vector<std::string> RedPointPathGetter::GetRedPointTypes(const std::string& folder) {
    std::vector<std::string> types;
    std::error_code ec;
    // A missing or unreadable folder sets the error code and gives an empty range, so the result
    // is an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec)) types.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(types.begin(), types.end());
    return types;
}

}  // namespace RedPoint
