#pragma once
// The list type that view models hand to list views. An ordinary list of T plus a change handler
// that the list-view binding installs; nothing that changes the list notifies by itself: the view
// model calls Refresh() once it has finished changing the list, so the view redraws once. The
// refresh mode and the start and end indices tell the view how to redraw.
//
// The binding works with a bound list only through IObservableEvent and IUntypedList, so it needs
// no element type.
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

#include "shell/framework/Value.h"

namespace Framework::Core {

enum class ObservableRefreshType : std::int32_t {
    RefreshToBegin = 0,
    Refresh = 1,
    RefreshToEnd = 2,
    RefreshStartIndex = 3,
};

class IObservableEvent {
  public:
    virtual ~IObservableEvent() = default;
    virtual int StartIndex() const = 0;
    virtual void SetStartIndex(int value) = 0;
    virtual int EndIndex() const = 0;
    virtual void SetEndIndex(int value) = 0;
    virtual ObservableRefreshType RefreshType() const = 0;
    virtual void SetRefreshType(ObservableRefreshType value) = 0;
    virtual const std::function<void()>& ChangedHandler() const = 0;
    virtual void SetChangedHandler(std::function<void()> handler) = 0;
    virtual void Refresh() = 0;
};

// Untyped access to a list: values are Values that must hold an element (InvalidCastError
// otherwise, leaving the list unchanged); indices outside the list raise std::out_of_range.
// The members carry their own names so that they never compete with the typed ones.
class IUntypedList {
  public:
    virtual ~IUntypedList() = default;
    virtual int Count() const = 0;
    virtual Value GetValue(int index) const = 0;
    virtual void SetValue(int index, const Value& value) = 0;
    // The new element's index.
    virtual int AddValue(const Value& value) = 0;
    virtual bool ContainsValue(const Value& value) const = 0;
    virtual int IndexOfValue(const Value& value) const = 0;
    virtual void InsertValue(int index, const Value& value) = 0;
    virtual void RemoveValue(const Value& value) = 0;
    virtual void RemoveAt(int index) = 0;
    virtual void Clear() = 0;
    // Writes the elements into `array` from `index` on (growing it as needed).
    virtual void CopyToValues(std::vector<Value>& array, int index) const = 0;
    // For a list of shared pointers: the element at `index` as an untyped shared pointer and the
    // pointee's static type, so that list bindings reach item objects whatever the element type.
    // Other lists give null and void.
    virtual std::shared_ptr<void> SharedElement(int index) const { return nullptr; }
    virtual std::type_index SharedElementType() const { return typeid(void); }
    bool IsReadOnly() const { return false; }
    bool IsFixedSize() const { return true; }
    bool IsSynchronized() const { return false; }
    const void* SyncRoot() const { return this; }
};

// A list as the list bindings see it, whatever its element type.
struct BindableList {
    IObservableEvent* events = nullptr;
    IUntypedList* list = nullptr;
    explicit operator bool() const { return list != nullptr; }
};
// The observable list a value holds: a std::shared_ptr<ObservableList<T>> or an
// ObservableList<T>*; empty for anything else. Every ObservableList<T> the program constructs
// makes its two value forms known here.
[[nodiscard]] BindableList BindableListOf(const Value& value);

namespace detail {
using BindableListReader = BindableList (*)(const Value&);
bool RegisterBindableList(std::type_index held, BindableListReader reader);
template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Pointee = T;
};
}  // namespace detail

template <typename T>
class ObservableList final : public IObservableEvent, public IUntypedList {
  public:
    ObservableList() { (void)kKnown; }
    explicit ObservableList(int capacity) {
        (void)kKnown;
        inner_.reserve(capacity > 0 ? static_cast<size_t>(capacity) : 0);
    }
    template <typename Range>
    requires requires(const Range& r) {
        std::begin(r);
        std::end(r);
    } &&(!std::integral<Range>)explicit ObservableList(const Range& items)
        : inner_(std::begin(items), std::end(items)) {
    }
    ObservableList(std::initializer_list<T> items) : inner_(items) {}

    // --- the list (never notifies) ---
    T& operator[](int index) { return inner_.at(Index(index)); }
    const T& operator[](int index) const { return inner_.at(Index(index)); }
    int Count() const override { return static_cast<int>(inner_.size()); }
    void Add(T item) { inner_.push_back(std::move(item)); }
    template <typename Range>
    void AddRange(const Range& items) {
        inner_.insert(inner_.end(), std::begin(items), std::end(items));
    }
    void Insert(int index, T item) {
        if (index < 0 || index > Count()) throw std::out_of_range("index");
        inner_.insert(inner_.begin() + index, std::move(item));
    }
    bool Remove(const T& item) {
        auto it = std::find(inner_.begin(), inner_.end(), item);
        if (it == inner_.end()) return false;
        inner_.erase(it);
        return true;
    }
    void RemoveAt(int index) override {
        inner_.erase(inner_.begin() + static_cast<std::ptrdiff_t>(CheckedIndex(index)));
    }
    template <typename P>
    int RemoveAll(P predicate) {
        return static_cast<int>(std::erase_if(inner_, predicate));
    }
    void Clear() override { inner_.clear(); }
    bool Contains(const T& item) const {
        return std::find(inner_.begin(), inner_.end(), item) != inner_.end();
    }
    int IndexOf(const T& item) const {
        auto it = std::find(inner_.begin(), inner_.end(), item);
        return it == inner_.end() ? -1 : static_cast<int>(it - inner_.begin());
    }
    void CopyTo(std::vector<T>& array, int index) const {
        if (index < 0) throw std::out_of_range("index");
        if (array.size() < static_cast<size_t>(index) + inner_.size())
            array.resize(static_cast<size_t>(index) + inner_.size());
        std::copy(inner_.begin(), inner_.end(), array.begin() + index);
    }
    template <typename P>
    const T* Find(P predicate) const {
        auto it = std::find_if(inner_.begin(), inner_.end(), predicate);
        return it == inner_.end() ? nullptr : &*it;
    }
    template <typename P>
    std::vector<T> FindAll(P predicate) const {
        std::vector<T> out;
        std::copy_if(inner_.begin(), inner_.end(), std::back_inserter(out), predicate);
        return out;
    }
    template <typename P>
    int FindIndex(P predicate) const {
        auto it = std::find_if(inner_.begin(), inner_.end(), predicate);
        return it == inner_.end() ? -1 : static_cast<int>(it - inner_.begin());
    }
    // Sorts with a comparison returning a negative, zero or positive number.
    template <typename Cmp>
    void Sort(Cmp comparison) {
        std::stable_sort(inner_.begin(), inner_.end(),
                         [&](const T& a, const T& b) { return comparison(a, b) < 0; });
    }
    auto begin() { return inner_.begin(); }
    auto end() { return inner_.end(); }
    auto begin() const { return inner_.begin(); }
    auto end() const { return inner_.end(); }
    // A copy of the elements.
    std::vector<T> ToList() const { return inner_; }

    // --- notification ---
    int StartIndex() const override { return startIndex_; }
    void SetStartIndex(int value) override { startIndex_ = value; }
    int EndIndex() const override { return endIndex_; }
    void SetEndIndex(int value) override { endIndex_ = value; }
    ObservableRefreshType RefreshType() const override { return refreshType_; }
    void SetRefreshType(ObservableRefreshType value) override { refreshType_ = value; }
    const std::function<void()>& ChangedHandler() const override { return changedHandler_; }
    void SetChangedHandler(std::function<void()> handler) override {
        changedHandler_ = std::move(handler);
    }
    void Refresh() override {
        if (changedHandler_) changedHandler_();
    }

    // --- untyped ---
    Value GetValue(int index) const override { return Value(inner_.at(CheckedIndex(index))); }
    void SetValue(int index, const Value& value) override {
        T v = ValueAs<T>(value);
        inner_.at(CheckedIndex(index)) = std::move(v);
    }
    int AddValue(const Value& value) override {
        inner_.push_back(ValueAs<T>(value));
        return Count() - 1;
    }
    bool ContainsValue(const Value& value) const override {
        if constexpr (std::equality_comparable<T>) {
            return Contains(ValueAs<T>(value));
        } else {
            throw InvalidOperationError("the elements of this list cannot be compared");
        }
    }
    int IndexOfValue(const Value& value) const override {
        if constexpr (std::equality_comparable<T>) {
            return IndexOf(ValueAs<T>(value));
        } else {
            throw InvalidOperationError("the elements of this list cannot be compared");
        }
    }
    void InsertValue(int index, const Value& value) override { Insert(index, ValueAs<T>(value)); }
    void RemoveValue(const Value& value) override {
        if constexpr (std::equality_comparable<T>) {
            Remove(ValueAs<T>(value));
        } else {
            throw InvalidOperationError("the elements of this list cannot be compared");
        }
    }
    void CopyToValues(std::vector<Value>& array, int index) const override {
        if (index < 0) throw std::out_of_range("index");
        if (array.size() < static_cast<size_t>(index) + inner_.size())
            array.resize(static_cast<size_t>(index) + inner_.size());
        for (size_t i = 0; i < inner_.size(); ++i)
            array[static_cast<size_t>(index) + i] = Value(inner_[i]);
    }

    std::shared_ptr<void> SharedElement(int index) const override {
        if constexpr (detail::IsSharedPtr<T>::value) {
            return std::static_pointer_cast<void>(inner_.at(CheckedIndex(index)));
        } else {
            return nullptr;
        }
    }
    std::type_index SharedElementType() const override {
        if constexpr (detail::IsSharedPtr<T>::value) {
            return typeid(typename detail::IsSharedPtr<T>::Pointee);
        } else {
            return typeid(void);
        }
    }

  private:
    static BindableList FromShared(const Value& v) {
        auto* p = std::any_cast<std::shared_ptr<ObservableList>>(&v);
        if (!p || !*p) return {};
        return {p->get(), p->get()};
    }
    static BindableList FromRaw(const Value& v) {
        auto* p = std::any_cast<ObservableList*>(&v);
        if (!p || !*p) return {};
        return {*p, *p};
    }
    static inline const bool kKnown =
        detail::RegisterBindableList(typeid(std::shared_ptr<ObservableList>), &FromShared) &&
        detail::RegisterBindableList(typeid(ObservableList*), &FromRaw);

    static size_t Index(int index) {
        return index < 0 ? static_cast<size_t>(-1) : static_cast<size_t>(index);
    }
    size_t CheckedIndex(int index) const {
        if (index < 0 || static_cast<size_t>(index) >= inner_.size())
            throw std::out_of_range("index");
        return static_cast<size_t>(index);
    }

    std::function<void()> changedHandler_;
    std::vector<T> inner_;
    int startIndex_ = 0;
    int endIndex_ = 0;
    ObservableRefreshType refreshType_ = ObservableRefreshType::RefreshToBegin;
};

}  // namespace Framework::Core
