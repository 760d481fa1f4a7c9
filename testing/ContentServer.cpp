/*
 * Serves bodies over loopback HTTP and can spoil chosen transfers on purpose. The constructor
 * binds a port and starts a listening thread; each GET then goes through Serve, which looks the
 * body up with Find, logs the request and takes its planned fault with TakeFault, and answers
 * accordingly. Test threads and request handlers share the files, plans, log and root under one
 * mutex. The destructor releases stalled transfers before it stops the server and joins the
 * thread.
 */
#include "testing/ContentServer.h"

#include <httplib.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

namespace Testing {

struct ContentServer::Impl {
    httplib::Server server;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;  // guarded by mutex; releases stalled transfers
    std::filesystem::path root;
    std::string prefix;                        // "<content path>/"
    std::map<std::string, std::string> files;  // set by hand, by path
    struct Plan {
        Fault fault = Fault::None;
        int times = -1;
    };
    // Keyed by the name Find reports: with the prefix Assets/, a folder file requested as
    // Assets/a.bundle matches the plan for a.bundle, while hand-set files keep their whole path.
    std::map<std::string, Plan> faults;
    std::vector<std::string> log;

    // The fault for this request of `file` (counting it down).
    Fault TakeFault(const std::string& file) {
        std::lock_guard lock(mutex);
        log.push_back(file);
        auto it = faults.find(file);
        if (it == faults.end()) return Fault::None;
        const Fault fault = it->second.fault;
        // With times at 2, the first request leaves 1 and the second reaches 0 and drops the plan;
        // a negative count is left alone and lasts until replaced or cleared.
        if (it->second.times > 0 && --it->second.times == 0) faults.erase(it);
        return fault;
    }

    // The body at `path` (a hand-set file, or a file of the folder under the content path).
    std::optional<std::string> Find(const std::string& path, std::string& file) {
        // The path is built under the lock but the file is read after its release, so a slow read
        // doesn't hold up other requests.
        std::filesystem::path onDisk;
        {
            std::lock_guard lock(mutex);
            if (auto it = files.find(path); it != files.end()) {
                file = path;
                return it->second;
            }
            if (!path.starts_with(prefix)) {
                file = path;
                return std::nullopt;
            }
            file = path.substr(prefix.size());
            onDisk = root / file;
        }
        std::ifstream in(onDisk, std::ios::binary);
        if (file.find("..") != std::string::npos || !in) return std::nullopt;
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    void Serve(const httplib::Request& request, httplib::Response& response) {
        std::string file;
        std::optional<std::string> found = Find(request.matches[1], file);
        const Fault fault = TakeFault(file);
        if (fault == Fault::NotFound || !found) {
            response.status = 404;
            response.set_content("missing", "text/plain");
            return;
        }
        // Shared because the content provider below runs after Serve has returned and still needs
        // the bytes.
        auto body = std::make_shared<std::string>(std::move(*found));
        // XOR with a nonzero value always changes the byte; a 3-byte body changes at index 1.
        if (fault == Fault::Corrupt && !body->empty()) (*body)[body->size() / 2] ^= 0x5a;
        if (fault == Fault::None || fault == Fault::Corrupt) {
            response.set_content(*body, "application/octet-stream");
            return;
        }
        response.set_content_provider(
            body->size(), "application/octet-stream",
            [this, body, fault](size_t offset, size_t, httplib::DataSink& sink) {
                // For a 3003-byte body a stall sends 16 bytes and a cut sends 1501, though 3003
                // are announced.
                const size_t part =
                    fault == Fault::Stall ? std::min<size_t>(16, body->size()) : body->size() / 2;
                if (offset < part) {
                    sink.write(body->data() + offset, part - offset);
                    return true;
                }
                if (fault == Fault::Stall) {
                    std::unique_lock lock(mutex);
                    // The predicate covers a stop that came before the wait began; without it that
                    // notification would be missed and the handler would hang.
                    stopping.wait(lock, [&] { return stopped; });
                }
                return false;  // closes the connection before the announced length
            });
    }
};

ContentServer::ContentServer(std::filesystem::path root, std::string contentPath)
    : impl_(std::make_shared<Impl>()), contentPath_(std::move(contentPath)) {
    impl_->root = std::move(root);
    impl_->prefix = contentPath_ + "/";
    impl_->server.set_keep_alive_max_count(100);
    // The raw pointer avoids an ownership cycle, since Impl owns the server that holds this
    // handler. The captured path has no leading slash.
    impl_->server.Get(R"(/(.+))", [impl = impl_.get()](const httplib::Request& request,
                                                       httplib::Response& response) {
        impl->Serve(request, response);
    });
    // Bound before the thread starts, so the port is known once the constructor returns.
    port_ = impl_->server.bind_to_any_port("127.0.0.1");
    impl_->thread = std::thread([impl = impl_.get()] { impl->server.listen_after_bind(); });
}

ContentServer::~ContentServer() {
    {
        // The flag is set before stop and join: a handler still waiting in a stall would keep the
        // listening thread from finishing.
        std::lock_guard lock(impl_->mutex);
        impl_->stopped = true;
    }
    impl_->stopping.notify_all();
    impl_->server.stop();
    impl_->thread.join();
}

std::string ContentServer::origin() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

std::string ContentServer::baseUrl() const {
    return origin() + contentPath_ + "/";
}

void ContentServer::SetFile(const std::string& path, std::string body) {
    std::lock_guard lock(impl_->mutex);
    impl_->files[path] = std::move(body);
}

void ContentServer::SetRoot(std::filesystem::path root) {
    std::lock_guard lock(impl_->mutex);
    impl_->root = std::move(root);
}

void ContentServer::SetFault(const std::string& file, Fault fault, int times) {
    std::lock_guard lock(impl_->mutex);
    if (times == 0) return;
    impl_->faults[file] = Impl::Plan{fault, times};
}

void ContentServer::ClearFaults() {
    std::lock_guard lock(impl_->mutex);
    impl_->faults.clear();
}

int ContentServer::requestCount(const std::string& file) const {
    std::lock_guard lock(impl_->mutex);
    int n = 0;
    for (const auto& f : impl_->log) n += f == file;
    return n;
}

std::vector<std::string> ContentServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->log;
}

}  // namespace Testing
