#pragma once
// Graphics: the drawn parts of the user interface (images, raw images, texts). A graphic draws
// a mesh of quads in its RectTransform's local space; the rebuild turns them into the frame's
// draw list. The mesh is made again only when the graphic is marked dirty or its rect changes.
//
// Vertex-modifier hooks: every enabled MeshEffect on the same object (outline, shadow, or one of
// the game's own) gets the mesh after it is made, in component order, and may change or add quads.
//
// Setters mark what they change: SetVerticesDirty (mesh), SetLayoutDirty (the layout around it,
// through LayoutRebuilder), SetMaterialDirty (draw list only).
#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/render/Color.h"
#include "platform/render/Material.h"

namespace Platform {

class Camera;
class Canvas;
class FontSize;
class RectTransform;
class Texture;

// One quad of a graphic's mesh, in the graphic's local space: corners bottom-left, top-left,
// top-right, bottom-right, with their texture coordinates. A glyph quad names its font and code
// point instead of sampling the graphic's texture.
struct UIQuad {
    std::array<glm::vec2, 4> pos{};
    std::array<glm::vec2, 4> uv{};
    Color color{1.0f};
    const FontSize* glyphFont = nullptr;
    char32_t glyph = 0;
};

class Graphic : public Component {
  public:
    ~Graphic() override;

    Color color() const { return color_; }
    void SetColor(const Color& c);
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    // Null: the default user-interface material.
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> m);
    // The material the graphic draws with (its own or the default one).
    const Material& materialForRendering() const;
    // The texture its quads sample (null: plain colour, or per-glyph for texts).
    virtual const Texture* mainTexture() const { return nullptr; }

    RectTransform* rectTransform() const;
    // Nearest enabled canvas on the object or above it.
    Canvas* canvas() const;
    // Position in the frame's drawing order (bigger is drawn later, in front); -1 when it was not
    // drawn in the last rebuild.
    int depth() const { return depth_; }

    void SetVerticesDirty();
    void SetLayoutDirty();
    void SetMaterialDirty();
    void SetAllDirty();

    // True when the screen point hits the graphic itself (its rect; images also test alpha).
    // Canvas groups and masks are the raycast query's business.
    [[nodiscard]] virtual bool Raycast(glm::vec2 screenPoint, const Camera* eventCamera) const;

    // The mesh for the current rect, made again when dirty (effects applied).
    const std::vector<UIQuad>& mesh();
    // Counts mesh rebuilds (tests check that unchanged graphics are not rebuilt).
    unsigned meshBuilds() const { return meshBuilds_; }

  protected:
    Graphic() = default;
    Graphic(const Graphic& other);

    // Fills `out` (cleared) with the graphic's quads for rect `r`. The base draws one quad of its
    // colour over the rect.
    virtual void OnPopulateMesh(std::vector<UIQuad>& out, const Rect& r);

    void OnEnable() override;
    void OnDisable() override;

    // Appends a quad spanning `r` with texture coordinates `uv` (u0, v0, u1, v1).
    static void AddQuad(std::vector<UIQuad>& out, const Rect& r, const glm::vec4& uv,
                        const Color& color);

  private:
    friend class UISystem;
    Color color_{1.0f};
    bool raycastTarget_ = true;
    std::shared_ptr<Material> material_;
    // The mesh for rect `r` (the rebuild passes the rect it has already computed).
    const std::vector<UIQuad>& MeshFor(const Rect& r);
    std::vector<UIQuad> mesh_;
    Rect meshRect_{};
    Rect meshBounds_{};
    bool meshDirty_ = true;
    int depth_ = -1;
    unsigned meshBuilds_ = 0;
};

// Vertex-modifier hook: changes the mesh of the graphic on the same object after it is made.
class MeshEffect : public Component {
  public:
    virtual void ModifyMesh(std::vector<UIQuad>& quads) = 0;

  protected:
    MeshEffect() = default;
    MeshEffect(const MeshEffect& other) = default;
    // Marks the graphic's mesh dirty (call from setters).
    void SetGraphicDirty();
    void OnEnable() override { SetGraphicDirty(); }
    void OnDisable() override { SetGraphicDirty(); }
};

// Draws a copy of the mesh in effectColor, offset by effectDistance, behind it.
class Shadow : public MeshEffect {
  public:
    Shadow() = default;
    Shadow(const Shadow& other) = default;
    Color effectColor() const { return effectColor_; }
    void SetEffectColor(const Color& c);
    glm::vec2 effectDistance() const { return effectDistance_; }
    void SetEffectDistance(glm::vec2 d);
    // The copy's alpha is multiplied by the quad's own alpha.
    bool useGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool v);
    void ModifyMesh(std::vector<UIQuad>& quads) override;

  protected:
    // Appends copies of quads [0, count) moved by `offset` in effectColor.
    void AppendCopies(std::vector<UIQuad>& quads, size_t count, glm::vec2 offset) const;

  private:
    Color effectColor_{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 effectDistance_{1.0f, -1.0f};
    bool useGraphicAlpha_ = true;
};

// Four shadows at (+-x, +-y) of effectDistance: an outline around each quad.
class Outline : public Shadow {
  public:
    Outline() = default;
    Outline(const Outline& other) = default;
    void ModifyMesh(std::vector<UIQuad>& quads) override;
};

}  // namespace Platform
