#pragma once
// Small helpers of window templates:
//  - DefTextSizeFitter caps a text's width: while the text's preferred width fits MaxWidth its
//    content-size fitter sizes it; beyond, the rect becomes MaxWidth x MaxHeight and the text
//    shrinks by best fit. Refreshed when started, whenever enabled, and on Refresh();
//  - MultiplyMaterial swaps the material of the image on its object among a set.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "platform/ui/layout/LayoutElement.h"

namespace Framework::UI {

class DefTextSizeFitter : public Platform::Component {
  public:
    DefTextSizeFitter() = default;
    DefTextSizeFitter(const DefTextSizeFitter& other)
        : Component(other),
          MaxWidth(other.MaxWidth),
          MaxHeight(other.MaxHeight),
          RefreshParentLayout(other.RefreshParentLayout) {}

    float MaxWidth = 100.0f;
    float MaxHeight = 50.0f;
    bool RefreshParentLayout = false;

    void Refresh();

  protected:
    void Awake() override { Find(); }
    void Start() override { Refresh(); }
    void OnEnable() override { Refresh(); }

  private:
    void Find();
    Platform::Ref<Platform::Text> _txtCpn;
    Platform::Ref<Platform::ContentSizeFitter> _sizeFitter;
    Platform::Ref<Platform::RectTransform> _rect;
};

class MultiplyMaterial : public Platform::Component {
  public:
    MultiplyMaterial() = default;
    MultiplyMaterial(const MultiplyMaterial& other)
        : Component(other), otherMaterials(other.otherMaterials) {}

    std::vector<std::shared_ptr<Platform::Material>> otherMaterials;

    // An index outside otherMaterials is refused with a log line (the image keeps its material).
    void ApplyMaterial(int index);
    void Revert();

  protected:
    void Awake() override { uiImage = GetComponent<Platform::Image>(); }

  private:
    Platform::Ref<Platform::Image> uiImage;
};

}  // namespace Framework::UI
