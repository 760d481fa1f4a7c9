#pragma once
// UnsafeListEx<T>: a typed face over one unmanaged growable list (UnsafeList). The wrapper is one
// address, so it is copied, stored in records and passed by value for free; every copy addresses
// the same list. The code that creates a list (or takes it from a pool) owns it and disposes it
// once; other copies are aliases and must not be used after that.
//
// Queries and element access on a detached wrapper throw NullReferenceException before touching
// memory; changing operations check attachment too. Index and range arguments are checked in debug
// builds (IndexOutOfRangeException).
#include <cstdint>
#include <span>
#include <type_traits>

#include "containers/Errors.h"
#include "containers/Memory.h"
#include "containers/UnsafeList.h"

namespace Qk {

enum class NativeArrayOptions { UninitializedMemory, ClearMemory };

template <typename T>
class UnsafeListEx {
    static_assert(std::is_trivially_copyable_v<T>,
                  "UnsafeListEx holds plain values copied bitwise");
    static constexpr int32_t kSize = int32_t(sizeof(T));
    static constexpr int32_t kAlign = int32_t(alignof(T));

  public:
    UnsafeListEx() = default;
    UnsafeListEx(int32_t capacity, Allocator allocator)
        : value_(UnsafeList::Create(kSize, kAlign, capacity, allocator)) {}
    UnsafeListEx(std::span<const T> arrays, Allocator allocator)
        : value_(UnsafeList::Create(kSize, kAlign, arrays.empty() ? 1 : int32_t(arrays.size()),
                                    allocator)) {
        for (const T& v : arrays) Add(v);
    }
    explicit UnsafeListEx(Allocator allocator) : UnsafeListEx(1, allocator) {}
    explicit UnsafeListEx(UnsafeList* pList) : value_(pList) {}

    bool IsCreated() const { return value_ != nullptr && value_->IsCreated(); }
    bool isEmpty() const { return List().Length == 0; }
    int32_t Length() const { return List().Length; }
    int32_t capacity() const { return List().Capacity; }
    Allocator allocator() const { return List().allocator; }

    T& operator[](int32_t index) const { return GetRef(index); }
    [[nodiscard]] T& GetRef(int32_t index) const {
        UnsafeList& list = List();
        CheckIndex(list, index);
        return static_cast<T*>(list.Ptr)[index];
    }
    T* GetUnsafePtr() const { return static_cast<T*>(List().Ptr); }
    UnsafeList* GetInnerValue() const { return value_; }

    // Destroys the list and detaches this wrapper; a second Dispose through it throws.
    void Dispose() {
        UnsafeList::Destroy(&List());
        value_ = nullptr;
    }

    void Resize(int32_t length,
                NativeArrayOptions options = NativeArrayOptions::UninitializedMemory) {
        List().Resize(kSize, kAlign, length, options == NativeArrayOptions::ClearMemory);
    }
    void RemoveAt(int32_t index) {
        UnsafeList& list = List();
        CheckIndex(list, index);
        list.RemoveRange(kSize, index, 1);
    }
    void RemoveAtSwapBack(int32_t index) {
        UnsafeList& list = List();
        CheckIndex(list, index);
        list.RemoveRangeSwapBack(kSize, index, 1);
    }
    void Add(const T& value) {
        UnsafeList& list = List();
        if (list.Length < list.Capacity) {
            static_cast<T*>(list.Ptr)[list.Length++] = value;
            return;
        }
        T copy = value;  // `value` may live in the block that is about to move
        list.AddRange(kSize, kAlign, &copy, 1);
    }
    void AddNoResize(const T& value) {
        UnsafeList& list = List();
        if constexpr (QK_DEBUG_CHECKS) {
            if (list.Length >= list.Capacity) throw IndexOutOfRangeException();
        }
        static_cast<T*>(list.Ptr)[list.Length++] = value;
    }
    void AddRange(const UnsafeListEx<T>& values) {
        const UnsafeList& source = values.List();
        List().AddRange(kSize, kAlign, source.Ptr, source.Length);
    }
    void AddRange(std::span<const T> values) {
        List().AddRange(kSize, kAlign, values.data(), int32_t(values.size()));
    }
    void Clear() { List().Clear(); }
    // Removes [startIndex, endIndex); nothing when endIndex <= startIndex.
    void RemoveRange(int32_t startIndex, int32_t endIndex) {
        UnsafeList& list = List();
        if (endIndex <= startIndex) return;
        if constexpr (QK_DEBUG_CHECKS) {
            if (startIndex < 0 || endIndex > list.Length) throw IndexOutOfRangeException();
        }
        list.RemoveRange(kSize, startIndex, endIndex - startIndex);
    }
    // A view of the elements in use; it does not own them and writes go to the list.
    std::span<T> AsArray() const {
        UnsafeList& list = List();
        return std::span<T>(static_cast<T*>(list.Ptr), size_t(list.Length));
    }

    T* begin() const { return GetUnsafePtr(); }
    T* end() const { return GetUnsafePtr() + Length(); }

  private:
    UnsafeList& List() const {
        if (value_ == nullptr) throw NullReferenceException();
        return *value_;
    }
    static void CheckIndex(const UnsafeList& list, int32_t index) {
        if constexpr (QK_DEBUG_CHECKS) {
            if (index < 0 || index >= list.Length) throw IndexOutOfRangeException();
        }
    }

    UnsafeList* value_ = nullptr;
};

}  // namespace Qk
