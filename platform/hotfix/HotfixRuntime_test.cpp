// The hot-fix runtime applies a patch only with a valid signature of the configured key.
#include "platform/hotfix/HotfixRuntime.h"

#include <gtest/gtest.h>

#include "platform/app/Settings.h"
#include "platform/hotfix/fixtures/PatchSigner.h"
#include "platform/log/Log.h"

namespace Platform {
namespace {

using Signer = Testing::PatchSigner;

// A view that owns nothing: the string must live until the call that uses the bytes has ended.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(HotfixRuntime, AppliesOnlyAPatchSignedWithTheConfiguredKey) {
    // Two signers with keys of their own; only the first one's public key is configured, so the
    // stranger's signature is well formed but does not fit.
    Signer signer, stranger;
    Settings::Set("hotfix.publicKey", signer.PublicKey());
    HotfixRuntime::ResetForTests();
    LogCapture log;
    const std::string patch = R"({"version":"1.0.3","values":{"LoginButtonText":"Play"}})";
    const std::string tampered = R"({"version":"1.0.3","values":{"LoginButtonText":"Pwn"}})";
    // Each row breaks one condition. The tampered row carries a genuine signature made for the
    // other text, and the last row is signed properly, so only the document check can refuse it.
    struct Case {
        const char* what;
        std::string bytes, signature;
        const char* log;
    } refused[] = {
        {"unsigned", patch, "", "hot-fix patch refused: it is not signed"},
        {"other key", patch, stranger.Sign(patch),
         "hot-fix patch refused: its signature does not match"},
        {"tampered", tampered, signer.Sign(patch),
         "hot-fix patch refused: its signature does not match"},
        {"garbage signature", patch, "!!", "hot-fix patch refused: its signature does not match"},
        {"signed non-patch", "[1,2]", signer.Sign("[1,2]"),
         "hot-fix patch refused: it is not a patch document"},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(HotfixRuntime::LoadPatch(Bytes(c.bytes), c.signature)) << c.what;
        EXPECT_TRUE(log.Has(LogLevel::Error, c.log)) << c.what;
    }
    // Checked after all the refusals and before the first accepted patch, to show that none of
    // them left a value behind.
    EXPECT_FALSE(HotfixRuntime::Value("LoginButtonText"));
    EXPECT_TRUE(HotfixRuntime::LoadPatch(Bytes(patch), signer.Sign(patch)));
    EXPECT_EQ(HotfixRuntime::Value("LoginButtonText"), "Play");
    EXPECT_EQ(HotfixRuntime::appliedVersion(), "1.0.3");

    // The patch and signature are the pair accepted above; only the key is gone, and that alone
    // must lead to refusal.
    Settings::Set("hotfix.publicKey", "");
    EXPECT_FALSE(HotfixRuntime::LoadPatch(Bytes(patch), signer.Sign(patch)));
    EXPECT_TRUE(log.Has(LogLevel::Error, "hot-fix patch refused: no signing key is configured"));
    Settings::Clear();
    HotfixRuntime::ResetForTests();
}

TEST(HotfixRuntime, Base64RoundTripsAndRefusesForeignCharacters) {
    // Lengths 0 to 6 cover the empty input and every possible tail of zero, one or two bytes after
    // the full groups of three.
    for (std::string s : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
        auto back = DecodeBase64(EncodeBase64(Bytes(s)));
        ASSERT_TRUE(back) << s;
        EXPECT_EQ(*back, s);
    }
    EXPECT_EQ(EncodeBase64(Bytes("foobar")), "Zm9vYmFy");
    EXPECT_FALSE(DecodeBase64("Zm9v*mFy"));
    // A single character carries six bits, too few for a byte.
    EXPECT_FALSE(DecodeBase64("Z"));
}

}  // namespace
}  // namespace Platform
