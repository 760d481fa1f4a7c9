/*
 * Checks signed patches and keeps the values of those it accepts, for lookup by name. A patch
 * passes from the configured key through the signature check to the JSON parser, and the shared
 * state is touched only once all of that has succeeded. That state is a single process-wide object
 * whose mutex is held for every read and write. The Base64 functions turn the textual key and
 * signature into the raw bytes that the check needs.
 */
#include "platform/hotfix/HotfixRuntime.h"

#include <openssl/evp.h>

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/app/Settings.h"
#include "platform/log/Log.h"

namespace Platform {

namespace {
struct Applied {
    std::mutex mutex;
    std::string version;
    // The transparent comparator lets Value search with a string_view without building a string
    // first.
    std::map<std::string, std::string, std::less<>> values;
};
Applied& TheApplied() {
    static Applied a;
    return a;
}

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

// Collects six bits per character and emits a byte whenever eight are there. For "Zg", Z is 25 and
// g is 32, so acc is 25 * 64 + 32 = 1632 with 12 bits; shifting right by 4 gives 102, the letter
// f. Line ends, spaces and padding are dropped at the end of the text only; anywhere else they
// make the result nullopt.
std::optional<std::string> DecodeBase64(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.remove_suffix(1);
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    std::string out;
    unsigned acc = 0;
    int bits = 0;
    for (char c : text) {
        int v = Sextet(c);
        if (v < 0) return std::nullopt;
        // Bits of bytes already emitted move up and fall off the top. That is harmless, as fewer
        // than eight pending bits are carried into each round.
        acc = (acc << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xFF));
        }
    }
    if (bits >= 6) return std::nullopt;  // a lone sextet is no byte
    return out;
}

std::string EncodeBase64(std::span<const std::uint8_t> bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap round for an empty or one-byte input.
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int k = 18; k >= 0; k -= 6) out.push_back(kAlphabet[(v >> k) & 63]);
    }
    // One or two bytes are left over: "f" becomes "Zg==" and "fo" becomes "Zm8=".
    if (i < bytes.size()) {
        unsigned v = bytes[i] << 16;
        if (i + 1 < bytes.size()) v |= bytes[i + 1] << 8;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

bool HotfixRuntime::Verify(std::span<const std::uint8_t> data, std::string_view signature,
                           std::string_view publicKey) {
    auto key = DecodeBase64(publicKey);
    auto sig = DecodeBase64(signature);
    // The lengths must be checked before the OpenSSL calls, since the key is passed as a bare
    // pointer with a fixed length of 32.
    if (!key || key->size() != 32 || !sig || sig->size() != 64) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(key->data()), 32),
        &EVP_PKEY_free);
    if (!pkey) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so no digest is named here and the data is verified in one
    // call.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return false;
    // Only 1 means a match; a mismatch gives 0 and other errors may give a negative value, so the
    // result must not be used as a plain truth value.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sig->data()),
                            sig->size(), data.data(), data.size()) == 1;
}

bool HotfixRuntime::LoadPatch(std::span<const std::uint8_t> patch, std::string_view signature,
                              bool replace) {
    const std::string key = Settings::Get("hotfix.publicKey");
    if (key.empty()) {
        Debug::LogError("hot-fix patch refused: no signing key is configured");
        return false;
    }
    if (signature.empty()) {
        Debug::LogError("hot-fix patch refused: it is not signed");
        return false;
    }
    // Comes before parsing, so bytes without a matching signature never reach the JSON parser.
    if (!Verify(patch, signature, key)) {
        Debug::LogError("hot-fix patch refused: its signature does not match");
        return false;
    }
    // The last argument turns exceptions off: broken JSON gives a discarded value, which fails the
    // is_object test below.
    auto json = nlohmann::json::parse(patch.begin(), patch.end(), nullptr, false);
    if (!json.is_object() || !json.contains("values") || !json["values"].is_object()) {
        Debug::LogError("hot-fix patch refused: it is not a patch document");
        return false;
    }
    auto& a = TheApplied();
    std::lock_guard lock(a.mutex);
    // Clearing and refilling happen under one lock, so no reader sees a half-filled map. Without
    // replace, names in the patch overwrite old ones and the rest stay.
    if (replace) a.values.clear();
    for (auto& [name, value] : json["values"].items())
        a.values[name] = value.is_string() ? value.get<std::string>() : value.dump();
    // The version is overwritten even when values are merged, and becomes empty if the patch has
    // no textual one.
    a.version = json.contains("version") && json["version"].is_string()
                    ? json["version"].get<std::string>()
                    : std::string();
    return true;
}

std::optional<std::string> HotfixRuntime::Value(std::string_view name) {
    auto& a = TheApplied();
    std::lock_guard lock(a.mutex);
    if (auto it = a.values.find(name); it != a.values.end()) return it->second;
    return std::nullopt;
}

std::string HotfixRuntime::appliedVersion() {
    // The returned copy is made before the lock is released.
    std::lock_guard lock(TheApplied().mutex);
    return TheApplied().version;
}

void HotfixRuntime::ResetForTests() {
    auto& a = TheApplied();
    std::lock_guard lock(a.mutex);
    a.version.clear();
    a.values.clear();
}

}  // namespace Platform
