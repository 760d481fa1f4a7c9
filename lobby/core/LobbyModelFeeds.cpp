/*
 * Makes a group of feeds look like a single lobby model object. The shell hook holds a registry
 * whose Fetch hands out one shared list, and a call on that list is repeated on its feeds. Add and
 * Remove change the same list in place, so they work before or after Install and take effect
 * without fetching again.
 */
#include "lobby/core/LobbyModelFeeds.h"

#include <algorithm>
#include <vector>

namespace Lobby {

namespace {

// Forwards each entry with its arguments unchanged. A new entry in ILobbyModels needs an override
// here too, or the feeds will not receive it through this list.
class FeedList final : public Game::ILobbyModels {
  public:
    // Shared ownership keeps a feed alive at least until it is removed.
    std::vector<std::shared_ptr<Game::ILobbyModels>> feeds;

    void MailProfileFromSer(const msg::MailProfile& p, bool isNew) override {
        Each([&](Game::ILobbyModels& f) { f.MailProfileFromSer(p, isNew); });
    }
    void SetMailReady() override {
        Each([&](Game::ILobbyModels& f) { f.SetMailReady(); });
    }
    void RefreshNoticeList(const msg::RspNoticeInfo& n) override {
        Each([&](Game::ILobbyModels& f) { f.RefreshNoticeList(n); });
    }
    void SetActChangeState(const msg::ActChangeState& s) override {
        Each([&](Game::ILobbyModels& f) { f.SetActChangeState(s); });
    }
    void SetBoxInfo(const msg::ActBoxInfo& i) override {
        Each([&](Game::ILobbyModels& f) { f.SetBoxInfo(i); });
    }
    void SetVipCardInfos(const msg::RspVipCardInfo& i) override {
        Each([&](Game::ILobbyModels& f) { f.SetVipCardInfos(i); });
    }
    void RefreshLvAndExp() override {
        Each([&](Game::ILobbyModels& f) { f.RefreshLvAndExp(); });
    }
    void RefreshMatchTiers() override {
        Each([&](Game::ILobbyModels& f) { f.RefreshMatchTiers(); });
    }
    void RefreshSeason() override {
        Each([&](Game::ILobbyModels& f) { f.RefreshSeason(); });
    }
    void CardBagItemFromS2CItem() override {
        Each([&](Game::ILobbyModels& f) { f.CardBagItemFromS2CItem(); });
    }
    void RefreshShopState(const msg::ShopRefresh& r) override {
        Each([&](Game::ILobbyModels& f) { f.RefreshShopState(r); });
    }
    void RefreshGiftShopState(const msg::ShopRefresh& r) override {
        Each([&](Game::ILobbyModels& f) { f.RefreshGiftShopState(r); });
    }
    void SeasonChange(const msg::RspSeasonChange& c) override {
        Each([&](Game::ILobbyModels& f) { f.SeasonChange(c); });
    }
    void RefreshDataFromSer(const msg::BltPassInfo& i) override {
        Each([&](Game::ILobbyModels& f) { f.RefreshDataFromSer(i); });
    }

  private:
    // Runs over a copy of the list. If feed A removes feed B during a call, B is kept alive by the
    // copy and still gets that call; a feed added meanwhile is first called the next time.
    template <typename Call>
    void Each(const Call& call) {
        const auto current = feeds;  // a feed may add or remove feeds while it runs
        for (const auto& f : current) call(*f);
    }
};

// Created on first use, so a feed can be added whatever ran before.
const std::shared_ptr<FeedList>& feedList() {
    static const auto list = std::make_shared<FeedList>();
    return list;
}

class FeedRegistry final : public Game::ILobbyModelRegistry {
  public:
    // Only the counter moves, for example from 0 to 1; the feeds stay registered across
    // generations.
    void Initialize() override { ++generation_; }
    uint64_t generation() const override { return generation_; }
    std::shared_ptr<Game::ILobbyModels> Fetch() override { return feedList(); }

  private:
    uint64_t generation_ = 0;
};

}  // namespace

void LobbyModelFeeds::Install() {
    // One registry serves every install, so the address comparison below is meaningful and the
    // generation count survives a reset of the hooks.
    static const auto registry = std::make_shared<FeedRegistry>();
    // Installed again after the hooks were reset (tests reset them between cases).
    if (&Game::ShellHooks::lobbyModels() != registry.get())
        Game::ShellHooks::SetLobbyModels(registry);
}

// Duplicates are recognised by pointer, so two separate objects of the same class are both kept.
// Appending at the end sets the calling order.
void LobbyModelFeeds::Add(std::shared_ptr<Game::ILobbyModels> feed) {
    if (!feed) return;
    auto& all = feedList()->feeds;
    if (std::find(all.begin(), all.end(), feed) == all.end()) all.push_back(std::move(feed));
}

// Removing a feed that is not in the list changes nothing, and the others keep their order.
void LobbyModelFeeds::Remove(const std::shared_ptr<Game::ILobbyModels>& feed) {
    auto& all = feedList()->feeds;
    all.erase(std::remove(all.begin(), all.end(), feed), all.end());
}

}  // namespace Lobby
