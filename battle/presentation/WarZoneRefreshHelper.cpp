/*
 * Turns the position of a dragged object into at most one highlighted war zone.
 * ApplyCurrentContext arms the helper, and Update then casts, maps the hit to an index in the
 * scene's zonePreviewArray and passes it on. SetCurrentSelectedZonePreview alone changes
 * currentIndex_, so the index and the animations move together. ClearContext ends the pick through
 * that setter with -1.
 */
#include "battle/presentation/WarZoneRefreshHelper.h"

#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/views/WarZonePreview.h"
#include "containers/GLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/NamedLayers.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace Battle::Presentation {

WarZoneRefreshHelper::WarZoneRefreshHelper(BattleMainScene* mainScene)
    : mainScene_(mainScene),
      mainCamera_(Platform::Camera::main()),
      warZoneLayer_(Platform::NamedLayers::Layer("Battle_WarZone")) {}

void WarZoneRefreshHelper::ApplyCurrentContext(Platform::Transform* node, glm::vec3 size,
                                               std::uint32_t layerMask) {
    applyTransform_ = node;
    halfBoxSize_ = size * 0.5f;
    layerMask_ = layerMask;
}

void WarZoneRefreshHelper::ClearContext() {
    // GetCurrentIndex returns -1 from here on, so a caller that needs the chosen zone must read it
    // before clearing.
    SetCurrentSelectedZonePreview(-1);
    applyTransform_.reset();
}

int WarZoneRefreshHelper::GetZoneIndexFromHit(const Platform::Transform* hit) const {
    const Platform::Transform* parent = hit ? hit->parent() : nullptr;
    const Platform::Transform* grand = parent ? parent->parent() : nullptr;
    if (grand && mainScene_) {
        const auto* view = grand->gameObject()->GetComponent<WarZonePreview>();
        for (size_t i = 0; view && i < mainScene_->zonePreviewArray.size(); ++i)
            if (mainScene_->zonePreviewArray[i].get() == view) return int(i);
    }
    Qk::GLog::LogWarningFormat("zone picker: hit \"{0}\" lies on no war zone",
                               hit ? hit->gameObject()->name() : std::string("(none)"));
    return -1;
}

void WarZoneRefreshHelper::Update() {
    Platform::Transform* card = applyTransform_.get();
    if (!card) return;
    if (!mainCamera_) mainCamera_ = Platform::Camera::main();
    int index = -1;
    if (Platform::Camera* cam = mainCamera_.get()) {
        const glm::vec3 from = card->position();
        glm::vec3 dir = from - cam->transform()->position();
        // A card exactly at the camera gives no direction, and normalizing a zero vector would
        // yield NaN; the index then stays -1.
        if (glm::length(dir) > 0) {
            dir = glm::normalize(dir);
            Platform::RaycastHit hit;
            // Just one hit is examined: an object on another layer of the mask that is hit first
            // gives -1, even with a zone behind it.
            if (Platform::Physics::BoxCast(from, halfBoxSize_, dir, hit, 30000.0f, layerMask_) &&
                hit.collider->gameObject()->layer() == warZoneLayer_)
                index = GetZoneIndexFromHit(hit.transform());
        }
    }
    SetCurrentSelectedZonePreview(index);
}

void WarZoneRefreshHelper::SetCurrentSelectedZonePreview(int index) {
    // Update calls this with an unchanged index on most frames, and the return keeps the animation
    // from restarting. Going from 1 to 2 switches 1 off, then 2 on.
    if (index == currentIndex_) return;
    if (currentIndex_ != -1 && mainScene_) mainScene_->ApplyCurrentAnimation(currentIndex_, false);
    currentIndex_ = index;
    if (index != -1 && mainScene_) mainScene_->ApplyCurrentAnimation(index, true);
}

}  // namespace Battle::Presentation
