#pragma once
// The process-wide registry of the transport's open sockets, so that none outlives the process's
// code: when the application raises its unload notice, every socket still open is shut down in
// both directions (when connected), closed with a 30-second linger for unsent data and released.
// The linger runs off the main thread and off the I/O threads, so it never holds up quit.
//
// The unload hook is registered with the application when the first socket opens (on the main
// thread), stays for the life of the process and removes itself when it has run; the next socket
// opened after that registers it again.
#include <cstddef>
#include <functional>
#include <memory>

namespace Net {

class SocketRegistry {
  public:
    static constexpr int kUnloadLingerSeconds = 30;

    // One open socket.
    class Entry {
      public:
        virtual ~Entry() = default;
        // Starts the unload close (shut down, linger, release); `done` is called once it has
        // been started, on any thread.
        virtual void CloseForUnload(std::function<void()> done) = 0;
    };

    static void Add(std::shared_ptr<Entry> entry);
    static void Remove(const Entry* entry);
    [[nodiscard]] static size_t openCount();
};

}  // namespace Net
