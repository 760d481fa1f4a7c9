/*
 * Maps the run-time type held in a Value to the function that extracts a list from it, so bindings
 * need no element type.
 */
#include "shell/framework/ObservableList.h"

#include <mutex>
#include <unordered_map>

namespace Framework::Core {

namespace {
// Filled during static initialisation by every constructed list type, read on the main thread.
struct Readers {
    std::mutex mutex;
    std::unordered_map<std::type_index, detail::BindableListReader> byType;
};
// A function-local static is ready at first use, even when another translation unit registers
// during its own initialisation.
Readers& TheReaders() {
    static Readers readers;
    return readers;
}
}  // namespace

namespace detail {
bool RegisterBindableList(std::type_index held, BindableListReader reader) {
    auto& r = TheReaders();
    std::lock_guard lock(r.mutex);
    // A type registered twice keeps its first reader.
    r.byType.emplace(held, reader);
    return true;
}
}  // namespace detail

BindableList BindableListOf(const Value& value) {
    if (!value.has_value()) return {};
    auto& r = TheReaders();
    detail::BindableListReader reader = nullptr;
    {
        std::lock_guard lock(r.mutex);
        auto it = r.byType.find(std::type_index(value.type()));
        if (it != r.byType.end()) reader = it->second;
    }
    return reader ? reader(value) : BindableList{};
}

}  // namespace Framework::Core
