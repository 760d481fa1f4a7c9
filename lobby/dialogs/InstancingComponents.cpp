/*
 * Three components that fill their own node with loaded content when a property is set: a prefab
 * by name or key, a rank's logo, or an image from the web. A setter ignores an unchanged value,
 * stores a new one, stops the routine of the previous request and starts another, so the latest
 * request wins. The routines wait for the load and then attach the result. The registrations at
 * the end expose the setters as named properties, so writing a property is what starts a load.
 */
#include "lobby/dialogs/InstancingComponents.h"

#include "containers/GLog.h"
#include "containers/StringMap.h"
#include "data/tables/RankTemplateManager.h"
#include "lobby/dialogs/PooledNodeLoader.h"
#include "platform/content/ContentSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/helpers/SceneObjectExtension.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/graphics/Image.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace Lobby {

// ---- CreatPrefab
// ----------------------------------------------------------------------------------

void CreatPrefab::SetPrefabFullName(std::string name) {
    if (name == mPrefabFullName) return;
    mPrefabFullName = std::move(name);
    // An empty name is recorded but starts nothing, and the object already shown stays. Setting
    // the former name afterwards counts as a change and loads it again.
    if (mPrefabFullName.empty()) return;
    std::string address = mPrefabFullName;
    const std::string_view suffix = UI::kObjectTemplateSuffix;
    // A name with or without the suffix leads to the same key. The length is tested first because
    // the subtraction would wrap around for a name shorter than the suffix.
    if (address.size() < suffix.size() ||
        address.compare(address.size() - suffix.size(), suffix.size(), suffix) != 0)
        address += suffix;
    // Name and key share this one routine, so setting either replaces a load started by the other.
    StopRoutine(CreatBoxCoroutine);
    CreatBoxCoroutine = StartRoutine(CreatBox(Qk::StringMap::instance().GetKey(address)));
}

void CreatPrefab::SetPrefabKey(int32_t key) {
    if (key == mPrefabKey) return;
    mPrefabKey = key;
    if (key == 0) return;
    StopRoutine(CreatBoxCoroutine);
    CreatBoxCoroutine = StartRoutine(CreatBox(key));
}

Platform::Routine CreatPrefab::CreatBox(int32_t key) {
    // The old object goes before the load starts, so the node stays empty until the new one
    // arrives, and remains empty if the load yields nothing.
    if (Platform::GameObject* shown = cardBoxObj_.get()) Platform::Destroy(shown);
    cardBoxObj_ = nullptr;
    co_await PooledNodeLoader::Load(key, [this](Platform::GameObject* made) {
        if (!made) return;
        cardBoxObj_ = made;
        made->transform()->SetParent(transform(), false);
        Platform::SceneObjectExtension::SetLayer(made, gameObject()->layer());
    });
    for (int i = 0; i < 3; ++i) co_await Platform::NextFrame();
    Platform::GameObject* made = cardBoxObj_.get();
    if (!made) co_return;
    // The prefab's sorting group takes the sorting layer of the canvas above this node, or 0 when
    // there is none. A prefab without a sorting group is left as it is.
    if (auto* group = made->GetComponentInChildren<Platform::SortingGroup>(true)) {
        auto* canvas = GetComponentInParent<Platform::Canvas>(true);
        group->SetSortingLayerID(canvas ? canvas->sortingLayerID() : 0);
    }
}

// ---- CreatRankLogo
// --------------------------------------------------------------------------------

void CreatRankLogo::SetTiersID(int32_t id) {
    if (id == mTiersID) return;
    mTiersID = id;
    StopRoutine(mTiersIconCoroutine);
    mTiersIconCoroutine = StartRoutine(ShowLogo(id));
}

Platform::Routine CreatRankLogo::ShowLogo(int32_t tierId) {
    const auto* ranks = Config::RankTemplateManager::instance();
    const Config::RankConfig* row = ranks ? ranks->dataIdMap().Find(tierId) : nullptr;
    if (!row) co_return;  // the shown logo stays
    // Unlike CreatBox, the old logo is destroyed only once its replacement has arrived, so a
    // change of tier leaves no gap and a failed load keeps the old logo.
    co_await PooledNodeLoader::Load(row->iconResourceIndex, [this](Platform::GameObject* made) {
        if (!made) return;
        if (Platform::GameObject* old = rankLogo_.get()) Platform::Destroy(old);
        rankLogo_ = made;
        made->transform()->SetParent(transform(), false);
    });
}

// ---- LoadSpriteByWebRequset
// -----------------------------------------------------------------------

void LoadSpriteByWebRequset::SetSpriteUrl(std::string url) {
    if (url.empty() || url == mSpriteUrl) return;
    mSpriteUrl = url;
    StopRoutine(WebRequestCoroutine);
    // While routines cannot start, the request is only noted, and OnEnable starts it later.
    // Several addresses set in that time lead to one download, of the last one.
    downloadPending_ = !CanStartRoutines();
    if (!downloadPending_) WebRequestCoroutine = StartRoutine(Download(std::move(url)));
}

void LoadSpriteByWebRequset::OnEnable() {
    if (!downloadPending_) return;
    // Cleared before the start so that a later enable does not download the same address again.
    downloadPending_ = false;
    WebRequestCoroutine = StartRoutine(Download(mSpriteUrl));
}

// The address is taken by value because the routine outlives the setter's call and still needs it
// for the log after the wait.
Platform::Routine LoadSpriteByWebRequset::Download(std::string url) {
    // The loader refuses other schemes, bodies that are no image, oversized bodies and servers
    // that stay silent past the time-out; each fails as a download does.
    const auto startsWith = [&url](std::string_view prefix) { return url.rfind(prefix, 0) == 0; };
    if (!startsWith("http://") && !startsWith("https://")) {
        Qk::GLog::Log("web image refused (not an http or https address): " + url);
        gameObject()->SetActive(false);
        co_return;
    }
    auto request = Platform::Content::ContentSystem::DownloadTextureAsync(url, options);
    co_await Platform::WaitForOperation(request);
    if (!request->succeeded() || !request->texture()) {
        Qk::GLog::Log(request->error().empty() ? "web image failed: " + url : request->error());
        gameObject()->SetActive(false);
        co_return;
    }
    // An image already assigned through the mImage property is kept; otherwise the one on this
    // node is looked up once and remembered.
    if (!mImage) mImage = GetComponent<Platform::Image>();
    const std::shared_ptr<Platform::Texture2D>& texture = request->texture();
    // The sprite covers the whole texture with its pivot in the middle: a 256 by 128 texture gives
    // the rectangle 0, 0, 256, 128.
    auto sprite =
        Platform::Sprite::Create(texture,
                                 Platform::Rect{0, 0, static_cast<float>(texture->width()),
                                                static_cast<float>(texture->height())},
                                 glm::vec2(0.5f));
    if (Platform::Image* image = mImage.get()) image->SetSprite(std::move(sprite));
    // Shows the node again in case an earlier failure had hidden it.
    gameObject()->SetActive(true);
}

CLIENT_CLASS(CreatPrefab, "Lobby.CreatPrefab", void) {
    c.Mark(UI::ComponentClass::Of<CreatPrefab>());
    // The lambda returns the name by value, so a reader of the property gets its own copy.
    c.Property(
        "PrefabFullName", [](const CreatPrefab& m) { return m.PrefabFullName(); },
        &CreatPrefab::SetPrefabFullName);
    c.Property("PrefabKey", &CreatPrefab::PrefabKey, &CreatPrefab::SetPrefabKey);
}

CLIENT_CLASS(CreatRankLogo, "Lobby.CreatRankLogo", void) {
    c.Mark(UI::ComponentClass::Of<CreatRankLogo>());
    c.Property("TiersID", &CreatRankLogo::TiersID, &CreatRankLogo::SetTiersID);
}

CLIENT_CLASS(LoadSpriteByWebRequset, "Lobby.LoadSpriteByWebRequset", void) {
    c.Mark(UI::ComponentClass::Of<LoadSpriteByWebRequset>());
    c.Property(
        "SpriteUrl", [](const LoadSpriteByWebRequset& m) { return m.SpriteUrl(); },
        &LoadSpriteByWebRequset::SetSpriteUrl);
    // This property writes the field directly and starts no download; the assigned image receives
    // the sprite of the next download to finish.
    c.Property(
        "mImage", [](const LoadSpriteByWebRequset& m) { return m.mImage; },
        [](LoadSpriteByWebRequset& m, Platform::Ref<Platform::Image> v) { m.mImage = v; });
}

}  // namespace Lobby
