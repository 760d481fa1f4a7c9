#pragma once
// Sprites named by the address of their picture under the content root ("Art/Battle/digit_0.png"),
// read once and shared: the battle's templates name their digit pictures, card frames and zone
// backgrounds this way. A picture that is missing or does not decode gives null, logged once.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Sprite.h"

namespace Platform {

class SpriteLibrary {
  public:
    // Pixels per unit of every sprite made here (pictures drawn at 100 pixels per world unit).
    static constexpr float kPixelsPerUnit = 100.0f;
    [[nodiscard]] static std::shared_ptr<Sprite> Get(std::string_view address);
    // Where addresses are read from; empty: the content system's default root.
    static void SetRoot(std::filesystem::path root);
    static void Clear();
};

}  // namespace Platform
