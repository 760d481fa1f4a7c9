#pragma once
// A loopback HTTP content server for tests (cpp-httplib): serves the files of a folder, as the
// bundle build step writes them, under "http://127.0.0.1:<port>/<content path>/" (the content
// path is "Assets" unless given), and single files set by hand at any other path (a notice, say).
// Per file it can stall
// (send the head and a few bytes, then nothing until the server stops), cut the transfer short
// (announce the whole length, send half, close), serve a corrupted copy (one byte changed, same
// length) or answer 404, for a number of requests or for good. It counts the requests per file.
// It runs on threads of its own; every method is thread-safe.
//
//   Testing::ContentServer server(buildFolder);
//   server.SetFault("ui-1a2b.bundle", Testing::ContentServer::Fault::Corrupt, 1);
//   options.serverUrl = server.baseUrl();
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Testing {

class ContentServer {
  public:
    enum class Fault { None, Stall, CutShort, Corrupt, NotFound };

    explicit ContentServer(std::filesystem::path root, std::string contentPath = "Assets");
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    int port() const { return port_; }
    // The folder's address, <origin><content path>/.
    std::string baseUrl() const;
    // "http://127.0.0.1:<port>/".
    std::string origin() const;
    // Serves `body` at <origin><path> from the next request on (counted under `path`).
    void SetFile(const std::string& path, std::string body);
    // Publishes another folder from the next request on.
    void SetRoot(std::filesystem::path root);

    // `times` < 0: every request of `file` from now on; otherwise the next `times` requests.
    void SetFault(const std::string& file, Fault fault, int times = -1);
    void ClearFaults();

    // Requests of a file so far (served or not).
    int requestCount(const std::string& file) const;
    // Every requested file in order.
    std::vector<std::string> requests() const;

    struct Impl;

  private:
    std::shared_ptr<Impl> impl_;
    int port_ = 0;
    std::string contentPath_;
};

}  // namespace Testing
