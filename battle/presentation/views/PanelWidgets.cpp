/*
 * Four independent pieces of panel behaviour, linked only by living on the same views. The text
 * component keeps a wanted and a shown key, and its late update writes the text only when the two
 * differ. The button watcher compares the player's score with a threshold on enable. The material
 * swapper takes its list of renderers and their materials at construction, and applying and
 * reverting both walk that list. Its single-plane calls use a separate list, which must be filled
 * first and is addressed by the position of the name.
 */
#include "battle/presentation/views/PanelWidgets.h"

#include <cctype>

#include "battle/presentation/views/SpriteNumber.h"
#include "containers/StringMap.h"
#include "data/player/LogicDataManager.h"
#include "data/tables/GameUtility.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/render/Renderer.h"
#include "platform/render2d/TextMesh.h"
#include "platform/ui/graphics/Text.h"

namespace Battle::Presentation {

using namespace Platform;

// ---- LanguageText -------------------------------------------------------------------------------

void LanguageText::Awake() {
    // Equal ids mean nothing is pending, so LateUpdate stays idle until a key is set. A key set
    // before Awake is lost here.
    languageId_ = -1;
    lastLanguageId_ = -1;
    // The kind the object carries is the one that shows; an object with neither gets a plain
    // text (adding a text mesh beside an interface text would draw the text twice).
    text_ = GetComponent<Text>();
    tmp_ = GetComponent<TextMesh>();
    if (!text_ && !tmp_) text_ = gameObject()->AddComponent<Text>();
}

void LanguageText::Start() {
    // Clears the scene's placeholder at once; with both ids at -1, LateUpdate would leave it
    // standing.
    SetUIText("");
    std::string key = languageId;
    while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back()))) key.pop_back();
    // Only stores the id; LateUpdate fetches the text. A blank key keeps an id set earlier through
    // SetLanguageId.
    if (!key.empty()) SetLanguageId(Qk::StringMap::instance().GetKey(key));
}

void LanguageText::LateUpdate() {
    // Text written directly through SetUIText therefore stays until the id next changes.
    if (languageId_ == lastLanguageId_) return;
    SetUIText(languageId_ == -1 ? std::string()
                                : Config::GameUtility::GetLanguageByKey(languageId_));
    lastLanguageId_ = languageId_;
}

void LanguageText::SetUIText(const std::string& text) {
    if (Text* t = text_.get()) t->SetText(text);
    if (TextMesh* t = tmp_.get()) t->SetText(text);
}

// ---- LevelUpBtnWatcher --------------------------------------------------------------------------

void LevelUpBtnWatcher::OnEnable() {
    GameObject* button = watchButton.get();
    if (!button) return;
    LogicData::LogicDataManager* root = LogicData::LogicDataManager::s_instance;
    // Without player data the score counts as 0: a threshold of 0 still shows the button, a
    // threshold of 1 hides it.
    const int mmr = root ? root->mainPlayer().statInfo.mmr : 0;
    button->SetActive(mmr >= mmrScore);
}

// ---- MaterialChangeProcessor --------------------------------------------------------------------

MaterialChangeProcessor::MaterialChangeProcessor(
    GameObject& gameObj, const std::vector<std::string>& deletedRenderNames) {
    for (Renderer* r : GetCommonRenderArray(gameObj, deletedRenderNames)) {
        renderArray_.emplace_back(r);
        // Entry i belongs to renderArray_[i]; Revert relies on both lists keeping the same length
        // and order.
        sourceMaterials_.push_back(r->sharedMaterial());
    }
}

std::vector<Renderer*> MaterialChangeProcessor::GetCommonRenderArray(
    GameObject& object, const std::vector<std::string>& deletedName) {
    std::vector<Renderer*> out;
    for (Renderer* r : object.GetComponentsInChildren<Renderer>(true)) {
        if (dynamic_cast<TextMesh*>(r)) continue;
        const std::string& name = r->gameObject()->name();
        bool deleted = false;
        // Matches any part of the name: "glow" drops "card_glow_01". An empty text would be found
        // in every name and drop every renderer, so it is skipped.
        for (const std::string& part : deletedName)
            if (!part.empty() && name.find(part) != std::string::npos) deleted = true;
        if (!deleted) out.push_back(r);
    }
    return out;
}

void MaterialChangeProcessor::Apply(const std::shared_ptr<Material>& changedMaterial) {
    if (!changedMaterial) return;
    for (auto& r : renderArray_)
        if (Renderer* renderer = r.get()) renderer->SetSharedMaterial(changedMaterial);
}

void MaterialChangeProcessor::Revert() {
    for (size_t i = 0; i < renderArray_.size(); ++i)
        if (Renderer* renderer = renderArray_[i].get())
            renderer->SetSharedMaterial(sourceMaterials_[i]);
}

void MaterialChangeProcessor::InitSingleSpritePlanes(Transform& root,
                                                     const std::vector<std::string>& names,
                                                     const std::string& /*maskPlane*/) {
    singleRender_.clear();
    for (const std::string& name : names) {
        Transform* node = SceneObjectExtension::FindChildDeep(&root, name);
        // A missing node still adds a null entry, so index i keeps matching names[i].
        singleRender_.emplace_back(node ? node->gameObject()->GetComponent<SpritePlane>()
                                        : nullptr);
    }
}

void MaterialChangeProcessor::ApplySingleMaterial(int index,
                                                  const std::shared_ptr<Material>& material) {
    if (index < 0 || index >= static_cast<int>(singleRender_.size())) return;
    SpritePlane* plane = singleRender_[static_cast<size_t>(index)].get();
    // Covers names that were not found as well as planes without a child to carry the renderer.
    if (!plane || plane->transform()->childCount() == 0) return;
    if (auto* r = plane->transform()->GetChild(0)->gameObject()->GetComponent<Renderer>())
        r->SetSharedMaterial(material);
    plane->Refresh();
}

}  // namespace Battle::Presentation
