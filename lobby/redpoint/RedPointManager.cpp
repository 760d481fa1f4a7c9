/*
 * Keeps a tree of counters in which a write to a leaf travels as a difference through the parent
 * links to the root. The path methods of the manager find or make the node, and the node methods
 * change counts and run callbacks. SetCount is the one place that stores a count, so each stored
 * count is also announced. Writes and registrations make the nodes they need; reads, clears and
 * UnRegister only look them up.
 */
#include "lobby/redpoint/RedPointManager.h"

#include <algorithm>
#include <exception>

#include "containers/GLog.h"

namespace RedPoint {

namespace {

// Empty text counts as blank too, since all_of holds for an empty range.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    });
}

// Calls `visit(segment)` for each "/"-separated segment; empty segments are kept. Stops early
// when `visit` returns false.
template <typename F>
bool ForEachSegment(std::string_view path, F visit) {
    // A path without a separator is one segment, and "A//B/" gives "A", "", "B", "". Even an empty
    // path visits one empty segment, which is why the count and callback methods turn blank paths
    // away first.
    size_t from = 0;
    for (;;) {
        const size_t at = path.find(RedPointManager::SPLIT, from);
        const std::string_view segment =
            path.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        if (!visit(segment)) return false;
        if (at == std::string_view::npos) return true;
        from = at + 1;
    }
}

}  // namespace

// ---- nodes
// ---------------------------------------------------------------------------------------

RedPointManager::RedPointNode* RedPointManager::RedPointNode::TryFindChild(
    std::string_view name) const {
    for (const auto& child : Children)
        if (child->NodeName == name) return child.get();
    return nullptr;
}

void RedPointManager::RedPointNode::ModifyCount(int32_t delta) {
    if (!Children.empty()) return;  // counts live on leaves
    // The clamp keeps the leaf from going below 0: at 3, a requested -5 arrives as -8 and is
    // applied as -3, so the ancestors lose 3 as well.
    ModifyCountAndNotifyParent(std::max(delta, -mCount));
}

void RedPointManager::RedPointNode::ModifyCountAndNotifyParent(int32_t delta) {
    // Goes from the bottom up, one node at a time: while a leaf's callbacks run, its ancestors
    // still hold their old counts.
    for (RedPointNode* node = this; node; node = node->Parent) node->SetCount(node->mCount + delta);
}

void RedPointManager::RedPointNode::SetCount(int32_t count) {
    mCount = count;
    // A snapshot: a callback may register or remove callbacks of this node.
    const auto callbacks = OnUpdateCount;
    // One try spans the whole loop, so a throwing callback ends this node's round. The exception
    // stops here, which lets the walk to the ancestors go on.
    try {
        for (const auto& [token, callback] : callbacks)
            if (callback) callback(count);
    } catch (const std::exception& e) {
        Qk::GLog::LogError(std::string("红点刷新回调调用失败 => ") + e.what());
    } catch (...) {
        Qk::GLog::LogError("红点刷新回调调用失败 => unknown error");
    }
}

void RedPointManager::RedPointNode::ClearCount() {
    // The branch below is zeroed without telling the ancestors; this node's whole count is then
    // taken off once on the way up. With leaves of 1 and 1 under a node of 2 and a parent of 6,
    // the node drops to 0 and the parent to 4.
    ClearChildren();
    ModifyCountAndNotifyParent(-mCount);
}

void RedPointManager::RedPointNode::ClearChildren() {
    for (const auto& child : Children) {
        child->SetCount(0);
        child->ClearChildren();
    }
}

// ---- the tree
// ------------------------------------------------------------------------------------

RedPointManager::RedPointManager() {
    ResetForTests();
}

void RedPointManager::ResetForTests() {
    // Replacing the root destroys the old nodes, so node pointers taken earlier dangle.
    mRoot = std::make_unique<RedPointNode>("Root", nullptr);
}

std::string RedPointManager::CombineSuffix(std::string_view path, std::string_view suffix) {
    std::string combined(path);
    if (suffix.empty()) return combined;
    combined.push_back(SUFFIX_SPLIT);
    combined.append(suffix);
    return combined;
}

RedPointManager::RedPointNode* RedPointManager::TryFindNode(std::string_view path) const {
    RedPointNode* node = mRoot.get();
    const bool found = ForEachSegment(path, [&](std::string_view segment) {
        node = node->TryFindChild(segment);
        return node != nullptr;
    });
    return found ? node : nullptr;
}

RedPointManager::RedPointNode* RedPointManager::GetOrAddNode(std::string_view path) {
    RedPointNode* node = mRoot.get();
    ForEachSegment(path, [&](std::string_view segment) {
        RedPointNode* child = node->TryFindChild(segment);
        if (!child) {
            node->Children.push_back(std::make_unique<RedPointNode>(std::string(segment), node));
            child = node->Children.back().get();
        }
        node = child;
        return true;
    });
    return node;
}

void RedPointManager::UpdateCount(std::string_view path, int32_t count) {
    if (IsBlank(path)) return;
    RedPointNode* node = GetOrAddNode(path);
    // Passes on the difference, not the count: 3 on a leaf at 1 adds 2 to it and to each ancestor.
    node->ModifyCount(count - node->GetCount());
}

void RedPointManager::UpdateCount(std::string_view path, std::string_view suffix, int32_t count) {
    UpdateCount(CombineSuffix(path, suffix), count);
}

int32_t RedPointManager::GetCount(std::string_view path) const {
    if (IsBlank(path)) return 0;
    const RedPointNode* node = TryFindNode(path);
    return node ? node->GetCount() : 0;
}

int32_t RedPointManager::GetCount(std::string_view path, std::string_view suffix) const {
    return GetCount(CombineSuffix(path, suffix));
}

void RedPointManager::ClearCount(std::string_view path) {
    if (IsBlank(path)) return;
    if (RedPointNode* node = TryFindNode(path)) node->ClearCount();
}

void RedPointManager::ClearCount(std::string_view path, std::string_view suffix) {
    ClearCount(CombineSuffix(path, suffix));
}

void RedPointManager::ClearAll() {
    mRoot->ClearCount();
}

RedPointManager::Token RedPointManager::Register(std::string_view path, Callback callback) {
    if (IsBlank(path)) return 0;
    // Counts up before use, so the first token is 1 and 0 stays free to mean no registration.
    const Token token = ++nextToken_;
    // Making a node below a leaf turns that leaf into an inner node, which then drops writes but
    // keeps its count.
    GetOrAddNode(path)->OnUpdateCount.emplace_back(token, std::move(callback));
    return token;
}

void RedPointManager::UnRegister(std::string_view path, Token token) {
    if (IsBlank(path) || token == 0) return;
    RedPointNode* node = TryFindNode(path);
    if (!node) return;
    // The token is looked up on this node only, so the path must name the node it was registered
    // on.
    auto& callbacks = node->OnUpdateCount;
    auto it = std::find_if(callbacks.begin(), callbacks.end(),
                           [token](const auto& entry) { return entry.first == token; });
    if (it != callbacks.end()) callbacks.erase(it);
}

}  // namespace RedPoint
