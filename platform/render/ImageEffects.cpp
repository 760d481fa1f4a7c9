/*
 * Passes a camera's picture through the enabled effects on its object and records what was drawn.
 * RenderCameraByHand takes a pooled image of the viewport's size, hands it to RunImageEffects and
 * gives it back; the effects call Graphics::Blit, which logs each draw and also computes pixels
 * when both ends are textures and the source has a picture. The logs and the texture pool are
 * static and shared by all callers, so they last until cleared, and each texture taken must be
 * released.
 */
#include "platform/render/ImageEffects.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ImagePasses.h"

namespace Platform {

namespace {

struct Logs {
    std::vector<BlitRecord> blits;
    std::vector<CameraRenderRecord> renders;
};

Logs& logs() {
    static Logs instance;
    return instance;
}

// A pooled texture is in exactly one of the two lists; Get and Release move it between them.
struct Pool {
    std::vector<std::shared_ptr<RenderTexture>> free;
    std::vector<std::shared_ptr<RenderTexture>> used;
};

Pool& pool() {
    static Pool instance;
    return instance;
}

}  // namespace

namespace Graphics {

void Blit(const std::shared_ptr<RenderTexture>& source,
          const std::shared_ptr<RenderTexture>& destination, const Material* material, int pass) {
    // Recorded before any pixel work, so blits that draw nothing are logged too; a null end keeps
    // id 0 and size 0.
    BlitRecord record;
    if (source) {
        record.sourceId = source->id();
        record.sourceWidth = source->width();
        record.sourceHeight = source->height();
    }
    if (destination) {
        record.destinationId = destination->id();
        record.destinationWidth = destination->width();
        record.destinationHeight = destination->height();
    }
    if (material) {
        record.shaderName = material->shaderName();
        // Copies the values, so changing the material for the next pass leaves this record as it
        // was.
        record.values = material->properties();
        record.pass = pass;
    }
    // The running client blits every drawn frame while an effect is on: only the latest records
    // are kept.
    auto& blits = logs().blits;
    // Dropping half at once means the shift happens only once per 2048 blits instead of on each
    // one. It also invalidates references to records that a caller still holds.
    if (blits.size() >= kBlitLogLimit)
        blits.erase(blits.begin(), blits.begin() + static_cast<std::ptrdiff_t>(kBlitLogLimit / 2));
    blits.push_back(std::move(record));
    // Drawing to the screen ends here: only a destination texture can receive computed pixels.
    if (!source || !destination || !source->hasPixels()) return;
    std::vector<std::uint8_t>& out = destination->WritablePixels();
    const bool known = ImagePasses::RunShaderPass(
        material ? std::string_view(material->shaderName()) : std::string_view(), pass,
        material ? material->properties() : MaterialProperties{}, source->pixels(), source->width(),
        source->height(), out, destination->width(), destination->height());
    // Kept for the life of the process and untouched by ClearLogs, so a shader used every frame is
    // reported once and does not flood the log.
    static std::vector<std::string> reported;
    if (material && !known &&
        std::find(reported.begin(), reported.end(), material->shaderName()) == reported.end()) {
        reported.push_back(material->shaderName());
        Debug::LogWarning("image effect: shader \"" + material->shaderName() +
                          "\" has no picture pass; its blits copy the picture");
    }
}

const std::vector<BlitRecord>& blitLog() {
    return logs().blits;
}
const std::vector<CameraRenderRecord>& cameraRenderLog() {
    return logs().renders;
}

void ClearLogs() {
    logs().blits.clear();
    logs().renders.clear();
}

}  // namespace Graphics

std::shared_ptr<RenderTexture> TemporaryRenderTextures::Get(int width, int height, int depthBits,
                                                            FilterMode filter) {
    // Effects often ask for a fraction of the source's size, and integer division can reach 0:
    // half of a 1 pixel width.
    width = std::max(width, 1);
    height = std::max(height, 1);
    auto& p = pool();
    // The filter mode is not compared because it is set anew below on reused and new textures
    // alike.
    auto it = std::find_if(p.free.begin(), p.free.end(), [&](const auto& t) {
        return t->width() == width && t->height() == height && t->depth() == depthBits;
    });
    std::shared_ptr<RenderTexture> texture;
    if (it != p.free.end()) {
        // The pointer is copied first, as the erase invalidates the iterator.
        texture = *it;
        p.free.erase(it);
    } else {
        texture = RenderTexture::Create(width, height, depthBits);
        texture->SetName("TempBuffer");
    }
    texture->SetFilterMode(filter);
    p.used.push_back(texture);
    return texture;
}

void TemporaryRenderTextures::Release(const std::shared_ptr<RenderTexture>& texture) {
    auto& p = pool();
    auto it = std::find(p.used.begin(), p.used.end(), texture);
    // Covers null, a second release and textures created elsewhere; letting one through would put
    // it in the free list for two takers to share.
    if (!texture || it == p.used.end()) {
        Debug::LogWarning("render texture: release of a texture that is not a taken temporary one");
        return;
    }
    p.used.erase(it);
    p.free.push_back(texture);
}

int TemporaryRenderTextures::inUse() {
    return static_cast<int>(pool().used.size());
}

void TemporaryRenderTextures::ClearPool() {
    // Textures still taken join the free list again when released later.
    pool().free.clear();
}

void RunImageEffects(const Camera& camera, const std::shared_ptr<RenderTexture>& source,
                     const std::shared_ptr<RenderTexture>& destination) {
    // The list is gathered before anything runs, so an effect that switches another on or off does
    // not alter this chain. The camera must have an object, since it is used without a check.
    std::vector<ImageEffect*> effects;
    if (ImageEffect::supportsImageEffects) {
        for (auto* e : camera.gameObject()->GetComponents<ImageEffect>())
            if (e->isActiveAndEnabled()) effects.push_back(e);
    }
    if (effects.empty()) {
        Graphics::Blit(source, destination);
        return;
    }
    // Each effect but the last draws into a temporary texture of the source's size.
    std::shared_ptr<RenderTexture> current = source;
    for (size_t i = 0; i < effects.size(); ++i) {
        const bool last = i + 1 == effects.size();
        // With three effects the path is source, first temporary, second temporary, destination.
        std::shared_ptr<RenderTexture> out =
            last ? destination : TemporaryRenderTextures::Get(source->width(), source->height(), 0);
        effects[i]->OnRenderImage(current, out);
        // The input is released only after the effect has read it, so at most two of the chain's
        // temporaries are taken at once. The source belongs to the caller and is never released
        // here.
        if (current != source) TemporaryRenderTextures::Release(current);
        current = out;
    }
}

void RenderCameraByHand(Camera& camera) {
    const auto& target = camera.targetTexture();
    // Logged before the effects run; the target id is 0 for the screen.
    logs().renders.push_back({&camera, target ? target->id() : 0, camera.cullingMask()});
    const Rect r = camera.pixelRect();
    // Fractions of a pixel are cut off, and an empty viewport still gets a 1 x 1 image because Get
    // clamps the size.
    auto image =
        TemporaryRenderTextures::Get(static_cast<int>(r.width), static_cast<int>(r.height), 24);
    RunImageEffects(camera, image, target);
    TemporaryRenderTextures::Release(image);
}

}  // namespace Platform
