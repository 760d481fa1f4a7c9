#pragma once
// A first-in first-out queue over one vector. pop_front moves a head index; the vector is
// emptied (keeping its room) whenever the queue drains, and its popped front part is erased once
// that part is the larger half. A queue that keeps draining, as the battle's message and command
// queues do, allocates nothing once it has grown, where std::deque gives back and takes again its
// blocks as the contents move along.
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace Qk {

template <typename T>
class FlatQueue {
  public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    [[nodiscard]] bool empty() const { return head_ == items_.size(); }
    [[nodiscard]] size_t size() const { return items_.size() - head_; }
    // The room kept (what the queue holds without allocating).
    [[nodiscard]] size_t capacity() const { return items_.capacity(); }
    void clear() {
        items_.clear();
        head_ = 0;
    }

    void push_back(const T& value) { items_.push_back(value); }
    void push_back(T&& value) { items_.push_back(std::move(value)); }
    template <typename... Args>
    T& emplace_back(Args&&... args) {
        return items_.emplace_back(std::forward<Args>(args)...);
    }
    // The queue must not be empty.
    void pop_front() {
        items_[head_] = T();  // what it held goes now, not at the next drain
        ++head_;
        if (head_ == items_.size()) {
            clear();
        } else if (head_ >= kCompactFrom && head_ * 2 >= items_.size()) {
            items_.erase(items_.begin(), items_.begin() + std::ptrdiff_t(head_));
            head_ = 0;
        }
    }

    T& front() { return items_[head_]; }
    const T& front() const { return items_[head_]; }
    T& back() { return items_.back(); }
    const T& back() const { return items_.back(); }
    T& operator[](size_t i) { return items_[head_ + i]; }
    const T& operator[](size_t i) const { return items_[head_ + i]; }

    iterator begin() { return items_.begin() + std::ptrdiff_t(head_); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin() + std::ptrdiff_t(head_); }
    const_iterator end() const { return items_.end(); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

  private:
    // Below this many popped entries the front part is left for the next drain.
    static constexpr size_t kCompactFrom = 32;
    std::vector<T> items_;
    size_t head_ = 0;
};

}  // namespace Qk
