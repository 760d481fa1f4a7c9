/*
 * Turns a fixed list of content addresses into registered, parsed tables. Each entry of the list
 * ties an address to functions instantiated for one manager class, so the loading routine can
 * treat all tables alike: it requests by address, waits, then calls the entry's load function,
 * which adds the manager to the shared registry. Entries and requests are matched by index, so
 * both must keep the same order. Unload empties the registry and is also run by the application's
 * unloading listener.
 */
#include "data/tables/ConfigLoader.h"

#include "containers/GLog.h"
#include "data/tables/ActivityTemplateManager.h"
#include "data/tables/BonusShowManager.h"
#include "data/tables/CardTemplateManager.h"
#include "data/tables/CommonTipManager.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/KingTemplateManager.h"
#include "data/tables/LanguageTemplate.h"
#include "data/tables/MailTemplateManager.h"
#include "data/tables/MapTemplateManager.h"
#include "data/tables/RankTemplateManager.h"
#include "data/tables/ShopTemplateManager.h"
#include "data/tables/SkillTemplateManager.h"
#include "data/tables/TaskItemTemplateManager.h"
#include "data/tables/TutorialTriggerTemplateManager.h"
#include "platform/app/Application.h"
#include "platform/content/ContentSystem.h"

namespace Config {

namespace {

template <typename T>
std::string HeaderOf() {
    // The tab goes in front of every name but the first, so columns ID and Data give "ID\tData"
    // with no trailing tab.
    std::string header;
    for (const auto& column : T::Row::Columns().columns()) {
        if (!header.empty()) header += '\t';
        header += column.name;
    }
    return header;
}

template <typename T>
constexpr ConfigLoader::TableEntry Entry(std::string_view address) {
    // The entry keeps a view of the address, so the characters must outlive it, as string literals
    // do. The lambda captures nothing, which lets it convert to the plain function pointer that
    // the entry stores.
    return ConfigLoader::TableEntry{
        address, T::kClassName, &ConfigLoader::LoadConfig<T>,
        []() -> std::unique_ptr<IConfigTable> { return std::make_unique<T>(); }, &HeaderOf<T>};
}

// The order here decides the order of requests, of parsing and of disposal in Unload.
const ConfigLoader::TableEntry kTables[] = {
    Entry<BuffTemplateManager>("Config/BUFF模板表BuffTemplate.csv"),
    Entry<KingTemplateManager>("Config/君主模板表KingTemplate.csv"),
    Entry<CardTemplateManager>("Config/卡牌模板表CardTemplate.csv"),
    Entry<CardLevelManager>("Config/卡牌等级表CardLevel.csv"),
    Entry<ItemTemplateManager>("Config/物品模板表ItemTemplate.csv"),
    Entry<MapTemplateManager>("Config/地图模板表MapTemplate.csv"),
    Entry<WarZoneTemplateManager>("Config/战区模板表WarZoneTemplate.csv"),
    Entry<SkillTemplateManager>("Config/技能模板表SkillTemplate.csv"),
    Entry<ZhCNLanguageTemplate>("Config/语言中文简体表LanguageZhCN.csv"),
    Entry<ZhTCLanguageTemplate>("Config/语言中文繁体表LanguageZhTC.csv"),
    Entry<CommonTipManager>("Config/通用提示表CommonTip.csv"),
    Entry<MailTemplateManager>("Config/邮件模板表MailTemplate.csv"),
    Entry<ShopTemplateManager>("Config/商店模板表ShopTemplate.csv"),
    Entry<GoodsTemplateManager>("Config/商品模板表GoodsTemplate.csv"),
    Entry<TutorialTriggerTemplateManager>("Config/教学触发表GuideTrigger.csv"),
    Entry<TutorialActionTemplateManager>("Config/教学动作表GuideAction.csv"),
    Entry<ActivityTemplateManager>("Config/活动模板表ActivityTemplate.csv"),
    Entry<ActivityDailyBoxManager>("Config/活动-日常宝箱表ActivityDailyBox.csv"),
    Entry<RoleLevelTemplateManager>("Config/角色等级表RoleLevel.csv"),
    Entry<RankTemplateManager>("Config/段位模板表RankTemplate.csv"),
    Entry<TaskItemTemplateManager>("Config/任务模板表TaskTemplate.csv"),
    Entry<BattlePassLvRewardManager>("Config/通行证等级奖励表BattlePassLvReward.csv"),
    Entry<BattlePassTemplateManager>("Config/通行证模板表BattlePassTemplate.csv"),
    Entry<PublicGlobalParaManager>("Config/全局参数表PublicGlobalPara.csv"),
    Entry<ActivityCheckInManager>("Config/活动-签到表ActivityCheckIn.csv"),
    Entry<ActivityVipCardManager>("Config/活动-VIP卡表ActivityVipCard.csv"),
    Entry<ChargeTemplateManager>("Config/充值模板表ChargeTemplate.csv"),
    Entry<SeasonTemplateManager>("Config/赛季模板表SeasonTemplate.csv"),
    Entry<RankRewardManager>("Config/段位奖励表RankReward.csv"),
    Entry<FunctionUnlockManager>("Config/功能解锁表FunctionUnlock.csv"),
    Entry<BonusShowManager>("Config/随机事件展示表BonusShow.csv"),
    Entry<CollectionManager>("Config/活动-收集表ActivityCollection.csv"),
};

}  // namespace

std::span<const ConfigLoader::TableEntry> ConfigLoader::Tables() {
    return kTables;
}

Platform::Routine ConfigLoader::LoadAllConfigs() {
    // This overload is no coroutine itself, so the provider is read at the call and not when the
    // returned routine first runs.
    return LoadAllConfigs(Platform::Content::ContentSystem::provider());
}

// The provider is taken by value because the coroutine frame must own it across the waits; a
// reference could dangle once the caller has returned.
Platform::Routine ConfigLoader::LoadAllConfigs(
    std::shared_ptr<Platform::Content::IContentProvider> provider) {
    Subscribe();
    if (!provider) {
        Qk::GLog::LogError("ConfigLoader: no content provider, the tables load empty");
        // Loading empty text still creates each manager, so the tables are registered on this path
        // too.
        for (const TableEntry& table : kTables) table.load({});
        co_await Platform::NextFrame();
        co_return;
    }
    // Every request is in flight before the first wait.
    std::vector<Platform::Content::TextAssetRequestPtr> requests;
    requests.reserve(std::size(kTables));
    for (const TableEntry& table : kTables)
        requests.push_back(provider->LoadTextAsync(table.address));
    for (const auto& request : requests) co_await request;
    // All tables in load order, within this one step.
    for (size_t i = 0; i < requests.size(); ++i) {
        // A null request and a failed one take the same path: an error line, then an empty table.
        const auto& request = requests[i];
        if (request && request->succeeded()) {
            kTables[i].load(request->text());
        } else {
            std::string line = "配置表资源加载失败,地址:";
            line.append(kTables[i].address);
            if (request && !request->error().empty()) line.append(",").append(request->error());
            Qk::GLog::LogError(line);
            kTables[i].load({});
        }
    }
    // Releasing waits until the loop above has read every text.
    for (const auto& request : requests)
        if (request) provider->Release(request);
    co_await Platform::NextFrame();
}

void ConfigLoader::Unload() {
    // Two passes: each manager is disposed while all the others still exist, and destruction
    // starts after the last Dispose. With an empty registry both steps do nothing, so repeated
    // calls are harmless.
    for (auto& table : s_allConfigs) table->Dispose();
    s_allConfigs.clear();
}

void ConfigLoader::Subscribe() {
    // The initialiser of a local static runs once, so the listener is added a single time although
    // every LoadConfig call comes through here.
    static const bool subscribed = [] {
        Platform::Application::AddUnloadingListener([] { Unload(); });
        return true;
    }();
    (void)subscribed;
}

void ConfigLoader::LogLoadFailure(std::string_view className, std::string_view failure) {
    std::string line = "Config.";
    line.append(className).append("表解析错误");
    Qk::GLog::LogError(line);
    Qk::GLog::LogError(failure);
}

}  // namespace Config
