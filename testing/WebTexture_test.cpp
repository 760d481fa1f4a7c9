// Web images into textures against the loopback content server: a time-out and a size cap.
#include "platform/web/WebTexture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <fstream>

#include "platform/log/Log.h"
#include "testing/ContentServer.h"
#include "testing/TempFolder.h"

namespace Platform::Web {
namespace {

using namespace std::chrono_literals;
using Fault = Testing::ContentServer::Fault;

TEST(WebTextureTest, LoadsAPngAndRefusesWhatIsTooBigSlowOrNoImage) {
    TempFolder tmp("web");
    // libpng's simplified interface needs the struct zeroed and its version set before the first
    // call.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 2;
    image.format = PNG_FORMAT_RGBA;
    // All 24 bytes, alpha included, are 200. This format is 8-bit and not premultiplied, so the
    // bytes come back unchanged from the PNG and can be compared exactly.
    const std::vector<uint8_t> pixels(3 * 2 * 4, 200);
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed. The second call fills the string and
    // sets size to the bytes written, to which the string is then cut.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string png(size, '\0');
    png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr);
    png.resize(size);
    std::ofstream(tmp / "avatar.png", std::ios::binary) << png;
    std::ofstream(tmp / "slow.png", std::ios::binary) << png;
    std::ofstream(tmp / "page.html", std::ios::binary) << "<html></html>";
    Testing::ContentServer server(tmp.path());
    server.SetFault("slow.png", Fault::Stall);

    WebTextureLoader loader;
    // 40 bytes is less than any PNG takes: signature 8, IHDR chunk 25 and IEND chunk 12 already
    // make 45.
    const WebTextureLoader::Options small{.timeout = 5000ms, .stallTimeout = 500ms, .maxBytes = 40};
    auto ok = loader.Load(server.baseUrl() + "avatar.png");
    auto big = loader.Load(server.baseUrl() + "avatar.png", small);
    auto slow = loader.Load(server.baseUrl() + "slow.png", {.stallTimeout = 500ms});
    auto page = loader.Load(server.baseUrl() + "page.html");
    // Pump has not run yet, so even the good image must still be pending.
    EXPECT_FALSE(ok->isDone());
    LogCapture capture;
    // The deadline ends the loop if a transfer hangs, and the checks below then fail.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (loader.transfersInFlight() > 0 && std::chrono::steady_clock::now() < end) {
        (void)loader.WaitForTransfer(100ms);
        loader.Pump();
    }
    // ASSERT rather than EXPECT, since the next lines dereference the texture.
    ASSERT_TRUE(ok->succeeded()) << ok->error();
    EXPECT_EQ(ok->texture()->width(), 3);
    EXPECT_EQ(ok->texture()->height(), 2);
    EXPECT_EQ(ok->texture()->rgba(), pixels);
    EXPECT_NE(big->error().find("more than 40 bytes"), std::string::npos) << big->error();
    EXPECT_NE(slow->error().find("stalled"), std::string::npos) << slow->error();
    EXPECT_NE(page->error().find("not a valid PNG image"), std::string::npos) << page->error();
    EXPECT_TRUE(capture.Contains("cannot load web image " + server.baseUrl() + "page.html"));
    EXPECT_TRUE(capture.Contains("cannot load web image " + server.baseUrl() + "slow.png"));
}

}  // namespace
}  // namespace Platform::Web
