#pragma once
// Layering and dimming of whole views:
//  - DepthProcessor: shifts the sorting orders of every canvas and sorting group of a view as a
//    block, and moves them to another sorting layer;
//  - DimmedProcessor: greys a view and restores its exact colours;
//  - UIPanel and CanvasNodeManager: consecutive, non-overlapping order ranges for the panels
//    below one node;
//  - AutoCheckLayer: keeps an object on its parent's render layer;
//  - EntityUserData: the link of a pooled view to the record it shows and the pool it came from.
// Processors collect their parts once, when built; parts added later are not handled.
#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Color.h"

namespace Platform {
class Canvas;
class GameObject;
class Image;
class SortingGroup;
class SpriteRenderer;
class TextMesh;
}  // namespace Platform

namespace UI {
class PoolGameObject;
}

namespace Battle::Presentation {

class SpriteNumber;
class SpritePlane;

class DepthProcessor {
  public:
    explicit DepthProcessor(Platform::GameObject* object);

    void SetStartOrder(int initOrder) { AddSortValue(initOrder, true); }
    void AddStepOrder(bool isAdd) { AddSortValue(isAdd ? 1000 : -1000, false); }
    // -1: the layer the view's last canvas had when the processor was built (0 without canvas).
    void SetRenderLayer(int layer);

    int maxOrder = 0;
    int minOrder = 0;

  private:
    void AddSortValue(int value, bool isUseInit);
    std::vector<Platform::Ref<Platform::Canvas>> canvases_;
    std::vector<Platform::Ref<Platform::SortingGroup>> groups_;
    std::vector<int> groupOrders_;
    std::vector<int> canvasOrders_;
    glm::ivec2 sourceMinMax_{0, 0};
    int sourceRenderLayer_ = 0;
};

class DimmedProcessor {
  public:
    struct Node {
        Platform::Ref<Platform::Image> image;
        Platform::Ref<Platform::TextMesh> textMesh;
        Platform::Ref<SpriteNumber> spNumber;
        Platform::Ref<Platform::SpriteRenderer> spRender;
        Platform::Ref<SpritePlane> spPlane;
        Platform::Color sourceColor{1.0f};
    };
    static constexpr Platform::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

    explicit DimmedProcessor(Platform::GameObject* object);
    void Apply();
    void Revert();
    bool isGray() const { return isGray_; }
    const std::vector<Node>& nodes() const { return nodes_; }

  private:
    void SetValue(bool isUsedSrc, const Platform::Color& clr);
    bool isGray_ = false;
    std::vector<Node> nodes_;
};

class EntityUserData : public Platform::Component {
  public:
    EntityUserData() = default;
    EntityUserData(const EntityUserData& other) = default;

    std::uint64_t logicHandle = 0;
    std::any userData;
    std::shared_ptr<UI::PoolGameObject> attachPool;

    // Back to its pool (deactivated, unparented, pose reset); without a pool nothing happens.
    void FreeSelf();
    void CopyFrom(const EntityUserData& other) {
        logicHandle = other.logicHandle;
        userData = other.userData;
    }
};

class UIPanel : public Platform::Component {
  public:
    UIPanel() = default;
    UIPanel(const UIPanel& other) : Component(other) {}
    void SetSortingLayer(int layer);
    void SetStartOrder(int order);
    DepthProcessor* depthProcessor() {
        SetUp();
        return depthProcessor_.get();
    }

  protected:
    void Awake() override { SetUp(); }

  private:
    void SetUp();
    std::unique_ptr<DepthProcessor> depthProcessor_;
    Platform::Ref<Platform::Canvas> rootCanvas_;
    bool isNeedSetLayer_ = true;
};

class CanvasNodeManager : public Platform::Component {
  public:
    CanvasNodeManager() = default;
    CanvasNodeManager(const CanvasNodeManager& other) = default;
    int sortLayer = 0;
    // The arrangement late in a frame in which the child count changed.
    void Arrange();

  protected:
    void Start() override;
    void LateUpdate() override;

  private:
    int lastVersion_ = 0;
};

class AutoCheckLayer : public Platform::Component {
  public:
    AutoCheckLayer() = default;
    AutoCheckLayer(const AutoCheckLayer& other) = default;

  protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    int sourceLayer_ = 0;
};

}  // namespace Battle::Presentation
