/*
 * Keeps one installed sprite loader in a function-local static and forwards loads and releases to
 * it, and settles each load once, as succeeded or failed.
 */
#include "shell/ui/kit/SpriteLoader.h"

#include "platform/log/Log.h"

namespace Framework::UI {
namespace {
std::shared_ptr<ISpriteLoader>& Loader() {
    static std::shared_ptr<ISpriteLoader> loader;
    return loader;
}
}  // namespace

void SpriteLoad::Succeed(std::shared_ptr<Platform::Sprite> sprite) {
    // The first outcome wins: a late result can't replace the sprite. It is stored before Complete
    // so that code reacting to completion finds it.
    if (isDone()) return;
    sprite_ = std::move(sprite);
    Complete();
}

void SpriteLoad::Fail() {
    if (isDone()) return;
    sprite_.reset();
    Complete();
}

void SpriteLoader::Set(std::shared_ptr<ISpriteLoader> loader) {
    Loader() = std::move(loader);
}

SpriteLoadPtr SpriteLoader::LoadSpriteAsync(std::string_view address) {
    if (const auto& loader = Loader()) return loader->LoadSpriteAsync(address);
    Platform::Debug::LogError("No sprite loader for " + std::string(address));
    auto load = std::make_shared<SpriteLoad>(std::string(address));
    load->Fail();
    return load;
}

void SpriteLoader::Release(const SpriteLoadPtr& load) {
    // Once a load is marked released, further releases stop here and never reach the loader.
    if (!load || load->released()) return;
    if (const auto& loader = Loader())
        loader->Release(load);
    else
        load->MarkReleased();
}

}  // namespace Framework::UI
