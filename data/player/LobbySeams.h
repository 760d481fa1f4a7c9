#pragma once
// What the player records need of the lobby and the UI kit, which sit above them: the red-point
// store, the reward dialog, the currency bar's view model and the kit's global named-button click
// event. Each is an interface with a do-nothing default; the composition root (or a test) installs
// the real one. Installed objects are not owned and must outlive their installation.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/CardTemplateManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/KingTemplateManager.h"
#include "protocol/Messages.h"

namespace LogicData {

// The red-point paths of the card upgrade notice.
namespace RedPointPathDefine {
inline constexpr std::string_view CardListFunction = "HomeMain/Book/CardTab/CardListFunction";
inline constexpr std::string_view CardInfoFunction =
    "HomeMain/Book/CardTab/CardListFunction/CardInfoFunction";
inline constexpr std::string_view FuncitionTabLvUp =
    "HomeMain/Book/CardTab/CardListFunction/CardInfoFunction/FuncitionTabLvUp";
}  // namespace RedPointPathDefine

// New-content markers and red-point counts.
class IRedPointStore {
  public:
    virtual ~IRedPointStore() = default;
    virtual void UpdateItemBaseRedPoint(const Config::ItemConfig& rItemConfig, int32_t nCount) {}
    virtual void UpdatCardRedPoint(const Config::CardConfig& rCardConfig, int32_t nCount) {}
    virtual void UpdatKingRedPoint(const Config::KingConfig& rKingConfig, int32_t nCount) {}
    // The node "<path>_<suffix>" (the path alone for an empty suffix) set to exactly nCount.
    virtual void UpdateCount(std::string_view path, std::string_view rSuffix, int32_t nCount) {}
    // The same node and its subtree cleared, when it exists.
    virtual void ClearCount(std::string_view path, std::string_view rSuffix) {}
};

// The reward dialog: one cell per received item, in order.
class IRewardDialog {
  public:
    virtual ~IRewardDialog() = default;
    virtual void Open(const std::vector<msg::Item>& items) {}
};

// The currency bar's view model: re-reads the owned currency counts.
class ICurrencyModel {
  public:
    virtual ~ICurrencyModel() = default;
    virtual void InitCurrencyData() = 0;
};

// Hands out the view models the records touch. Asked at every use, never kept: after a return to
// the login screen the registry hands out fresh instances.
class IViewModelProvider {
  public:
    virtual ~IViewModelProvider() = default;
    // The registry's currency model; null when there is none.
    virtual ICurrencyModel* GetCurrencyModel() { return nullptr; }
};

// The kit's global named-button click event: handlers run in the order they were added.
class IGlobalButtonClickEvent {
  public:
    using Handler = std::function<void(const std::string& btnName)>;
    virtual ~IGlobalButtonClickEvent() = default;
    // Adds the handler after those already there; returns a token for Remove.
    virtual uint64_t Add(Handler handler) = 0;
    virtual void Remove(uint64_t token) = 0;
};

// The installed seams. Setting null restores the do-nothing default (no click event at all).
class LobbySeams {
  public:
    static IRedPointStore& redPoints();
    static IRewardDialog& rewardDialog();
    static IViewModelProvider& viewModels();
    // Null when the kit's event is not installed: the event centre then subscribes to nothing.
    static IGlobalButtonClickEvent* buttonClickEvent();

    static void SetRedPoints(IRedPointStore* store);
    static void SetRewardDialog(IRewardDialog* dialog);
    static void SetViewModels(IViewModelProvider* provider);
    static void SetButtonClickEvent(IGlobalButtonClickEvent* event);
};

}  // namespace LogicData
