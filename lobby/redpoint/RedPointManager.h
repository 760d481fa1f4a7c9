#pragma once
// The red-point tree: named nodes addressed by "/"-separated paths, each carrying the sum of the
// counts set on the leaves below it. Counts are set on leaves only (a write to a node with
// children is dropped); every write calls the node's callbacks with its new count, then those of
// each ancestor up to the root. Nodes are made on demand and never removed. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/framework/FrameworkSingleton.h"

namespace RedPoint {

class RedPointManager : public Framework::Core::FrameworkSingleton<RedPointManager> {
    friend class Framework::Core::FrameworkSingleton<RedPointManager>;
    RedPointManager();

  public:
    // A tree of its own (tests); the client's one tree is Instance().
    [[nodiscard]] static std::unique_ptr<RedPointManager> CreateSeparate() {
        return std::unique_ptr<RedPointManager>(new RedPointManager());
    }

    static constexpr char SPLIT = '/';
    static constexpr char SUFFIX_SPLIT = '_';

    using Callback = std::function<void(int32_t)>;
    // Identifies one registration for UnRegister (an owner keeps the token of its callback).
    using Token = uint64_t;

    class RedPointNode {
      public:
        RedPointNode(std::string name, RedPointNode* parent)
            : NodeName(std::move(name)), Parent(parent) {}

        const std::string NodeName;
        RedPointNode* const Parent;
        std::vector<std::unique_ptr<RedPointNode>> Children;

        int32_t GetCount() const { return mCount; }
        RedPointNode* TryFindChild(std::string_view name) const;

      private:
        friend class RedPointManager;
        // Leaves only: the applied change keeps the leaf at 0 or above.
        void ModifyCount(int32_t delta);
        void ModifyCountAndNotifyParent(int32_t delta);
        // Stores the count and calls every callback with it, in registration order.
        void SetCount(int32_t count);
        void ClearCount();
        void ClearChildren();

        int32_t mCount = 0;
        std::vector<std::pair<Token, Callback>> OnUpdateCount;
    };

    void UpdateCount(std::string_view path, int32_t count);
    void UpdateCount(std::string_view path, std::string_view suffix, int32_t count);
    [[nodiscard]] int32_t GetCount(std::string_view path) const;
    [[nodiscard]] int32_t GetCount(std::string_view path, std::string_view suffix) const;
    void ClearCount(std::string_view path);
    void ClearCount(std::string_view path, std::string_view suffix);
    void ClearAll();
    // Drops every node and registration: the tree a new process starts with, for tests that share
    // the client's tree. Tokens go on counting, so a stale one never matches a new registration.
    void ResetForTests();
    // Adds the callback to the node of the path (made when missing); 0 for a blank path.
    [[nodiscard]] Token Register(std::string_view path, Callback callback);
    void UnRegister(std::string_view path, Token token);

    [[nodiscard]] static std::string CombineSuffix(std::string_view path, std::string_view suffix);
    [[nodiscard]] RedPointNode* TryFindNode(std::string_view path) const;
    RedPointNode* GetOrAddNode(std::string_view path);
    const RedPointNode& root() const { return *mRoot; }

  private:
    std::unique_ptr<RedPointNode> mRoot;
    Token nextToken_ = 0;
};

}  // namespace RedPoint
