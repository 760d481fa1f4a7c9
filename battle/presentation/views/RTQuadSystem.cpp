/*
 * Draws registered objects one by one into pooled textures with a single hand-driven camera. Start
 * must have set up that camera and its distance before the late update can frame anything.
 * Registering moves an object to the hidden layer and takes a texture, plus a quad unless only the
 * texture is wanted; the late update then brings each object to the camera's layer just for its
 * own render. Removing an entry restores the layer and hands texture and quad back to the pools.
 */
#include "battle/presentation/views/RTQuadSystem.h"

#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/NamedLayers.h"
#include "platform/core/Transform.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Renderer.h"

namespace Battle::Presentation {

using Platform::SceneObjectExtension;

void RTQuadSystemBase::Awake() {
    __rtCamera = GetComponent<Platform::Camera>();
    // Kept off outside LateUpdate, which renders by hand once per entry.
    if (__rtCamera) __rtCamera->SetEnabled(false);
    __cullLayer = Platform::NamedLayers::kRTHandle;
    __hiddenLayer = Platform::NamedLayers::kHidden;
}

void RTQuadSystemBase::Start() {
    __mainCamera = Platform::Camera::main();
    if (__rtCamera && __mainCamera) {
        // A view 1.2 times as wide in angle: 50 degrees on the main camera gives 60 here.
        __rtCamera->SetFieldOfView(__mainCamera->fieldOfView() * 1.2f);
        __rtCamera->SetNearClipPlane(__mainCamera->nearClipPlane());
        __rtCamera->SetFarClipPlane(__mainCamera->farClipPlane());
        // Copied once; LateUpdate moves this camera but never turns it.
        __rtCamera->transform()->SetRotation(__mainCamera->transform()->rotation());
    }
    if (__rtCamera) {
        __rtCamera->SetCullingMask(1 << __cullLayer);
        // The distance at which quadHeight exactly fills the view's height. For a height of 1 and
        // 60 degrees: 0.5 / tan(30) = about 0.87. It needs the final field of view, so it comes
        // after the copy above.
        __distance = quadHeight * 0.5f / std::tan(glm::radians(__rtCamera->fieldOfView() * 0.5f));
    } else {
        Platform::Debug::LogWarning("render to quad: no camera on \"" + name() + "\"");
    }
    for (int i = 0; i < kPreheatTextures; ++i)
        __rtPool.push_back(Platform::RenderTexture::Create(rtSize, rtSize, 0));
    GrowQuads(kPreheatQuads);
}

void RTQuadSystemBase::GrowQuads(int count) {
    // Without a template the pool stays empty, TakeQuad returns null and entries have a texture
    // but no quad.
    if (!quadTemplate) return;
    for (int i = 0; i < count; ++i) {
        auto* quad = Platform::Instantiate(quadTemplate->gameObject(), transform());
        quad->SetActive(false);
        quadPool_.push_back(quad->transform());
    }
}

std::shared_ptr<Platform::RenderTexture> RTQuadSystemBase::TakeTexture() {
    // The extra texture joins the pool when its entry is removed, which is how the pool grows.
    if (__rtPool.empty()) return Platform::RenderTexture::Create(rtSize, rtSize, 0);
    auto rt = __rtPool.back();
    __rtPool.pop_back();
    return rt;
}

Platform::Transform* RTQuadSystemBase::TakeQuad() {
    if (quadPool_.empty()) GrowQuads(kPreheatQuads);
    if (quadPool_.empty()) return nullptr;
    auto* quad = quadPool_.back();
    quadPool_.pop_back();
    // Out of this object's hierarchy, so the local scale LateUpdate copies onto the quad is not
    // multiplied by this object's own.
    quad->SetParent(nullptr, false);
    quad->gameObject()->SetActive(true);
    return quad;
}

uint64_t RTQuadSystemBase::AddToRT(Platform::GameObject* renderNode, bool isOnlyRT) {
    if (!renderNode) return 0;
    RTNode node;
    node.sourceNode = renderNode;
    // Must be read before the next line overwrites it; RemoveRT puts it back.
    node.sourceLayer = renderNode->layer();
    SceneObjectExtension::SetChildLayer(renderNode, __hiddenLayer);
    node.rt = TakeTexture();
    if (!isOnlyRT) {
        node.destNode = TakeQuad();
        if (node.destNode && node.destNode->childCount() > 0) {
            node.destNode->gameObject()->SetName(renderNode->name());
            auto* child = node.destNode->GetChild(0);
            node.meshRender = child->gameObject()->GetComponent<Platform::MeshRenderer>();
            node.block.SetTexture("_MainTex", node.rt);
            if (node.meshRender) node.meshRender->SetPropertyBlock(node.block);
            glm::vec3 size(1.0f);
            if (auto* box = renderNode->GetComponent<Platform::BoxCollider>())
                size = box->bounds().size();
            // The size goes on the child because LateUpdate overwrites the scale of the quad
            // itself. Without a box collider it is 1 by 1.
            child->SetLocalScale({size.x, size.y, 1.0f});
        }
    }
    return __rtLists.AddItem(node);
}

std::shared_ptr<Platform::RenderTexture> RTQuadSystemBase::GetRT(uint64_t handle) const {
    if (!__rtLists.IsExist(handle)) return nullptr;
    return __rtLists.Get(handle).rt;
}

void RTQuadSystemBase::RemoveRT(uint64_t handle) {
    // Returning here keeps a bad handle from putting anything into the pools.
    if (!__rtLists.IsExist(handle)) {
        Platform::Debug::LogWarning("render to quad: unknown handle");
        return;
    }
    // A reference into the list, so the entry is removed only after its last use below.
    RTNode& node = __rtLists.Get(handle);
    SceneObjectExtension::SetChildLayer(node.sourceNode, node.sourceLayer);
    __rtPool.push_back(node.rt);
    if (node.destNode) {
        // An empty block detaches the texture, which is already back in the pool and may go to
        // another entry.
        if (node.meshRender) node.meshRender->SetPropertyBlock({});
        node.destNode->gameObject()->SetActive(false);
        node.destNode->SetParent(transform(), false);
        quadPool_.push_back(node.destNode);
    }
    (void)__rtLists.RemoveItem(handle);
}

void RTQuadSystemBase::LateUpdate() {
    if (!__rtCamera || __rtLists.Count() == 0) return;
    __rtCamera->SetEnabled(true);
    const glm::vec3 forward = __rtCamera->transform()->forward();
    for (RTNode& node : __rtLists) {
        // Only this entry is on the camera's layer during its render, so other registered objects
        // stay out of its texture.
        SceneObjectExtension::SetChildLayer(node.sourceNode, __cullLayer);
        auto* source = node.sourceNode->transform();
        // Steps back against the view direction, which puts the source's position at the centre of
        // the texture.
        __rtCamera->transform()->SetPosition(source->position() - forward * __distance);
        __rtCamera->SetTargetTexture(node.rt);
        Platform::RenderCameraByHand(*__rtCamera);
        // With isUpdate off the texture is still redrawn, but the quad keeps its own pose.
        if (isUpdate && node.destNode) {
            node.destNode->SetPosition(source->position());
            node.destNode->SetRotation(source->rotation());
            node.destNode->SetLocalScale(source->localScale());
        }
        SceneObjectExtension::SetChildLayer(node.sourceNode, __hiddenLayer);
    }
    __rtCamera->SetEnabled(false);
}

void RTQuadSystemBase::OnDestroy() {
    // Drops only the pool's references; a texture held by an entry or a GetRT caller lives on.
    __rtPool.clear();
    // Idle quads are children of this object and go with it; only a lone component removal
    // destroys them here.
    if (!gameObject()->isPendingDestroy())
        for (auto* quad : quadPool_) Platform::Destroy(quad->gameObject());
    quadPool_.clear();
}

}  // namespace Battle::Presentation
