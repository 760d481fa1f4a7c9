#pragma once
// Where the lobby proxy's successful answers go: the screens and view models that wait for them
// (card bag, mail, shop, packs, activities, check-in, season pass, rank ladder, the main panel,
// the match-wait and rename popups, the developer console). Those screens are built on top of
// this proxy; each one fills its entries of the installed receiver. The default does nothing, so
// an answer whose screen is not there yet is dropped without harm.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "protocol/Messages.h"

namespace Lobby {

class IHomeReceivers {
  public:
    virtual ~IHomeReceivers() = default;
    // Matchmaking.
    virtual void OpenMatchWait() {}
    virtual void CloseMatchWait() {}
    // Decks (card bag model).
    virtual void DecksFromS2CDecks(const msg::Decks& decks) {}
    virtual void SyncCurrBookDeckName() {}
    virtual void BookDeckNameError() {}
    // Developer console.
    virtual void GMConmmandsInit(const msg::GMList& list) {}
    // Mail.
    virtual void MailListFromSer(const msg::MailList& list) {}
    virtual void MailReadSerCallback() {}
    virtual void MailReceiveSerCallback(const msg::MailReceive& receive) {}
    virtual void MailReceiveAllSerCallback(const msg::MailReceive& receive) {}
    virtual void MailDeleteSerCallback() {}
    virtual void MailDeleteAllSerCallback(const msg::MailDeleteAll& deleted) {}
    virtual void SerDelMail(const msg::SyncDelMail& deleted) {}
    // Renaming and ornaments (main panel, rename model and popup).
    virtual void ChangeRoleNameSuccess(const std::string& name) {}
    virtual void OnChangeNameSuccess() {}
    virtual void CloseRoleNameUI() {}
    virtual void ChangeOrnamentInfoSuccess() {}
    // Packs.
    virtual void ShowEffect() {}
    virtual void ShowCardResult(const msg::RspDrawCardPackage& draw) {}
    // A refused draw: the pack screen gives the box it sent back to the strip.
    virtual void DrawCardPackageRefused() {}
    // Shop and the activity window's gift page.
    virtual void ShopListFromSer(const msg::ShopList& list) {}
    virtual void InitGiftPage(const msg::ShopList& list) {}
    virtual void SetBuyGoodsItem(const msg::RspBuyGoods& bought) {}
    virtual void OnGiftBuyCB(const msg::RspBuyGoods& bought) {}
    // Activities and daily boxes.
    virtual void SetActState(const msg::ActState& state) {}
    virtual void SetBoxNewAward(const msg::ActBoxAward& award) {}
    // Card level-up.
    virtual void OnCardLevelUpSuccess() {}
    // Check-in.
    virtual void SetCheckInData(const msg::RspCheckInData& data) {}
    virtual void OnDoCheckInCallBack(const msg::RspDoCheckIn& result) {}
    // Season pass and rank ladder.
    virtual void RefreshLvExpFromSer(const msg::BltPassLvAndExp& lvExp) {}
    virtual void RefreshAwardFromSer(const msg::RspSeasonAwardInfo& info) {}

    // Lobby entry: the model steps of the first entry after a login, in this order (currency
    // icons, pass server data, task lists, rank ladder, shop; then the stored red-point markers
    // once the record's flag is cleared), and the steps of every entry.
    virtual void InitCurrencyIcon() {}
    virtual void InitBattlePassSerData() {}
    virtual void TaskDataInit() {}
    virtual void RankInitializeByView() {}
    virtual void ShopInitData() {}
    virtual void InitRedPoint() {}
    // The developer console's flag from the login answer.
    virtual bool GMEnable() const { return false; }
    virtual void OpenGmTool() {}
    // Sends the season evaluation when a season change is pending.
    virtual void SendSerSeasonEval() {}
    // The card ids of the owned-card list, in its order (the card bag model).
    virtual std::vector<int32_t> CardBagCardIds() const { return {}; }
};

// The installed receivers. `get()` forwards each answer to every added receiver in the order
// they were added (`GMEnable` reads true if any does; `CardBagCardIds` is the first non-empty
// list), so each screen adds one receiver overriding only its own entries.
class HomeReceivers {
  public:
    // Never null: with nothing added every answer is dropped.
    static IHomeReceivers& get();
    // Replaces every added receiver with this one (null: none).
    static void Set(std::shared_ptr<IHomeReceivers> receivers);
    // Adds a receiver once; removing an absent one does nothing.
    static void Add(std::shared_ptr<IHomeReceivers> receivers);
    static void Remove(const std::shared_ptr<IHomeReceivers>& receivers);
};

}  // namespace Lobby
