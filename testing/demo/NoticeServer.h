#pragma once
// The demo's download server over loopback HTTP: serves the shutdown notice
// "notice/gameout.json" ({"title", "content"}) under any base path (the client joins it to its
// content-server address, "http://127.0.0.1:<port>/zemb/" for instance), and the content
// catalogue "catalogue.json" with its "catalogue.hash" under <base path>/Assets/ and
// <base path>/TestAssets/: by default a catalogue without bundles (the demo's content is the one
// shipped with the client), so the client's content update checks it and finds nothing to
// download; given a content folder (the output of the bundle build step), that folder's catalogue
// and bundles instead; and the pictures of the lobby's notices, "notice/pic/<name>.png" (PNG
// banners drawn here, one per name of `NoticePictures`). Everything else is 404.
//
// `LobbyNotices` is the lobby's notice push (RSP_NOTICE_INFO) naming those pictures by address.
// Runs on a thread of its own; stops in the destructor.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "protocol/Messages.h"
#include "testing/ScriptedGameServer.h"

namespace Testing::Demo {

struct Notice {
    std::string title = "Demo server";
    std::string content = "This is the local demo server. No maintenance is planned.";
};

class NoticeServer {
  public:
    using RequestLog = std::function<void(const std::string& line)>;
    // Listens on 127.0.0.1 at `port` (0: a free port); throws std::runtime_error when it cannot.
    // `log` receives one line per request served (on the server's threads).
    explicit NoticeServer(Notice notice, int port = 0, RequestLog log = {},
                          std::filesystem::path contentFolder = {});
    ~NoticeServer();
    NoticeServer(const NoticeServer&) = delete;
    NoticeServer& operator=(const NoticeServer&) = delete;

    int port() const { return port_; }
    // The notice's JSON as served.
    [[nodiscard]] static std::string NoticeJson(const Notice& notice);
    // The catalogue's JSON as served.
    static constexpr const char* kCatalogueVersion = "demo-1";
    [[nodiscard]] static std::string CatalogueJson();
    // The names of the notice pictures served, and one picture's PNG bytes (empty for another
    // name).
    [[nodiscard]] static const std::vector<std::string>& NoticePictures();
    [[nodiscard]] static std::string NoticePicturePng(const std::string& name);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

// The lobby's notices as sent at each lobby entry: three notices with tags 1-3 (activity, notice,
// maintenance), started `now` minus hours or days, one ending in three days, each with a title
// and a content picture at http://127.0.0.1:<httpPort>/notice/pic/<name>.png.
[[nodiscard]] msg::RspNoticeInfo LobbyNotices(int httpPort, int64_t now);
// The same as the push the demo server adds to the lobby's first answer, started from now.
[[nodiscard]] std::vector<ServerReply> LobbyNoticePushes(int httpPort);

}  // namespace Testing::Demo
