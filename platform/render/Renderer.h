#pragma once
// Scene renderers (the battle's 3D views, not the user interface): what they draw with and where
// they sort. Renderers sort by sorting layer value, then sorting order; a SortingGroup on an
// object or above makes its subtree sort as one block at the group's layer and order. These are
// the settings the game reads and writes; drawing them is the window layer's renderer's work.
//  - Renderer: enabled flag, sorting layer and order, shared material, property block;
//  - SpriteRenderer: a sprite tinted by a colour, optionally flipped;
//  - MeshRenderer: a mesh (the game uses flat planes) with the renderer settings.
// Enabled renderers on active objects are listed (Renderer::Enabled) so the world draw list
// (platform/render2d) can project them through the cameras.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

namespace Platform {

class Renderer : public Component {
  public:
    int sortingLayerID() const { return sortingLayerID_; }
    void SetSortingLayerID(int id) { sortingLayerID_ = id; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Shared between renderers; null draws with the renderer's default material.
    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::shared_ptr<Material> m) { sharedMaterial_ = std::move(m); }
    // The values laid over the shared material for this renderer only.
    const MaterialPropertyBlock& propertyBlock() const { return block_; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    bool HasPropertyBlock() const { return !block_.empty(); }

    // Enabled renderers on objects active in the hierarchy, in the order they were enabled.
    static const std::vector<Renderer*>& Enabled();

  protected:
    Renderer() = default;
    Renderer(const Renderer& other) = default;
    void OnEnable() override;
    void OnDisable() override;

  private:
    int sortingLayerID_ = 0;
    int sortingOrder_ = 0;
    std::shared_ptr<Material> sharedMaterial_;
    MaterialPropertyBlock block_;
};

class SpriteRenderer final : public Renderer {
  public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer& other) = default;
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool v) { flipX_ = v; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool v) { flipY_ = v; }

  private:
    std::shared_ptr<Sprite> sprite_;
    Color color_{1.0f};
    bool flipX_ = false;
    bool flipY_ = false;
};

// Draws a flat plane lying in its object's local x-z plane, `planeSize` units on a side (the
// game's planes are 10 by 10), textured by "_MainTex" with "_MainTex_ST" (scale xy, offset zw) and
// tinted by "_Color", each read from the property block first, then the shared material.
class MeshRenderer final : public Renderer {
  public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other) = default;
    glm::vec2 planeSize() const { return planeSize_; }
    void SetPlaneSize(glm::vec2 size) { planeSize_ = size; }

  private:
    glm::vec2 planeSize_{10.0f, 10.0f};
};

class SortingGroup final : public Component {
  public:
    SortingGroup() = default;
    SortingGroup(const SortingGroup& other) = default;
    int sortingLayerID() const { return sortingLayerID_; }
    void SetSortingLayerID(int id) { sortingLayerID_ = id; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

  private:
    int sortingLayerID_ = 0;
    int sortingOrder_ = 0;
};

}  // namespace Platform
