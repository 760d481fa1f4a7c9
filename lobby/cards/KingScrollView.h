#pragma once
// The king pager: a strip of king pages laid on a diagonal that the player flips with a swipe,
// each flip telling the card bag model which king page is current; and ShowDeckKing, which shows
// the one king object of a given king id among a set.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "lobby/cards/KingModel.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/events/EventHandlers.h"

namespace Platform {
class RectTransform;
}

namespace Lobby {

class CardBagModel;

class KingScrollView : public Platform::Component,
                       public Platform::IBeginDragHandler,
                       public Platform::IDragHandler,
                       public Platform::IEndDragHandler {
  public:
    static constexpr float kTurnSeconds = 0.1f;

    Platform::Ref<Platform::RectTransform> content;
    float pageWidth = 500.0f;
    float pageHeight = 500.0f;
    float threshold = 50.0f;
    std::vector<KingPage> MKingPage;
    int currentPageIndex = 0;
    glm::vec2 startPos{0.0f}, endPos{0.0f};
    glm::vec2 standard{-1.0f, 1.0f};

    void OnBeginDrag(Platform::PointerEventData& eventData) override;
    void OnDrag(Platform::PointerEventData& eventData) override {}
    void OnEndDrag(Platform::PointerEventData& eventData) override;
    // A swipe from `from` to `to` (screen positions): forward, back or nothing.
    void Swipe(glm::vec2 from, glm::vec2 to);
    void NextPage();
    void PreviousPage();
    void InitJumpPage();
    void StartJumpPage(int nIndex);
    // Where the strip ends once its running turn is over.
    [[nodiscard]] glm::vec2 targetPosition() const { return target_; }

  protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

  private:
    // The card bag model of the registry at the time of use (fresh after a return to login).
    static std::shared_ptr<CardBagModel> cardBag();
    void MoveBy(glm::vec2 delta);
    void TellPage();
    int pageCount() const;

    bool started_ = false;
    glm::vec2 from_{0.0f}, target_{0.0f};
    float elapsed_ = kTurnSeconds;
};

class ShowDeckKing : public Platform::Component {
  public:
    std::vector<KingPage> KingObjs;
    int32_t ShowKingID() const { return showKingId_; }
    void SetShowKingID(int32_t id);

  private:
    int32_t showKingId_ = 0;
};

}  // namespace Lobby
