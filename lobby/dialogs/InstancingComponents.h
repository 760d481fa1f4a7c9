#pragma once
// Components that turn a bound value into something shown: `CreatPrefab` instantiates the object
// template of a resource key or template name (the home screen's king art), `CreatRankLogo` the
// logo of a rank tier, `LoadSpriteByWebRequset` an image downloaded from an address. Each runs at
// most one routine and setting its value again replaces it; 0 or an empty value keeps what shows.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/web/WebTexture.h"

namespace Platform {
class GameObject;
class Image;
}  // namespace Platform

namespace Lobby {

class CreatPrefab : public Platform::Component {
  public:
    const std::string& PrefabFullName() const { return mPrefabFullName; }
    // A template name, with or without the template suffix.
    void SetPrefabFullName(std::string name);
    int32_t PrefabKey() const { return mPrefabKey; }
    void SetPrefabKey(int32_t key);
    Platform::GameObject* CardBoxObj() const { return cardBoxObj_.get(); }

  private:
    Platform::Routine CreatBox(int32_t key);
    Platform::RoutineHandle CreatBoxCoroutine;
    std::string mPrefabFullName;
    int32_t mPrefabKey = 0;
    Platform::Ref<Platform::GameObject> cardBoxObj_;
};

class CreatRankLogo : public Platform::Component {
  public:
    int32_t TiersID() const { return mTiersID; }
    void SetTiersID(int32_t id);
    Platform::GameObject* RankLogo() const { return rankLogo_.get(); }

  private:
    Platform::Routine ShowLogo(int32_t tierId);
    Platform::RoutineHandle mTiersIconCoroutine;
    Platform::Ref<Platform::GameObject> rankLogo_;
    int32_t mTiersID = 0;
};

class LoadSpriteByWebRequset : public Platform::Component {
  public:
    // The image widget; its own object's when the template leaves it unset.
    Platform::Ref<Platform::Image> mImage;
    // Download limits (time-out, size cap).
    Platform::Web::WebTextureLoader::Options options;

    const std::string& SpriteUrl() const { return mSpriteUrl; }
    void SetSpriteUrl(std::string url);

  protected:
    // An address set while the object is hidden downloads once it is shown.
    void OnEnable() override;

  private:
    Platform::Routine Download(std::string url);
    Platform::RoutineHandle WebRequestCoroutine;
    std::string mSpriteUrl;
    bool downloadPending_ = false;
};

}  // namespace Lobby
