#pragma once
// A small pool of instances of one template component under one parent: no loading and no
// trimming of its own. Freed instances wait inactive under the parent with a reset local pose;
// an allocated one is moved to the scene's top and activated.
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace UI {

template <typename T>
class LogicPrefabPool {
  public:
    static constexpr int kDefaultPreheat = 32;

    LogicPrefabPool(T* templateComponent, Platform::Transform* parent)
        : template_(templateComponent), parent_(parent) {}

    // `count` new instances (32 when count <= 0), inactive under the parent (world pose kept).
    void Preheat(int count) {
        if (!template_) return;
        if (count <= 0) count = kDefaultPreheat;
        pool_.reserve(pool_.size() + static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            T* made = Platform::Instantiate(template_.get(), parent_.get(), true);
            if (!made) return;
            made->gameObject()->SetActive(false);
            pool_.emplace_back(made);
        }
    }

    // An instance at the scene's top, active; null without a template.
    T* Allocate() {
        T* com = nullptr;
        while (!com) {
            if (pool_.empty()) {
                Preheat(kDefaultPreheat);
                if (pool_.empty()) return nullptr;
            }
            com = pool_.back().get();  // skips instances destroyed elsewhere
            pool_.pop_back();
        }
        com->transform()->SetParent(nullptr, true);
        com->gameObject()->SetActive(true);
        return com;
    }

    void Free(T* com) {
        if (!com) return;
        com->gameObject()->SetActive(false);
        Platform::Transform* t = com->transform();
        t->SetParent(parent_.get(), true);
        t->SetLocalPosition(glm::vec3(0.0f));
        t->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        t->SetLocalScale(glm::vec3(1.0f));
        pool_.emplace_back(com);
    }

    // Destroys the first ceil(count x percent) pooled instances (percent clamped to 0..1).
    void FreePool(float percent) {
        percent = percent < 0.0f ? 0.0f : (percent > 1.0f ? 1.0f : percent);
        const size_t n = ShareOf(pool_.size(), percent);
        for (size_t i = 0; i < n; ++i)
            if (T* com = pool_[i].get()) Platform::Destroy(com->gameObject());
        pool_.erase(pool_.begin(), pool_.begin() + static_cast<std::ptrdiff_t>(n));
    }

    void Clear() {
        for (auto& ref : pool_)
            if (T* com = ref.get()) Platform::Destroy(com->gameObject());
        pool_.clear();
    }

    size_t count() const { return pool_.size(); }

  private:
    // ceil(count x percent) for the percent as written: 0.1f is 0.100000001, so the exact product
    // for a pool of 10 is just above 1 and its ceiling 2. A product within the float's precision
    // of a whole number counts as that number.
    static size_t ShareOf(size_t count, float percent) {
        const double product = static_cast<double>(count) * static_cast<double>(percent);
        const double whole = std::round(product);
        if (std::abs(product - whole) <= product * 0x1p-22) return static_cast<size_t>(whole);
        return static_cast<size_t>(std::ceil(product));
    }

    Platform::Ref<T> template_;
    Platform::Ref<Platform::Transform> parent_;
    std::vector<Platform::Ref<T>> pool_;
};

}  // namespace UI
