#pragma once
// The pack reveal's windows: the opening effect (a timeline cut 1.7 s before its end, whose stop
// opens the reveal), the reveal panel with its paged card view, and the reveal's view controller
// (turning cards, jumping to the extras, closing).
#include <memory>
#include <string>

#include "lobby/shop/CardPackShowModel.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/timeline/Timeline.h"
#include "shell/framework/EventManager.h"
#include "shell/ui/panels/DoTweenMode.h"
#include "shell/ui/scroll/ScrollFillers.h"
#include "shell/ui/viewmodel/ViewController.h"

namespace Framework::UI {
class UILink;
}

namespace Lobby {

class CardBoomPanelUI : public UI::DoTweenMode {
  public:
    // The effect is cut this long before the timeline's end.
    static constexpr double kCutBeforeEnd = 1.7;

    // The timeline player; when the template sets none, the one on the panel's object, else one
    // made there from `timelineJson`.
    Platform::Ref<Platform::Timeline::PlayableDirector> director;
    std::string timelineJson;
    double mTotalTime = 0.0;

  protected:
    void OnCloned(const Platform::CloneMap& map) override { director = map.Map(director); }
    Platform::Routine OnPanelShow(std::any parameter) override;
    Platform::Routine OnPanelLeave() override;

  private:
    Platform::Routine Cut(Platform::Timeline::PlayableDirector* player);
    Platform::Timeline::PlayableDirector* Player();
    void OnStopped();
    Platform::ListenerToken stoppedToken_ = 0;
    bool revealAsked_ = false;
};

class CardPackShowUI : public UI::DoTweenMode {
  public:
    // The paged card view (the first one below the panel when the template sets none).
    Platform::Ref<UI::ScrollViewPage> uiViewPage;

  protected:
    void OnCloned(const Platform::CloneMap& map) override { uiViewPage = map.Map(uiViewPage); }
    Platform::Routine OnPanelShow(std::any parameter) override;
    Platform::Routine OnPanelLeave() override;
};

class CardPackShowView : public Framework::Core::ViewController {
  public:
    using EventArg = Framework::Core::EventArg;
    void OnCardListBtn_Click(int nIndex, const EventArg& arg);
    void OnExtraCardBtn_Click(const EventArg& arg);
    void OnCardShowClose_Click(const EventArg& arg);
    void OnCardShowBackBtn_Click(const EventArg& arg);

    CardPackShowModel* model() const { return mCardPackShowModel.get(); }
    UI::ScrollViewPage* scrollViewPage() const { return mScrollViewPage.get(); }

  protected:
    Framework::Core::TaskPtr OnInitialize() override;

  private:
    std::shared_ptr<CardPackShowModel> mCardPackShowModel;
    Platform::Ref<Framework::UI::UILink> mUILink;
    Platform::Ref<UI::ScrollViewPage> mScrollViewPage;
};

// Gives the paged view one page per card page it holds (pages made this frame count from the
// next, once the ones they replace are gone).
void SyncRevealPages(UI::ScrollViewPage& pages);

}  // namespace Lobby
