/*
 * Sets up and drives the visible battle table. Awake makes the component the current scene, Start
 * resolves effect and music names to string keys and binds the scene context, and InitTemplateData
 * fixes the anchor positions and numbers the zone templates. After that the score, hint and result
 * methods push values into the zone views and the panel, reaching zones through the bounds-checked
 * zone(). The current-scene reference is shared by all instances, so teardown of the shared
 * context depends on who holds it.
 */
#include "battle/presentation/BattleMainScene.h"

#include <algorithm>

#include "battle/logic/data/BattleDataManager.h"
#include "battle/presentation/BattleSceneContext.h"
#include "battle/presentation/views/ArcSquareArea.h"
#include "battle/presentation/views/CameraEffects.h"
#include "battle/presentation/views/ViewContext.h"
#include "battle/presentation/views/ViewRegistrations.h"
#include "battle/presentation/views/WarZonePreview.h"
#include "containers/GLog.h"
#include "containers/StringMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraTags.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UISystem.h"
#include "shell/GameRoot.h"
#include "shell/ui/audio/AudioPlaySystem.h"

namespace Battle::Presentation {

using Platform::Camera;
using Platform::Color;
using Platform::Transform;

namespace {
// The static lives inside the function, so it is built on first use and does not depend on the
// initialization order of other files.
Platform::Ref<BattleMainScene>& CurrentScene() {
    static Platform::Ref<BattleMainScene> scene;
    return scene;
}
}  // namespace

BattleMainScene* BattleMainScene::Current() {
    return CurrentScene().get();
}

void BattleMainScene::Awake() {
    LinkViewRegistrations();
    CurrentScene() = this;
}

// When a newer scene has already taken over in Awake, the old one must leave the shared context
// alone; releasing it here would pull it from under the running scene. Only the current holder
// clears it.
void BattleMainScene::OnDestroy() {
    if (CurrentScene().get() == this) {
        CurrentScene().reset();
        BattleSceneContext::Release();
        ViewContext::Reset();
    }
}

// Brings the default entry to the front, where FindEffect looks for its fallback, and turns each
// preview name into the key of its prefab path. Ids 3, 0, 5 become 0, 3, 5. Without an id of 0 or
// below the order stays, and the first entry serves as the default.
void BattleMainScene::PrepareTable(std::vector<BattleCommonEffectConfig>& table) {
    auto def = std::find_if(table.begin(), table.end(),
                            [](const BattleCommonEffectConfig& e) { return e.id <= 0; });
    if (def != table.end() && def != table.begin()) std::iter_swap(def, table.begin());
    for (auto& e : table)
        e.resUrl = Qk::StringMap::instance().GetKey("TimeLine/" + e.effectPreviewUrl + ".prefab");
}

void BattleMainScene::Start() {
    PrepareTable(destroyCardEffects);
    PrepareTable(discardCardEffects);
    PrepareTable(removeCardEffects);
    if (transform()->childCount() > 0)
        terrainScene =
            transform()->GetChild(0)->gameObject()->GetComponent<Platform::SpriteRenderer>();
    // Sized to match battleResUrl, so both lists share one index and ShowResult can look up the
    // key by result variant.
    globalParama.battleResUrlIndices.assign(globalParama.battleResUrl.size(), 0);
    for (size_t i = 0; i < globalParama.battleResUrl.size(); ++i)
        globalParama.battleResUrlIndices[i] =
            Qk::StringMap::instance().GetKey("BGM/" + globalParama.battleResUrl[i] + ".mp3");
    // Bound only after the tables and music keys are filled, so code that reaches the scene
    // through the context finds them ready.
    BattleSceneContext::Bind(this);
    started_ = true;
}

// Returns the key of the exact id, else that of the front entry, else -1 for an empty table. It
// relies on PrepareTable having run: before that resUrl is still 0 and the default may not be in
// front.
int BattleMainScene::FindEffect(const std::vector<BattleCommonEffectConfig>& table, int id) {
    if (table.empty()) return -1;
    for (const auto& e : table)
        if (e.id == id) return e.resUrl;
    return table.front().resUrl;
}

int BattleMainScene::FindDestroyCardEffect(int id) const {
    return FindEffect(destroyCardEffects, id);
}
int BattleMainScene::FindDiscardCardEffect(int id) const {
    return FindEffect(discardCardEffects, id);
}
int BattleMainScene::FindRemoveCardEffect(int id) const {
    return FindEffect(removeCardEffects, id);
}

glm::vec2 BattleMainScene::UiScreenPoint(const Camera* uiCamera, const Transform* uiTransform) {
    if (!uiTransform) return glm::vec2(0.0f);
    const auto* canvas = uiTransform->gameObject()->GetComponentInParent<Platform::Canvas>();
    const bool throughCamera =
        uiCamera && canvas && canvas->renderMode() != Platform::RenderMode::ScreenSpaceOverlay;
    return throughCamera ? glm::vec2(uiCamera->WorldToScreenPoint(uiTransform->position()))
                         : glm::vec2(uiTransform->position());
}

// Combines the screen x and y of the UI anchor with the depth of the scene anchor. If the UI point
// is (400, 300) and the scene anchor lies at depth 12, the result is the world point for (400,
// 300, 12). Both depth conversions use the main camera, so the depth keeps its meaning; the UI
// camera serves only to find x and y.
glm::vec3 BattleMainScene::ComputeScreenPosWithDepth(const Camera* mainCamera,
                                                     const Camera* uiCamera,
                                                     const Transform* screenTransform,
                                                     const Transform* sceneTransform) {
    if (!mainCamera || !screenTransform || !sceneTransform) {
        Qk::GLog::LogError("battle scene: an anchor or the main camera is missing; (0, 0, 0) used");
        return glm::vec3(0.0f);
    }
    const glm::vec2 ui = UiScreenPoint(uiCamera, screenTransform);
    const float depth = mainCamera->WorldToScreenPoint(sceneTransform->position()).z;
    return mainCamera->ScreenToWorldPoint({ui.x, ui.y, depth});
}

void BattleMainScene::BindAnchorCanvas(Camera* uiCamera) {
    const Transform* anchor = handAreaPoint.get();
    auto* canvas =
        anchor ? anchor->gameObject()->GetComponentInParent<Platform::Canvas>() : nullptr;
    // The render mode and camera are read from and set on the root canvas, since the anchor may
    // sit under a nested one. A camera already assigned is kept, but the layout is rebuilt in
    // either case.
    if (canvas) canvas = canvas->rootCanvas();
    if (!canvas || canvas->renderMode() != Platform::RenderMode::ScreenSpaceCamera) return;
    if (!canvas->worldCamera() && uiCamera) canvas->SetWorldCamera(uiCamera);
    // Placed in front of the camera and laid out for this screen before the anchors are read.
    Platform::UISystem::Current().Rebuild();
}

void BattleMainScene::ComputePosition() {
    Camera* main = Camera::main();
    Camera* ui = Platform::FindCameraWithTag(Platform::kUICameraTag);
    // The camera held by the game root wins over the tagged one; the tagged one stays in use when
    // there is no root or the cast fails.
    if (const auto* root = Game::GameRoot::s_instance(); root && root->uiCamera)
        if (auto* c = dynamic_cast<Camera*>(root->uiCamera.get())) ui = c;
    // Must come before the anchors are read, because the rebuild can move them.
    BindAnchorCanvas(ui);
    auto at = [&](const Platform::Ref<Transform>& a, const Platform::Ref<Transform>& b) {
        return ComputeScreenPosWithDepth(main, ui, a.get(), b.get());
    };
    selfGetCardPosition_ = at(selfGetCardPoint, selfGetCardScenePoint);
    enemyGetCardPosition_ = at(enemyGetCardPoint, enemyGetCardScenePoint);
    enemyDiscardCardPosition_ = at(enemyDiscardCardPoint, enemyDiscardCardScenePoint);
    enemyHandCardPosition_ = at(enemyHandCardPoint, enemyHandCardScenePoint);
    selfDeckPosition_ = at(selfDeckPoint, selfDeckScenePoint);
    enemyDeckPosition_ = at(enemyDeckPoint, enemyDeckScenePoint);
    custom1Position_ = at(custom1Point, custom1ScenePoint);
    // The hand is its own depth anchor: it slides under its UI point but keeps its distance from
    // the main camera, so calling this again does not push it nearer or farther.
    if (ArcSquareArea* hand = handArea.get(); hand && handAreaPoint)
        hand->transform()->SetPosition(
            ComputeScreenPosWithDepth(main, ui, handAreaPoint.get(), hand->transform()));
    screenEffectPosition_ = at(screenEffectPoint, screenEffectScenePoint);
    ViewContext::enemyHandCardPosition = enemyHandCardPosition_;
}

void BattleMainScene::InitTemplateData() {
    ComputePosition();
    for (size_t i = 0; i < zonePreviewArray.size(); ++i) {
        WarZonePreview* z = zonePreviewArray[i].get();
        WarZoneInfoTemplate* info = z ? z->infoTemplate() : nullptr;
        if (!info) continue;
        info->Init();
        // Written after Init, so the template ends up with its array position whatever Init does.
        // ApplyTemplateScore later uses this index to pick the zone's scores.
        info->index = int(i);
    }
}

// Gives null for an index outside the array, including the -1 of a card that lies in no zone, so
// callers need only test the result.
WarZonePreview* BattleMainScene::zone(int index) const {
    return index >= 0 && size_t(index) < zonePreviewArray.size()
               ? zonePreviewArray[size_t(index)].get()
               : nullptr;
}

// Bit i of the flag belongs to zone i. A flag of 5 (binary 101) shows the hints of zones 0 and 2
// and hides that of zone 1, so each call replaces the earlier hints instead of adding to them.
void BattleMainScene::ShowZoneTip(int flag) {
    for (size_t i = 0; i < zonePreviewArray.size(); ++i)
        if (auto* z = zonePreviewArray[i].get()) z->ShowTips((flag >> i) & 1);
}

void BattleMainScene::ClearZoneTip() {
    for (auto& z : zonePreviewArray)
        if (z) z->ShowTips(false);
}

void BattleMainScene::ApplyCurrentAnimation(int index, bool isEnable) {
    if (WarZonePreview* z = zone(index)) z->PlayAnimation(isEnable);
}

// Both colours start white, so a tie highlights neither side: 5 against 3 colours only the own
// score, 4 against 4 none.
void BattleMainScene::ScoreColors(int own, int opposing, Color& ownColor,
                                  Color& opposingColor) const {
    ownColor = opposingColor = Color(1.0f);
    if (own > opposing) ownColor = globalParama.cardAddPowerColor;
    if (own < opposing) opposingColor = globalParama.cardAddPowerColor;
}

void BattleMainScene::RefreshScore(const Data::ZoneScores& scores) {
    for (size_t i = 0; i < scores.size(); ++i) {
        WarZonePreview* z = zone(int(i));
        if (!z) continue;
        const auto [a, b] = scores[i];
        Color ca, cb;
        ScoreColors(a, b, ca, cb);
        z->SetScore(PosIndex::DOWN, a, ca);
        z->SetScore(PosIndex::UP, b, cb);
    }
}

void BattleMainScene::ApplyTemplateScore(WarZoneInfoTemplate& info,
                                         const Data::BattleDataManager& data) {
    const auto* zones = data.warZoneDataManager.get();
    if (!zones || info.index < 0 || size_t(info.index) >= zones->zoneDataArray.size()) {
        Qk::GLog::LogErrorFormat("battle scene: zone {0} has no scores to show", info.index);
        return;
    }
    const auto& scores = zones->zoneDataArray[size_t(info.index)].scores;
    // A side with no entry yet counts as 0, so a short score list still gives both sides a number
    // and a colour.
    const int a = scores.size() > 0 ? scores[0] : 0;
    const int b = scores.size() > 1 ? scores[1] : 0;
    Color ca, cb;
    ScoreColors(a, b, ca, cb);
    info.ApplySetScore(false, a, ca);
    info.ApplySetScore(true, b, cb);
}

int BattleMainScene::ShowResult(Data::BattleGameData::State winState, bool isEscape) {
    using State = Data::BattleGameData::State;
    // Escape overrides the state, and a state that is neither draw nor lose counts as a win. The
    // number is used as it is for the panel child but less one for the music: a loss gives 2,
    // which shows child 2 and plays key 1.
    const int index = isEscape                       ? 4
                      : winState == State::GAME_DRAW ? 3
                      : winState == State::GAME_LOSE ? 2
                                                     : 1;
    if (Transform* panel = winOrLosePanel.get()) {
        if (index < panel->childCount()) panel->GetChild(index)->gameObject()->SetActive(true);
        panel->gameObject()->SetActive(true);
    }
    // A lost or escaped match greys the board behind its result (the scene camera's grey effect,
    // placed switched off).
    if (index == 2 || index == 4)
        if (Platform::Camera* camera = Platform::Camera::main())
            if (auto* grey = camera->GetComponent<CameraGrayEffectScr>()) grey->SetEnabled(true);
    const auto& keys = globalParama.battleResUrlIndices;
    if (size_t(index - 1) < keys.size()) {
        if (auto* audio = UI::AudioPlaySystem::s_instance) {
            const auto* root = Game::GameRoot::s_instance();
            audio->PlayBGM(keys[size_t(index - 1)], root ? root->gameObject()->GetInstanceID() : 0,
                           false);
        }
    } else {
        Qk::GLog::LogErrorFormat("battle scene: no result music for variant {0}", index);
    }
    return index;
}

void BattleMainScene::LateUpdate() {
    auto& list = WarZonePreview::s_shadowAreaList();
    for (size_t i = 0; i < list.size();) {
        Transform* t = list[i].get();
        if (!t || !t->gameObject()->activeInHierarchy()) {
            // Removal copies the last entry into the gap, so the list order is not kept. The index
            // stays put because the moved entry is still unchecked: with A, dead, C, D the list
            // becomes A, D, C, and D is tested next.
            list[i] = list.back();
            list.pop_back();
            continue;
        }
        ++i;
    }
}

}  // namespace Battle::Presentation
