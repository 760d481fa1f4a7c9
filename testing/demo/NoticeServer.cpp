#include "testing/demo/NoticeServer.h"

#include <httplib.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "platform/content/Catalogue.h"
#include "platform/content/Sha256.h"

namespace Testing::Demo {

struct NoticeServer::Impl {
    httplib::Server http;
    std::thread thread;
};

std::string NoticeServer::NoticeJson(const Notice& notice) {
    return nlohmann::json{{"title", notice.title}, {"content", notice.content}}.dump();
}

std::string NoticeServer::CatalogueJson() {
    Platform::Content::Catalogue catalogue;
    catalogue.SetVersion(kCatalogueVersion);
    return catalogue.ToJson();
}

NoticeServer::NoticeServer(Notice notice, int port, RequestLog log,
                           std::filesystem::path contentFolder)
    : impl_(std::make_unique<Impl>()) {
    if (log)
        impl_->http.set_logger([log](const httplib::Request& req, const httplib::Response& res) {
            // The bytes sent show what was downloaded (a bundle's body, or a 404's nothing).
            log("demo notice server: " + req.method + " " + req.path + " " +
                std::to_string(res.status) + " (" + std::to_string(res.body.size()) + " bytes)");
        });
    impl_->http.Get(R"((/[^?]*)?/notice/gameout\.json)",
                    [body = NoticeJson(notice)](const httplib::Request&, httplib::Response& res) {
                        res.set_content(body, "application/json; charset=utf-8");
                    });
    if (contentFolder.empty()) {
        // The empty catalogue under either content path, with its published hash.
        const std::string catalogue = CatalogueJson();
        impl_->http.Get(R"((/[^?]*)?/(Assets|TestAssets)/catalogue\.json)",
                        [catalogue](const httplib::Request&, httplib::Response& res) {
                            res.set_content(catalogue, "application/json");
                        });
        impl_->http.Get(R"((/[^?]*)?/(Assets|TestAssets)/catalogue\.hash)",
                        [hash = Platform::Content::Sha256Hex(catalogue)](const httplib::Request&,
                                                                         httplib::Response& res) {
                            res.set_content(hash, "text/plain");
                        });
    } else {
        // The files of the folder by plain file name only: nothing outside it can be named.
        impl_->http.Get(R"((/[^?]*)?/(Assets|TestAssets)/([^/?]+))",
                        [folder = std::move(contentFolder)](const httplib::Request& req,
                                                            httplib::Response& res) {
                            const std::string file = req.matches[3];
                            std::ifstream in(folder / file, std::ios::binary);
                            if (!Platform::Content::IsPlainFileName(file) || !in) {
                                res.status = 404;
                                return;
                            }
                            res.set_content(std::string(std::istreambuf_iterator<char>(in), {}),
                                            "application/octet-stream");
                        });
    }
    if (port == 0) {
        port_ = impl_->http.bind_to_any_port("127.0.0.1");
    } else if (impl_->http.bind_to_port("127.0.0.1", port)) {
        port_ = port;
    }
    if (port_ <= 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    impl_->thread = std::thread([impl = impl_.get()] { impl->http.listen_after_bind(); });
    // stop() before the loop runs would be lost and leave the thread listening for ever.
    while (!impl_->http.is_running()) std::this_thread::yield();
}

NoticeServer::~NoticeServer() {
    impl_->http.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace Testing::Demo
