#include "shell/net/SocketRegistry.h"

#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/app/Application.h"

namespace Net {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::shared_ptr<SocketRegistry::Entry>> entries;
    Platform::Application::ListenerId hook = 0;
};

// Never destroyed: sockets close on the I/O threads up to the very end of the process.
Registry& R() {
    static Registry* registry = new Registry;
    return *registry;
}

// The hook, on the main thread: takes every entry out, starts its close and waits until each has
// started (none waits for its linger).
void CloseAllForUnload() {
    std::vector<std::shared_ptr<SocketRegistry::Entry>> entries;
    {
        std::lock_guard lock(R().mutex);
        entries.swap(R().entries);
        if (R().hook != 0) Platform::Application::RemoveListener(R().hook);
        R().hook = 0;
    }
    std::mutex m;
    std::condition_variable cv;
    size_t started = 0;
    for (auto& entry : entries) {
        entry->CloseForUnload([&] {
            std::lock_guard lock(m);
            ++started;
            cv.notify_all();
        });
    }
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return started == entries.size(); });
}

}  // namespace

void SocketRegistry::Add(std::shared_ptr<Entry> entry) {
    std::lock_guard lock(R().mutex);
    R().entries.push_back(std::move(entry));
    if (R().hook == 0) R().hook = Platform::Application::AddUnloadingListener(CloseAllForUnload);
}

void SocketRegistry::Remove(const Entry* entry) {
    std::shared_ptr<Entry> removed;  // released after the lock
    std::lock_guard lock(R().mutex);
    auto& entries = R().entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->get() == entry) {
            removed = std::move(*it);
            entries.erase(it);
            break;
        }
    }
}

size_t SocketRegistry::openCount() {
    std::lock_guard lock(R().mutex);
    return R().entries.size();
}

}  // namespace Net
