#include "testing/demo/NoticeServer.h"

#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "platform/content/Catalogue.h"
#include "platform/content/Sha256.h"

namespace Testing::Demo {

// The listening thread works on this object through a plain pointer, so it must not be destroyed
// before the thread is joined.
struct NoticeServer::Impl {
    httplib::Server http;
    std::thread thread;
};

// The library escapes quotes and line breaks in the texts; dump() throws if they are not valid
// UTF-8.
std::string NoticeServer::NoticeJson(const Notice& notice) {
    return nlohmann::json{{"title", notice.title}, {"content", notice.content}}.dump();
}

namespace {

// A notice picture: a banner of the notice's colour, lit from the top, with a band of stripes
// and a sun, so that a person sees a picture rather than a plate.
struct Banner {
    // Also the picture's file name in its address, so it may hold only the letters and underscores
    // that the picture route accepts.
    const char* name;
    int width, height;
    std::array<uint8_t, 3> colour;
};
// LobbyNotices appends _title and _content to a notice's picture name, so a notice needs both
// entries here.
constexpr Banner kBanners[] = {
    {"season_title", 480, 256, {214, 120, 40}}, {"season_content", 800, 352, {214, 120, 40}},
    {"update_title", 480, 256, {50, 120, 210}}, {"update_content", 800, 352, {50, 120, 210}},
    {"service_title", 480, 256, {90, 150, 80}}, {"service_content", 800, 352, {90, 150, 80}},
};

// Most significant byte first, as PNG stores its numbers: 480 becomes 00 00 01 E0.
void PutU32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
}

// The length counts the data alone, while the checksum covers the type and the data. The type must
// have four characters.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutU32(out, static_cast<uint32_t>(
                    crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

// Expects w * h * 4 bytes, row by row from the top, with both sizes above zero.
std::string EncodePng(int w, int h, const std::vector<uint8_t>& rgba) {
    std::string raw;
    // A row takes one filter byte and four bytes a pixel: 480 x 256 needs 256 * 1921 = 491776
    // bytes.
    raw.reserve(static_cast<size_t>(h) * (w * 4 + 1));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);  // no row filter
        raw.append(reinterpret_cast<const char*>(&rgba[static_cast<size_t>(y) * w * 4]), w * 4);
    }
    // The bound covers the worst case, so the packed data fits. compress2 takes size as the room
    // available and sets it to the length written, to which the buffer is then cut.
    uLongf size = compressBound(raw.size());
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
              reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 6);
    packed.resize(size);
    std::string ihdr;
    PutU32(ihdr, static_cast<uint32_t>(w));
    PutU32(ihdr, static_cast<uint32_t>(h));
    // A list of characters rather than a literal, which would end at the first zero byte; with the
    // two sizes it makes the 13 bytes the header needs.
    ihdr += std::string{8, 6, 0, 0, 0};  // 8-bit RGBA, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", ihdr);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}

// Later layers win: the shaded and striped colour first, the sun over it, the rim over both.
std::string DrawBanner(const Banner& b) {
    std::vector<uint8_t> px(static_cast<size_t>(b.width) * b.height * 4);
    // Placed in proportion to the banner: for 480 x 256 the centre is near (374, 82) and the
    // radius about 46.
    const float sunX = b.width * 0.78f, sunY = b.height * 0.32f, sunR = b.height * 0.18f;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            // Falls from 1.25 in the top row to about 0.45 in the bottom one.
            const float light = 1.25f - 0.8f * static_cast<float>(y) / b.height;
            // Diagonal stripes 24 pixels wide along x, in the lower part alone: from row 159 of
            // 256.
            const bool stripe = y > b.height * 0.62f && ((x + y) / 24) % 2 == 0;
            const bool sun = std::hypot(x - sunX, y - sunY) < sunR;
            const bool rim = x < 6 || y < 6 || x >= b.width - 6 || y >= b.height - 6;
            uint8_t* p = &px[(static_cast<size_t>(y) * b.width + x) * 4];
            for (int c = 0; c < 3; ++c) {
                float v = b.colour[c] * light * (stripe ? 0.7f : 1.0f);
                if (sun) v = 250.0f - c * 20.0f;
                if (rim) v = 240.0f - c * 15.0f;
                // The light can push a channel past a byte, as 214 * 1.25 = 267.5 does in the top
                // row, and converting such a value unclamped is undefined.
                p[c] = static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
            }
            p[3] = 255;
        }
    return EncodePng(b.width, b.height, px);
}

}  // namespace

// Built on the first call; the reference stays valid for the rest of the run.
const std::vector<std::string>& NoticeServer::NoticePictures() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Banner& b : kBanners) out.emplace_back(b.name);
        return out;
    }();
    return names;
}

// Draws and packs the picture anew on every call, which is why the route below keeps the results.
// An unknown name gives an empty string.
std::string NoticeServer::NoticePicturePng(const std::string& name) {
    for (const Banner& b : kBanners)
        if (name == b.name) return DrawBanner(b);
    return {};
}

msg::RspNoticeInfo LobbyNotices(int httpPort, int64_t now) {
    const std::string base = "http://127.0.0.1:" + std::to_string(httpPort) + "/notice/pic/";
    struct Row {
        const char *id, *label, *title, *content, *pic;
        // Seconds before and after `now`; an endIn of 0 is sent as end time 0 rather than as an
        // offset.
        int64_t startAgo, endIn;
        int sort;
    };
    const Row rows[] = {
        {"notice-season", "1", "新赛季开启",
         "新赛季已经开启！段位积分按赛季规则重置，冲击更高段位即可领取赛季奖励。", "season",
         5 * 3600, 0, 3},
        {"notice-update", "2", "版本更新说明",
         "本次更新优化了对战节奏与界面显示，修复了若干已知问题。感谢各位君主的支持。", "update",
         2 * 86400, 0, 2},
        {"notice-service", "3", "停服维护预告",
         "服务器将于本周四 06:00 至 08:00 停服维护，届时将无法登录游戏，请提前做好安排。",
         "service", 600, 3 * 86400, 1},
    };
    msg::RspNoticeInfo info;
    for (const Row& r : rows) {
        msg::Notice* n = info.add_update();
        n->set_id(r.id);
        n->set_label(r.label);
        n->set_title(r.title);
        n->set_content(r.content);
        n->set_titlepic(base + r.pic + "_title.png");
        n->set_contentpic(base + r.pic + "_content.png");
        n->set_starttime(now - r.startAgo);
        // With now = 1000000 the service notice starts at 999400 and ends at 1259200, while the
        // season notice starts at 982000 and has end time 0.
        n->set_endtime(r.endIn ? now + r.endIn : 0);
        n->set_sort(r.sort);
    }
    return info;
}

// Reads the clock at each call, so the start and end times are relative to the moment the push is
// built.
std::vector<ServerReply> LobbyNoticePushes(int httpPort) {
    msg::CSRspBody body;
    *body.mutable_noticeinfo() =
        LobbyNotices(httpPort, std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
    return {ServerReply::Of(msg::RSP_NOTICE_INFO, std::move(body))};
}

std::string NoticeServer::CatalogueJson() {
    Platform::Content::Catalogue catalogue;
    catalogue.SetVersion(kCatalogueVersion);
    return catalogue.ToJson();
}

// Throws if the port cannot be bound, which happens before the thread starts, so no running thread
// is left behind. Handlers are registered first, so the first request already finds them.
NoticeServer::NoticeServer(Notice notice, int port, RequestLog log,
                           std::filesystem::path contentFolder)
    : impl_(std::make_unique<Impl>()) {
    // The library calls this from its worker threads, so `log` must bear being called from several
    // at once.
    if (log)
        impl_->http.set_logger([log](const httplib::Request& req, const httplib::Response& res) {
            // The bytes sent show what was downloaded (a bundle's body, or a 404's nothing).
            log("demo notice server: " + req.method + " " + req.path + " " +
                std::to_string(res.status) + " (" + std::to_string(res.body.size()) + " bytes)");
        });
    // The optional first group accepts any leading path, so /notice/gameout.json and
    // /a/b/notice/gameout.json both match. The body is built once, here.
    impl_->http.Get(R"((/[^?]*)?/notice/gameout\.json)",
                    [body = NoticeJson(notice)](const httplib::Request&, httplib::Response& res) {
                        res.set_content(body, "application/json; charset=utf-8");
                    });
    // The notice pictures, drawn once; another name is 404.
    impl_->http.Get(R"((/[^?]*)?/notice/pic/([A-Za-z_]+)\.png)",
                    [](const httplib::Request& req, httplib::Response& res) {
                        // The first picture request draws the whole set; later ones just read the
                        // map, which needs no lock as it no longer changes.
                        static const std::map<std::string, std::string> pictures = [] {
                            std::map<std::string, std::string> out;
                            for (const std::string& name : NoticePictures())
                                out[name] = NoticePicturePng(name);
                            return out;
                        }();
                        // Group 1 is the leading path, group 2 the picture name.
                        const auto found = pictures.find(req.matches[2]);
                        if (found == pictures.end()) {
                            res.status = 404;
                            return;
                        }
                        res.set_content(found->second, "image/png");
                    });
    if (contentFolder.empty()) {
        // The empty catalogue under either content path, with its published hash.
        const std::string catalogue = CatalogueJson();
        impl_->http.Get(R"((/[^?]*)?/(Assets|TestAssets)/catalogue\.json)",
                        [catalogue](const httplib::Request&, httplib::Response& res) {
                            res.set_content(catalogue, "application/json");
                        });
        // Hashed from the same string that the catalogue route sends, so the two agree byte for
        // byte.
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
                            // A name that is not plain and a file that does not open get the same
                            // 404.
                            if (!Platform::Content::IsPlainFileName(file) || !in) {
                                res.status = 404;
                                return;
                            }
                            // Read from disk on each request, so a file replaced in the folder is
                            // served without a restart; the whole file is held in memory
                            // meanwhile.
                            res.set_content(std::string(std::istreambuf_iterator<char>(in), {}),
                                            "application/octet-stream");
                        });
    }
    // Port 0 lets the system choose a free port, and port_ then holds the number chosen.
    if (port == 0) {
        port_ = impl_->http.bind_to_any_port("127.0.0.1");
    } else if (impl_->http.bind_to_port("127.0.0.1", port)) {
        port_ = port;
    }
    if (port_ <= 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    // listen_after_bind() blocks until stop() is called, hence the thread of its own.
    impl_->thread = std::thread([impl = impl_.get()] { impl->http.listen_after_bind(); });
    // stop() before the loop runs would be lost and leave the thread listening for ever.
    while (!impl_->http.is_running()) std::this_thread::yield();
}

// stop() makes the loop return so that the join can finish; the join must come before the members
// go, as the thread still uses the server and destroying a joinable thread ends the program.
NoticeServer::~NoticeServer() {
    impl_->http.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace Testing::Demo
