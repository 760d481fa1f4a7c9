/*
 * Wires the pack opening screen, the card reveal and the shop's card panel into the lobby when
 * installed and takes the hooks out again when uninstalled. Draw answers enter through a
 * registered receiver that passes them to the view models, card previews go through the item
 * window hook, and reveal pages get their card views from a maker coroutine. Install and uninstall
 * share one static receiver, so the object removed is the one that was added.
 */
#include "lobby/shop/PackShopInstall.h"

#include <memory>

#include "battle/presentation/views/CardPreviewLobby.h"
#include "battle/presentation/views/DepthProcessor.h"
#include "lobby/core/HomeReceivers.h"
#include "lobby/dialogs/RewardPopup.h"
#include "lobby/shop/CardPackOpenModel.h"
#include "lobby/shop/CardPackShowModel.h"
#include "lobby/shop/LinkAnchors.h"
#include "lobby/shop/PackCardViews.h"
#include "lobby/shop/ShopCardInfo.h"
#include "shell/ui/templates/ObjectTemplate.h"

namespace Lobby {

namespace {

template <typename M>
std::shared_ptr<M> Get() {
    return Framework::Core::ViewModelManager::Instance().GetViewModel<M>();
}

class PackReceivers final : public IHomeReceivers {
  public:
    void ShowEffect() override { Get<CardPackOpenModel>()->ShowEffect(); }
    void ShowCardResult(const msg::RspDrawCardPackage& draw) override {
        Get<CardPackShowModel>()->ShowCardResult(draw.awards());
    }
    void DrawCardPackageRefused() override { Get<CardPackOpenModel>()->DrawRefused(); }
};

// The item window's card preview opens the shop's card panel (in preview mode when asked).
class ShopItemWindows final : public IItemWindows {
  public:
    void ShowCardPreview(int32_t cardId, bool isPreview) override {
        // The preview state is set before the panel opens, so the panel finds the model ready.
        // Without the flag the model keeps the goods and mode it already has.
        if (isPreview) Get<ShopCardInfoModel>()->ShowPreviewCardInfo(cardId);
        OpenShopCardInfo(cardId);
    }
};

// The reveal's card pages show the pooled detail card of the lobby's card views.
Platform::Routine MakeCardView(const Config::CardConfig& row,
                               Platform::Ref<Platform::Transform> parent,
                               PackCardViews::Receiver done) {
    using Battle::Presentation::CardPreviewInfo;
    // The callback may take done by reference because the coroutine frame holds that parameter
    // until the await ends. The row is itself a reference, so the caller must keep it alive until
    // then.
    co_await CardPreviewInfo::CreateFromPool(
        &row, std::move(parent), [&done](Platform::GameObject* go, CardPreviewInfo* view) {
            Platform::Ref<CardPreviewInfo> card(view);
            PackCardView made;
            made.object = go;
            // Both closures can run long after this routine has ended, so they ask the Ref for the
            // view on each call and do nothing when it gives null.
            made.setDepth = [card](int sortingLayer, int startOrder) {
                CardPreviewInfo* v = card.get();
                if (auto* depth = v ? v->depthProcessor() : nullptr) {
                    depth->SetRenderLayer(sortingLayer);
                    depth->SetStartOrder(startOrder);
                }
            };
            made.free = [card] {
                if (CardPreviewInfo* v = card.get()) v->FreeSelf();
            };
            done(std::move(made));
        });
}

struct Installed {
    std::shared_ptr<PackReceivers> receivers = std::make_shared<PackReceivers>();
};

Installed& installed() {
    static Installed i;
    return i;
}

}  // namespace

void InstallPacksAndShopScreens() {
    LinkCardBoxCell();
    LinkCardPackOpenWindow();
    LinkRevealWindows();
    LinkPackCardPage();
    LinkShopWindow();
    HomeReceivers::Add(installed().receivers);
    ItemWindows::Set(std::make_shared<ShopItemWindows>());
    PackCardViews::Set(MakeCardView);
}

void UninstallPacksAndShopScreens() {
    HomeReceivers::Remove(installed().receivers);
    ItemWindows::Set(nullptr);
    PackCardViews::Set(nullptr);
}

}  // namespace Lobby
