#include "data/tables/ConfigLoader.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "containers/StringMap.h"
#include "data/tables/ActivityTemplateManager.h"
#include "data/tables/BonusShowManager.h"
#include "data/tables/CardTemplateManager.h"
#include "data/tables/CommonTipManager.h"
#include "data/tables/GameUtility.h"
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
#include "platform/app/EngineServices.h"
#include "platform/content/ContentAddress.h"
#include "platform/content/ContentSystem.h"
#include "platform/content/FolderContentProvider.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"

namespace Config {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;
using Platform::Content::TextAssetRequest;
using Platform::Content::TextAssetRequestPtr;

// Serves the sample content, completing the pending requests newest first, a few per frame.
class ReverseProvider : public Platform::Content::IContentProvider {
  public:
    // The address in `missing` fails even when its file exists, unless it also has an override,
    // since Pump looks at the overrides first.
    explicit ReverseProvider(size_t perFrame, std::string missing = {})
        : perFrame_(perFrame), missing_(std::move(missing)) {}

    // Serves `text` in place of the content of `address`.
    void Override(std::string address, std::string text) {
        overrides_[std::move(address)] = std::move(text);
    }

    TextAssetRequestPtr LoadTextAsync(std::string_view address) override {
        // The pending list and the caller share one request object, so completing it in Pump is
        // seen by the routine that awaits it.
        auto request = std::make_shared<TextAssetRequest>(std::string(address));
        pending_.push_back(request);
        ++requested;
        return request;
    }
    void Release(const TextAssetRequestPtr& request) override {
        request->MarkReleased();
        released.push_back(request->address());
        // The value -1 stands for no release yet. Later releases leave the first count alone, so
        // it shows how many tables existed when releasing began.
        tablesAtFirstRelease = tablesAtFirstRelease < 0
                                   ? static_cast<int>(ConfigLoader::allConfigs().size())
                                   : tablesAtFirstRelease;
    }
    void Pump() override {
        for (size_t n = 0; n < perFrame_ && !pending_.empty(); ++n) {
            // Taking from the back makes the loader's first request finish last. With 32 requests
            // and 5 per frame, the first call serves indexes 31 to 27 and the seventh serves 1 and
            // 0.
            TextAssetRequestPtr request = pending_.back();
            pending_.pop_back();
            std::string text, error;
            if (auto it = overrides_.find(request->address()); it != overrides_.end()) {
                request->Succeed(it->second);
            } else if (request->address() != missing_ &&
                       Platform::Content::ReadAsset(CLIENT_CONTENT_DIR, request->address(),
                                                    64u << 20, text, error)) {
                request->Succeed(std::move(text));
            } else {
                // For the `missing` address ReadAsset is never called, so `error` is still empty
                // and the fixed text is used.
                request->Fail(error.empty() ? "not in this test's catalogue" : error);
            }
            // Failures count too, so the total reaches 32 even when an asset is missing.
            ++completed;
        }
    }

    int requested = 0;
    int completed = 0;
    int tablesAtFirstRelease = -1;
    std::vector<std::string> released;

  private:
    size_t perFrame_;
    std::string missing_;
    std::vector<TextAssetRequestPtr> pending_;
    std::map<std::string, std::string> overrides_;
};

class ConfigLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The registry and the language index outlive a single test, so both are put into a known
        // state here, even after a test that stopped early at a failed ASSERT.
        ConfigLoader::Unload();
        GameUtility::SetCurrentLanguageIndex(LanguageIndex::CHINESE);
    }
    void TearDown() override { ConfigLoader::Unload(); }

    // Runs the loader to its end; returns the frames it took.
    int RunLoader(const std::shared_ptr<ReverseProvider>& provider) {
        // The hook holds its own shared pointer, so the provider lives as long as the hook does.
        engine_.AddFrameHook([provider] { provider->Pump(); });
        Platform::RoutineHandle handle = host_.StartRoutine(ConfigLoader::LoadAllConfigs(provider));
        EXPECT_TRUE(handle.isRunning());
        // No frame has been ticked yet, so this also shows that StartRoutine runs the routine up
        // to its first wait.
        EXPECT_EQ(provider->requested, 32);  // every request in flight before the first wait
        int frames = 0;
        int lastCompletionFrame = -1;
        // The cap of 100 frames turns a routine that never ends into a failed expectation below
        // instead of a hang.
        while (handle.isRunning() && frames < 100) {
            engine_.Tick(0.016);
            ++frames;
            if (provider->completed < 32) {
                // As long as one request is pending, no table may exist, not even one whose text
                // has already arrived.
                EXPECT_TRUE(ConfigLoader::allConfigs().empty()) << "frame " << frames;
                EXPECT_EQ(CardTemplateManager::instance(), nullptr);
            } else if (lastCompletionFrame < 0) {
                // Entered once, in the frame of the last completion. Parsing and releasing must
                // both have happened within that same Tick.
                lastCompletionFrame = frames;
                EXPECT_EQ(ConfigLoader::allConfigs().size(), 32u);  // all parsed in the same frame
                EXPECT_EQ(provider->released.size(), 32u);
                EXPECT_TRUE(handle.isRunning());  // one more frame to go
            }
        }
        // At 5 per frame the last completion falls in frame 7 (six frames serve 30, the seventh
        // the other 2), so the routine must end in frame 8.
        EXPECT_EQ(frames, lastCompletionFrame + 1);
        return frames;
    }

    Platform::Engine engine_;
    Platform::RoutineHost host_;
};

TEST_F(ConfigLoaderTest, LoadsTheSampleContentInLoadOrderAfterTheLastRequest) {
    // Capturing starts before the load, so any line logged by the loader or a parser fails the
    // test below.
    LogCapture log;
    auto provider = std::make_shared<ReverseProvider>(5);
    const int frames = RunLoader(provider);
    EXPECT_GE(frames, 8);  // 32 requests at 5 per frame, then one frame more

    const auto tables = ConfigLoader::Tables();
    const auto& created = ConfigLoader::allConfigs();
    ASSERT_EQ(created.size(), tables.size());
    for (size_t i = 0; i < tables.size(); ++i) {
        // LoadConfig appends to the registry as it is called, so equal positions prove that tables
        // were created in list order.
        EXPECT_EQ(created[i]->className(), tables[i].className);
        EXPECT_EQ(provider->released[i],
                  tables[i].address);  // released in list order, after all parses
    }
    // A smaller number would mean that a request was released while tables were still to be
    // created.
    EXPECT_EQ(provider->tablesAtFirstRelease, 32);
    // The sample content is clean: nothing is logged while it loads.
    for (const auto& e : log.entries()) ADD_FAILURE() << e.text;

    // These values are pinned to the sample rows and must change along with them.
    EXPECT_GT(CardTemplateManager::instance()->dataIdMap().size(), 30u);
    EXPECT_EQ(CardTemplateManager::instance()->FindCardId(101, 2), 1012);
    EXPECT_EQ(KingTemplateManager::instance()->dataIdMap().size(), 8u);  // four kings, four covers
    EXPECT_NE(ZhTCLanguageTemplate::instance()->GetTextByKey("card_name_101"), nullptr);
}

// Follows the references from one sample table into another, so that a row naming an absent skill,
// text, item or action fails here with its ID.
TEST_F(ConfigLoaderTest, SampleContentIsCoherent) {
    // All 32 requests complete in a single frame, since timing is not the subject here.
    auto provider = std::make_shared<ReverseProvider>(32);
    RunLoader(provider);
    // Capturing starts after the load, so the check at the end covers what the lookups in this
    // test log.
    LogCapture log;
    // Looks in the Simplified Chinese table; a text absent from the Traditional one is not noticed
    // here.
    auto hasText = [](int32_t key) {
        return ZhCNLanguageTemplate::instance()->dataIdMap().Contains(key);
    };
    auto hasTextKey = [&](std::string_view key) {
        // Text keys are turned into the integer keys of the language table through StringMap. An
        // empty key counts as a failure before any lookup.
        return !key.empty() && hasText(Qk::StringMap::instance().GetKey(key));
    };
    const auto& skills = SkillTemplateManager::instance()->dataIdMap();
    // Skill 0 passes as "no skill"; any other ID needs a row.
    auto skillOk = [&](int32_t id) { return id == 0 || skills.Contains(id); };

    std::set<int32_t> series;
    for (const auto& [id, card] : CardTemplateManager::instance()->dataIdMap()) {
        EXPECT_TRUE(skillOk(card.SkillID_1) && skillOk(card.SkillID_2)) << id;
        EXPECT_TRUE(hasText(card.nameIndex)) << id;
        EXPECT_GT(card.ArtResourceIndex, 0) << id;
        // A Type above 100 is checked as the ID of another card, which must exist.
        if (card.Type > 100) {
            EXPECT_NE(CardTemplateManager::instance()->dataIdMap().Find(card.Type), nullptr);
        }
        // The set keeps each series once, so several level 1 cards of one series add one to the
        // count. Cards of Type 2 are left out.
        if (card.Type != 2 && card.Level == 1) series.insert(card.SeriesID);
    }
    EXPECT_GE(series.size(), 12u);  // enough distinct cards for a deck
    for (const auto& [id, king] : KingTemplateManager::instance()->dataIdMap()) {
        EXPECT_TRUE(skillOk(king.SkillID_1)) << id;
        EXPECT_TRUE(hasText(king.NameIndex)) << id;
    }
    for (const auto& [id, zone] : WarZoneTemplateManager::instance()->dataIdMap()) {
        EXPECT_TRUE(skillOk(zone.SkillID_1) && skillOk(zone.SkillID_2)) << id;
        EXPECT_TRUE(hasText(zone.nameIndex)) << id;
    }
    for (const auto& [id, skill] : skills) EXPECT_TRUE(hasText(skill.descIndex)) << id;
    const auto& items = ItemTemplateManager::instance()->dataIdMap();
    for (const auto& [id, item] : items) {
        EXPECT_TRUE(hasTextKey(item.Name)) << id;
        // With effect 1 the first parameter is the ID of a row in the bonus table; for other
        // effects it is not checked.
        if (item.ItemEffectID == 1) {
            EXPECT_TRUE(BonusShowManager::instance()->dataIdMap().Contains(item.ItemEffectPara_1));
        }
    }
    for (const auto& [id, task] : TaskItemTemplateManager::instance()->dataIdMap()) {
        EXPECT_NE(task.Desc2, "undefined") << id;
        // A brace left in the text would be a placeholder that was not filled in.
        EXPECT_EQ(task.Desc2.find('{'), std::string::npos) << id;
        for (const ItemCount& r : task.Rewards()) EXPECT_TRUE(items.Contains(r.id)) << id;
    }
    // Every real-money goods row resolves, on each channel, to a charge row of its own that grants
    // what the goods row sells (the last match in table order wins, so a later row must not shadow
    // it).
    const auto& charges = *ChargeTemplateManager::instance();
    // The channel is part of the key, so one charge row may serve different goods on different
    // channels, but not two goods on the same channel.
    std::map<std::pair<int32_t, int32_t>, int32_t> goodsOfCharge;  // (channel, charge row) -> goods
    for (const auto& [id, goods] : GoodsTemplateManager::instance()->dataIdMap()) {
        EXPECT_TRUE(ShopTemplateManager::instance()->dataIdMap().Contains(goods.ShopID)) << id;
        EXPECT_TRUE(items.Contains(goods.ObjectID)) << id;
        // Goods not sold for real money have had their shop and item checked by now and need no
        // charge row.
        if (!goods.IsRealMoney()) continue;
        for (int32_t channel : {1, 13}) {
            const ChargeTemplateConfig* charge = charges.FindChargeForGoods(goods, channel);
            // ASSERT ends the test here because the pointer is dereferenced right after.
            ASSERT_NE(charge, nullptr) << id << " on channel " << channel;
            EXPECT_EQ(charge->Object_1_Count, goods.StackCount) << id << " on channel " << channel;
            // try_emplace leaves an existing entry in place and returns it, so the message can
            // name both goods. If 888801 and 888802 both resolved to charge 1 on channel 1, the
            // second insertion would fail.
            const auto [at, added] = goodsOfCharge.try_emplace({channel, charge->ID}, id);
            EXPECT_TRUE(added) << id << " and " << at->second << " share charge row " << charge->ID
                               << " on channel " << channel;
        }
    }
    // Expected results for exact pairs: goods 888801 must resolve to charge row 1 at 6 CNY on
    // channel 1, and to row 5 at 6 USD on channel 13. The loop above proves that rows are
    // distinct, this list that they are the right ones.
    const struct {
        int32_t goods, channel, charge, price;
        const char* currency;
    } sold[] = {
        {888801, 1, 1, 6, "CNY"},  {888802, 1, 2, 30, "CNY"},  {888803, 1, 9, 98, "CNY"},
        {888801, 13, 5, 6, "USD"}, {888802, 13, 6, 30, "USD"}, {888803, 13, 10, 98, "USD"},
        {200101, 1, 3, 1, "CNY"},  {200201, 13, 8, 68, "USD"},
    };
    for (const auto& c : sold) {
        const GoodsConfig* goods = GoodsTemplateManager::instance()->dataIdMap().Find(c.goods);
        ASSERT_NE(goods, nullptr) << c.goods;
        const ChargeTemplateConfig* charge = charges.FindChargeForGoods(*goods, c.channel);
        ASSERT_NE(charge, nullptr) << c.goods << " on channel " << c.channel;
        EXPECT_EQ(charge->ID, c.charge) << c.goods << " on channel " << c.channel;
        EXPECT_EQ(charge->Price, c.price) << c.goods << " on channel " << c.channel;
        EXPECT_EQ(ChargeTemplateManager::GetCurrencyCode(charge->Unit), c.currency) << c.goods;
    }
    for (int32_t shop : ShopTemplateManager::kShopIds)
        EXPECT_TRUE(ShopTemplateManager::instance()->dataIdMap().Contains(shop));
    for (const auto& [id, tip] : CommonTipManager::instance()->dataIdMap())
        EXPECT_TRUE(hasTextKey(tip.Content)) << id;
    // Tests that the optional holds a value, so a parameter of 0 passes, and so does an empty
    // text, which GetInt reads as 0.
    for (int32_t param : {201001, 201002, 208001, 208004, 208005})
        EXPECT_TRUE(PublicGlobalParaManager::instance()->GetInt(param)) << param;
    for (const auto& [id, step] : CollectionManager::instance()->dataIdMap())
        EXPECT_TRUE(TaskItemTemplateManager::instance()->dataIdMap().Contains(step.TaskID)) << id;
    for (const auto& [id, trigger] : TutorialTriggerTemplateManager::instance()->dataIdMap()) {
        // Besides pointing to an existing action, each trigger must have had its event parameters
        // accepted.
        EXPECT_TRUE(trigger.eventParamsValid) << id;
        EXPECT_TRUE(
            TutorialActionTemplateManager::instance()->dataIdMap().Contains(trigger.ActionID))
            << id;
    }
    // The lowest score has to fall into a rank, and the returned pointer is used unchecked.
    EXPECT_EQ(RankTemplateManager::instance()->GetRankConfigByScore(0)->ID, 1);
    EXPECT_TRUE(MailTemplateManager::instance()->BuildMail(1));
    EXPECT_EQ(GameUtility::GetLanguageByKey("sys_loading_tip"), "正在加载\n请稍候……");
    // The same key must now give the Traditional text, which shows that the lookup follows the
    // current index. The index is set back afterwards.
    GameUtility::SetCurrentLanguageIndex(LanguageIndex::TRADITIONALCHINESE);
    EXPECT_EQ(GameUtility::GetLanguageByKey("sys_loading_tip"), "正在加載\n請稍候……");
    GameUtility::SetCurrentLanguageIndex(LanguageIndex::CHINESE);
    for (const auto& e : log.entries()) ADD_FAILURE() << e.text;
}

TEST_F(ConfigLoaderTest, MissingAssetGivesAnEmptyTableAndTheRestLoads) {
    LogCapture log;
    auto provider = std::make_shared<ReverseProvider>(7, "Config/卡牌模板表CardTemplate.csv");
    // One numeric cell holds "fast" and the other a valid 1.5, so a bad cell and a good one meet
    // in the same column.
    provider->Override("Config/地图模板表MapTemplate.csv",
                       "ID\tBattleSceneBg\tPlayCardTimeExtraMax\n1\tbg\tfast\n2\tbg2\t1.5\n");
    RunLoader(provider);
    // The malformed map line keeps its good cells; every other table loads.
    ASSERT_EQ(MapTemplateManager::instance()->dataIdMap().size(), 2u);
    // The error line names the class, the column and the cell's content, which is enough to find
    // the bad cell in the source table.
    EXPECT_TRUE(
        log.Has(LogLevel::Error,
                "表解析出错，类型名MapTemplateManager，字段名PlayCardTimeExtraMax,内容fast"));
    ASSERT_EQ(ConfigLoader::allConfigs().size(), 32u);
    // The instance must exist although its asset failed; readers then see an empty map instead of
    // a null pointer.
    ASSERT_NE(CardTemplateManager::instance(), nullptr);
    EXPECT_TRUE(CardTemplateManager::instance()->dataIdMap().empty());
    // With no rows the search gives -1.
    EXPECT_EQ(CardTemplateManager::instance()->FindCardId(101, 1), -1);
    EXPECT_FALSE(KingTemplateManager::instance()->dataIdMap().empty());
    // Matches part of the line, since the loader appends a comma and the provider's reason after
    // the address.
    EXPECT_TRUE(log.Contains("配置表资源加载失败,地址:Config/卡牌模板表CardTemplate.csv"));
}

TEST_F(ConfigLoaderTest, LoadsThroughTheProcessContentSystem) {
    LogCapture log;
    Platform::InstallEngineServices(engine_);
    Platform::Content::ContentSystem::SetProvider(
        std::make_shared<Platform::Content::FolderContentProvider>(CLIENT_CONTENT_DIR));
    // The overload without arguments fetches the provider during this call, so SetProvider has to
    // come first.
    Platform::RoutineHandle handle = host_.StartRoutine(ConfigLoader::LoadAllConfigs());
    for (int frame = 0; frame < 20 && handle.isRunning(); ++frame) engine_.Tick(0.016);
    // The provider is process-wide, so it is reset before the first ASSERT, which could leave the
    // test early and hand it on to later tests.
    Platform::Content::ContentSystem::SetProvider(nullptr);
    EXPECT_TRUE(handle.isDone());
    ASSERT_EQ(ConfigLoader::allConfigs().size(), 32u);
    EXPECT_FALSE(CardTemplateManager::instance()->dataIdMap().empty());
    EXPECT_FALSE(ZhTCLanguageTemplate::instance()->dataIdMap().empty());
    for (const auto& e : log.entries()) ADD_FAILURE() << e.text;
}

TEST_F(ConfigLoaderTest, UnloadDisposesAndDropsEveryTable) {
    // Calls LoadConfig directly, with no provider or routine, so the registry holds just this one
    // table.
    ConfigLoader::LoadConfig<RankTemplateManager>("ID\tMinScore\tMaxScore\n1\t0\t10\n");
    ASSERT_NE(RankTemplateManager::instance(), nullptr);
    EXPECT_EQ(RankTemplateManager::instance()->dataIdMap().size(), 1u);
    ConfigLoader::Unload();
    EXPECT_TRUE(ConfigLoader::allConfigs().empty());
    // Dropping the manager must also clear the pointer it published, or readers would reach a
    // destroyed table.
    EXPECT_EQ(RankTemplateManager::instance(), nullptr);
}

}  // namespace
}  // namespace Config
