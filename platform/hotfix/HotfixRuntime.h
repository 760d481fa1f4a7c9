#pragma once
// The hot-fix runtime: takes a patch delivered with the content bundles and applies it, but only
// when it carries a valid detached signature made with the project's signing key (Ed25519; the
// public key is the setting "hotfix.publicKey", base64 of its 32 raw bytes). Anything else is
// refused with a log line and changes nothing.
//
// A patch is data, never code: a JSON object {"version": text, "values": {name: text, ...}} whose
// values replace built-in values that the client reads by name (tuning numbers, texts, switches).
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Platform {

class HotfixRuntime {
  public:
    // True when the patch was verified and applied. `signature` is base64 text of the 64-byte
    // signature over the exact patch bytes.
    [[nodiscard]] static bool LoadPatch(std::span<const std::uint8_t> patch,
                                        std::string_view signature, bool replace = true);
    [[nodiscard]] static std::optional<std::string> Value(std::string_view name);
    [[nodiscard]] static std::string appliedVersion();
    static void ResetForTests();

    // Signature check alone (also for tools): base64 key and signature.
    [[nodiscard]] static bool Verify(std::span<const std::uint8_t> data, std::string_view signature,
                                     std::string_view publicKey);
};

// Base64 (standard alphabet, padding optional); nullopt for text that is not base64.
[[nodiscard]] std::optional<std::string> DecodeBase64(std::string_view text);
[[nodiscard]] std::string EncodeBase64(std::span<const std::uint8_t> bytes);

}  // namespace Platform
