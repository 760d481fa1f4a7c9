#include "platform/helpers/CoroutineExtension.h"

#include <utility>

namespace Platform {

CoroutineExtension* CoroutineExtension::s_instance = nullptr;

void CoroutineExtension::Awake() {
    s_instance = this;
    currentHandle_ = 0;
    nodes_.clear();
}

void CoroutineExtension::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

std::uint64_t CoroutineExtension::AddFun(Routine fun) {
    const std::uint64_t handle = currentHandle_++;
    nodes_.push_back({handle, std::move(fun)});
    return handle;
}

void CoroutineExtension::RemoveFun(std::uint64_t handle) {
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].hashKey == handle) {
            if (i + 1 != nodes_.size()) nodes_[i] = std::move(nodes_.back());
            nodes_.pop_back();
            return;
        }
    }
}

void CoroutineExtension::LateUpdate() {
    size_t i = 0;
    while (i < nodes_.size()) {
        // Step a moved-out routine: a step may add or remove routines (and so move the vector).
        Routine fun = std::move(nodes_[i].fun);
        const std::uint64_t key = nodes_[i].hashKey;
        const bool more = fun.Step();
        // Find the node again: the step may have removed or shuffled it.
        size_t at = i;
        if (at >= nodes_.size() || nodes_[at].hashKey != key) {
            at = nodes_.size();
            for (size_t j = 0; j < nodes_.size(); ++j)
                if (nodes_[j].hashKey == key) at = j;
        }
        if (at == nodes_.size()) {
            continue;  // removed during its own step
        }
        if (more) {
            nodes_[at].fun = std::move(fun);
            ++i;
        } else {
            if (at + 1 != nodes_.size()) nodes_[at] = std::move(nodes_.back());
            nodes_.pop_back();
            // the moved node (now at `at`) is stepped next
        }
    }
}

}  // namespace Platform
