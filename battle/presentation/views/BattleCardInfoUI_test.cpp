// The battle's card information popup: its breakdown rows (the table value, then each
// modification with its sign and colour), the one request per card and round while it polls,
// the rows built once per opening, and nothing built after a close or without a configuration.
#include "battle/presentation/views/BattleCardInfoUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/logic/BattleMainLogic.h"
#include "battle/logic/data/BattleDataManager.h"
#include "battle/logic/fixtures/BattleTestFixtures.h"
#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/BattleSystems.h"
#include "data/tables/CardTemplateManager.h"
#include "data/tables/LanguageTemplate.h"
#include "platform/app/EngineServices.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/ui/graphics/Text.h"
#include "protocol/Messages.h"
#include "shell/utility/GameUtility.h"

namespace Battle::Presentation {
namespace {

using Oper = Data::BattleAttributeInfoData::Oper;
using Platform::GameObject;

class BattleCardInfoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform::InstallEngineServices(engine);
        language.ProcessCSV(
            "ID\tKey\tText\n"
            "1\tUI_BattleCardInfo_1\t基础值\n"
            "2\tc1\t火焰卫士\n");
        logic = BattleMainLogic::Create();
        logic->Init("room", 1);
        data = logic->dataManager();
        Battle::Testing::StartGame(*data);
        data->attributeInfoDataManager = std::make_unique<Data::BattleAttributeInfoDataManager>(
            [this](int32_t guid) { requests.push_back(guid); });
        BattleModelSource::dataRootOverride = data;
        // Card 1001: cost 1, power 2 in the table; 3 on the board.
        data->AddHandCard(1001, kGuid, 3, 1, 0, 0, Data::ProcessOwnerType::CARD,
                          Data::CardRoleData::ProcessSource::ROUND_START);

        auto* root = GameObject::Create("BattleCardInfoUI");
        root->SetActive(false);
        popup = root->AddComponent<BattleCardInfoUI>();
        popup->powerItemFactory = Platform::Ref<GameObject>(MakeRow(root, "PowerItem"));
        popup->costItemFactory = Platform::Ref<GameObject>(MakeRow(root, "CostItem"));
        popup->powerAttachParent = Child(root, "PowerList");
        popup->costAttachParent = Child(root, "CostList");
        root->SetActive(true);
    }
    void TearDown() override {
        BattleModelSource::dataRootOverride = nullptr;
        logic->Destroy();
    }
    static Platform::Ref<Platform::Transform> Child(GameObject* parent, const char* name) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return Platform::Ref<Platform::Transform>(go->transform());
    }
    // A row template: background, value (icon, text) and label, as the shipped template.
    static GameObject* MakeRow(GameObject* parent, const char* name) {
        auto* row = Child(parent, name)->gameObject();
        Child(row, "Bg");
        auto value = Child(row, "Value");
        Child(value->gameObject(), "Icon");
        Child(value->gameObject(), "Text")->gameObject()->AddComponent<Platform::Text>();
        Child(row, "Label")->gameObject()->AddComponent<Platform::Text>();
        row->SetActive(false);
        return row;
    }
    struct Row {
        std::string label, value;
        Platform::Color color;
    };
    static std::vector<Row> Rows(Platform::Transform* list) {
        std::vector<Row> out;
        for (int i = 0; i < list->childCount(); ++i) {
            Platform::Transform* row = list->GetChild(i);
            auto* value = row->GetChild(1)->GetChild(1)->GetComponent<Platform::Text>();
            out.push_back({row->GetChild(2)->GetComponent<Platform::Text>()->text(), value->text(),
                           value->color()});
        }
        return out;
    }
    void Show() {
        host.StartRoutine(popup->OnShow(CardInfoUI::Parameter{nullptr, 1, 3, false, kGuid}));
    }
    static msg::AttrDatas Reply(std::vector<int> powers) {
        msg::AttrDatas reply;
        reply.set_guid(kGuid);
        for (int v : powers) {
            msg::AttrData* d = reply.add_selfdatas();
            d->set_srcid(1001);
            d->set_value(v);
        }
        return reply;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.05);
    }

    static constexpr int32_t kGuid = 150;
    Platform::Engine engine;
    Battle::Testing::BattleTables tables;
    Config::ZhCNLanguageTemplate language;
    BattleMainLogic* logic = nullptr;
    Data::BattleDataManager* data = nullptr;
    std::vector<int32_t> requests;
    BattleCardInfoUI* popup = nullptr;
    Platform::RoutineHost host;
    BattleGlobalParama colours;
};

TEST_F(BattleCardInfoTest, RowsShowTheTableValueThenEachModificationWithSignAndColour) {
    const Platform::Color add = colours.cardAddPowerColor, sub = colours.cardSubPowerColor;
    const Config::CardConfig* config = tables.cards.dataIdMap().Find(1001);
    const int32_t name = config->nameIndex;
    popup->__ProcessItems(config, true,
                          {{name, 2, Oper::ADD},
                           {name, -1, Oper::ADD},
                           {name, 0, Oper::ADD},
                           {name, 2, Oper::MULTI},
                           {name, -3, Oper::MULTI}},
                          popup->powerItemFactory.get(), popup->powerAttachParent.get(), add, sub);
    const auto rows = Rows(popup->powerAttachParent.get());
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].label, "基础值");
    EXPECT_EQ(rows[0].value, "2");  // the table power
    // The template's own colour.
    EXPECT_EQ(rows[0].color, popup->powerItemFactory->transform()
                                 ->GetChild(1)
                                 ->GetChild(1)
                                 ->GetComponent<Platform::Text>()
                                 ->color());
    const std::vector<std::pair<std::string, Platform::Color>> expected = {
        {"+2", add}, {"-1", sub}, {"+0", add}, {"2", add}, {"-3", sub}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i + 1].label, "火焰卫士");
        EXPECT_EQ(rows[i + 1].value, expected[i].first);
        EXPECT_EQ(rows[i + 1].color, expected[i].second);
    }

    // The cost list starts from the table cost; an empty list builds nothing, not even the
    // first row; a card without configuration builds nothing.
    Platform::LogCapture log;
    popup->__ProcessItems(config, false, {{name, 1, Oper::ADD}}, popup->costItemFactory.get(),
                          popup->costAttachParent.get(), add, sub);
    EXPECT_EQ(Rows(popup->costAttachParent.get())[0].value, "1");
    const int before = popup->costAttachParent->childCount();
    popup->__ProcessItems(config, false, {}, popup->costItemFactory.get(),
                          popup->costAttachParent.get(), add, sub);
    popup->__ProcessItems(nullptr, false, {{name, 1, Oper::ADD}}, popup->costItemFactory.get(),
                          popup->costAttachParent.get(), add, sub);
    EXPECT_EQ(popup->costAttachParent->childCount(), before);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1u);
}

TEST_F(BattleCardInfoTest, PollsWithOneRequestAndBuildsTheListsOnceTheAnswerIsIn) {
    Show();
    Frames(4);
    EXPECT_EQ(requests, std::vector<int32_t>{kGuid});
    EXPECT_EQ(popup->instanceId(), kGuid);
    EXPECT_EQ(popup->powerAttachParent->childCount(), 0);

    data->attributeInfoDataManager->RefreshCurrentCard(Reply({2, -1}));
    Frames(1);
    EXPECT_EQ(Rows(popup->powerAttachParent.get()).size(), 3u);
    EXPECT_EQ(popup->costAttachParent->childCount(), 0);  // no cost modifications
    EXPECT_EQ(popup->instanceId(), -1);
    Frames(3);
    EXPECT_EQ(popup->powerAttachParent->childCount(), 3);  // built once
    EXPECT_EQ(requests.size(), 1u);

    // The leave removes the rows.
    host.StartRoutine(popup->OnLeave());
    Frames(3);
    EXPECT_EQ(popup->powerAttachParent->childCount(), 0);
}

TEST_F(BattleCardInfoTest, ClosedBeforeTheAnswerBuildsNothingAndALaterOpeningBuildsAtOnce) {
    Show();
    Frames(2);
    host.StartRoutine(popup->OnLeave());
    Frames(3);
    data->attributeInfoDataManager->RefreshCurrentCard(Reply({4}));
    Frames(3);
    EXPECT_EQ(popup->powerAttachParent->childCount(), 0);

    Show();
    Frames(2);  // the show step runs after one frame; the next frame's update builds the rows
    EXPECT_EQ(popup->powerAttachParent->childCount(), 2);
    EXPECT_EQ(requests.size(), 1u);  // the answer of this round is still held
}

// The popup's face shows the card itself (the lobby panel's detail card is a scene object the
// battle's cameras do not draw over the popup): the table's name (also the window's title), the
// battle's cost and power, or the table's when the opener asks for them.
TEST_F(BattleCardInfoTest, TheFaceShowsTheCardsNameCostAndPower) {
    auto text = [&](const char* name) {
        return Platform::Ref<Platform::Text>(
            Child(popup->gameObject(), name)->gameObject()->AddComponent<Platform::Text>());
    };
    popup->faceName = text("Name");
    popup->faceCost = text("Cost");
    popup->facePower = text("Power");
    popup->faceTitle = text("Title");
    const Config::CardConfig* row = Config::CardTemplateManager::instance()->dataIdMap().Find(1001);
    ASSERT_NE(row, nullptr);
    popup->ShowFace(CardInfoUI::Parameter{row, 4, 7, false, kGuid});
    EXPECT_EQ(popup->faceName->text(), Config::GameUtility::GetLanguageByKey(row->nameIndex));
    EXPECT_FALSE(popup->faceName->text().empty());
    EXPECT_EQ(popup->faceTitle->text(), popup->faceName->text());
    EXPECT_EQ(popup->faceCost->text(), "4");
    EXPECT_EQ(popup->facePower->text(), "7");
    popup->ShowFace(CardInfoUI::Parameter{row, 4, 7, true, kGuid});
    EXPECT_EQ(popup->faceCost->text(), std::to_string(row->Cost));
    EXPECT_EQ(popup->facePower->text(), std::to_string(row->Power));
}

}  // namespace
}  // namespace Battle::Presentation
