#pragma once
// The tint the controls put over a graphic (the colour of a button's state, the fade of a
// toggle's check mark) without touching the graphic's own colour: the quads of the graphics on
// its object are multiplied by `tint`, and their alpha by `alpha`. The controls add it to their
// target graphic's object when they first tint it.
#include "platform/render/Color.h"
#include "platform/ui/graphics/Graphic.h"

namespace Platform {

class GraphicTint : public MeshEffect {
  public:
    GraphicTint() = default;
    GraphicTint(const GraphicTint& other) = default;

    Color tint() const { return tint_; }
    void SetTint(const Color& c);
    float alpha() const { return alpha_; }
    void SetAlpha(float a);

    void ModifyMesh(std::vector<UIQuad>& quads) override;

  private:
    Color tint_{1.0f};
    float alpha_ = 1.0f;
};

}  // namespace Platform
