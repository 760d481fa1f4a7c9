#pragma once
// Small components of the battle's and the lobby's panels, and the material swap of whole views:
//  - LanguageText shows the language text of a key, set in the scene or at run time; a change
//    shows late in the same frame;
//  - LevelUpBtnWatcher shows a button only while the player's rank score reaches a threshold,
//    checked each time its object is shown;
//  - MaterialChangeProcessor swaps the material of every renderer of a view and puts the
//    recorded ones back (a plain object over the view, not a component).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Platform {
class GameObject;
class Material;
class Renderer;
class Text;
class TextMesh;
class Transform;
}  // namespace Platform

namespace Battle::Presentation {

class SpritePlane;

class LanguageText : public Platform::Component {
  public:
    // Which text kind the object uses (set in the scene; the component finds it by itself).
    enum class TextComType : int { Text = 0, TMP = 1 };

    LanguageText() = default;
    LanguageText(const LanguageText& other)
        : Component(other), ComType(other.ComType), languageId(other.languageId) {}

    TextComType ComType = TextComType::Text;
    std::string languageId;  // the language key, trailing white space ignored

    // The string-map key of the text to show (-1: none); shown late in the frame.
    void SetLanguageId(int key) { languageId_ = key; }
    void SetUIText(const std::string& text);
    [[nodiscard]] int shownLanguageId() const { return lastLanguageId_; }

  protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

  private:
    Platform::Ref<Platform::Text> text_;
    Platform::Ref<Platform::TextMesh> tmp_;
    int languageId_ = -1;
    int lastLanguageId_ = -1;
};

class LevelUpBtnWatcher : public Platform::Component {
  public:
    LevelUpBtnWatcher() = default;
    LevelUpBtnWatcher(const LevelUpBtnWatcher& other) = default;

    Platform::Ref<Platform::GameObject> watchButton;
    int mmrScore = 0;

  protected:
    void OnEnable() override;
};

class MaterialChangeProcessor {
  public:
    // Records every renderer of the view (see GetCommonRenderArray) with its material.
    MaterialChangeProcessor(Platform::GameObject& gameObj,
                            const std::vector<std::string>& deletedRenderNames);

    // Every renderer in the subtree, inactive ones too, in subtree order, except the text
    // meshes' own and, when `deletedName` is not empty, those whose object's name contains one
    // of its texts.
    [[nodiscard]] static std::vector<Platform::Renderer*> GetCommonRenderArray(
        Platform::GameObject& object, const std::vector<std::string>& deletedName);

    // Null changes nothing.
    void Apply(const std::shared_ptr<Platform::Material>& changedMaterial);
    void Revert();
    // Element i: the sprite plane of the node named names[i] found depth-first under `root`.
    void InitSingleSpritePlanes(Platform::Transform& root, const std::vector<std::string>& names,
                                const std::string& maskPlane);
    // The renderer on child 0 of that plane's node takes the material; the plane refreshes.
    void ApplySingleMaterial(int index, const std::shared_ptr<Platform::Material>& material);

    [[nodiscard]] size_t rendererCount() const { return renderArray_.size(); }

  private:
    std::vector<Platform::Ref<Platform::Renderer>> renderArray_;
    std::vector<std::shared_ptr<Platform::Material>> sourceMaterials_;
    std::vector<Platform::Ref<SpritePlane>> singleRender_;
};

}  // namespace Battle::Presentation
