#pragma once
// Sprites loaded by address for the kit's images. The content system's sprite loading plugs in
// here (the spine installs it); without a loader every load fails on the next frame with a log
// line. A load completes on a later frame, never inside the call that made it.
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Sprite.h"
#include "platform/routine/AsyncOperation.h"

namespace Framework::UI {

class SpriteLoad : public Platform::AsyncOperation {
  public:
    explicit SpriteLoad(std::string address) : address_(std::move(address)) {}
    const std::string& address() const { return address_; }
    const std::shared_ptr<Platform::Sprite>& sprite() const { return sprite_; }
    bool succeeded() const { return isDone() && sprite_ != nullptr; }
    bool released() const { return released_; }

    // -- producer side --
    void Succeed(std::shared_ptr<Platform::Sprite> sprite);
    void Fail();
    void MarkReleased() {
        released_ = true;
        sprite_.reset();
    }

  private:
    std::string address_;
    std::shared_ptr<Platform::Sprite> sprite_;
    bool released_ = false;
};
using SpriteLoadPtr = std::shared_ptr<SpriteLoad>;

class ISpriteLoader {
  public:
    virtual ~ISpriteLoader() = default;
    virtual SpriteLoadPtr LoadSpriteAsync(std::string_view address) = 0;
    virtual void Release(const SpriteLoadPtr& load) = 0;
};

class SpriteLoader {
  public:
    static void Set(std::shared_ptr<ISpriteLoader> loader);
    static SpriteLoadPtr LoadSpriteAsync(std::string_view address);
    static void Release(const SpriteLoadPtr& load);
};

}  // namespace Framework::UI
