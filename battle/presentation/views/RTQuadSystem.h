#pragma once
// Render to quad: registered scene objects are rendered every frame, late, by a texture camera of
// their own into a square texture each, and each texture is shown on a flat quad that follows its
// object; the object's own parts sit on the hidden layer, so the main camera sees only the quads.
// Textures (33) and quads (32) are pooled and preheated on the first frame; both pools grow when
// they run empty. Entries live from AddToRT to RemoveRT and are addressed by handle.
#include <cstdint>
#include <memory>
#include <vector>

#include "containers/ArrayPoolList.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace Platform {
class Camera;
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace Platform

namespace Battle::Presentation {

class RTQuadSystemBase : public Platform::Component {
  public:
    struct RTNode {
        std::shared_ptr<Platform::RenderTexture> rt;
        int sourceLayer = 0;
        Platform::GameObject* sourceNode = nullptr;
        Platform::Transform* destNode = nullptr;  // null: texture only
        Platform::MeshRenderer* meshRender = nullptr;
        Platform::MaterialPropertyBlock block;
    };
    static constexpr int kPreheatTextures = 33;
    static constexpr int kPreheatQuads = 32;

    float quadWidth = 1.0f;
    float quadHeight = 1.0f;
    int rtSize = 256;
    Platform::Ref<Platform::Transform> quadTemplate;  // its first child carries a mesh renderer
    bool isUpdate = true;

    [[nodiscard]] uint64_t AddToRT(Platform::GameObject* renderNode, bool isOnlyRT);
    // Null for an unknown handle.
    [[nodiscard]] std::shared_ptr<Platform::RenderTexture> GetRT(uint64_t handle) const;
    void RemoveRT(uint64_t handle);
    float distance() const { return __distance; }
    int idleTextures() const { return static_cast<int>(__rtPool.size()); }
    int idleQuads() const { return static_cast<int>(quadPool_.size()); }

  protected:
    RTQuadSystemBase() = default;
    RTQuadSystemBase(const RTQuadSystemBase& other)
        : Component(other),
          quadWidth(other.quadWidth),
          quadHeight(other.quadHeight),
          rtSize(other.rtSize),
          quadTemplate(other.quadTemplate),
          isUpdate(other.isUpdate) {}
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    std::shared_ptr<Platform::RenderTexture> TakeTexture();
    Platform::Transform* TakeQuad();
    void GrowQuads(int count);

    int __cullLayer = 0;
    int __hiddenLayer = 0;
    Platform::Camera* __rtCamera = nullptr;
    Platform::Camera* __mainCamera = nullptr;
    float __distance = 0.0f;
    Qk::ArrayPoolList<RTNode> __rtLists;
    std::vector<std::shared_ptr<Platform::RenderTexture>> __rtPool;
    std::vector<Platform::Transform*> quadPool_;
};

// The component published as T::s_instance when created.
template <typename T>
class RTQuadSystem : public RTQuadSystemBase {
  public:
    static inline T* s_instance = nullptr;
    ~RTQuadSystem() override {
        if (s_instance == this) s_instance = nullptr;
    }

  protected:
    RTQuadSystem() = default;
    RTQuadSystem(const RTQuadSystem& other) : RTQuadSystemBase(other) {}
    void Awake() override {
        RTQuadSystemBase::Awake();
        s_instance = static_cast<T*>(this);
    }
};

// Render to quad for card views.
class CardRTSystem : public RTQuadSystem<CardRTSystem> {
  public:
    CardRTSystem() = default;
    CardRTSystem(const CardRTSystem& other) : RTQuadSystem(other) {}
};

}  // namespace Battle::Presentation
