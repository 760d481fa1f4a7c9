// The shipped window templates of these screens: each loads from the content folder by its
// window's address and makes its panel; the settings window's widgets reach the model both ways,
// and the check-in popup hands its seven day cells to the model.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>

#include "containers/StringMap.h"
#include "data/tables/ActivityTemplateManager.h"
#include "data/tables/CommonTipManager.h"
#include "data/tables/GameUtility.h"
#include "data/tables/ItemTemplateManager.h"
#include "data/tables/KingTemplateManager.h"
#include "data/tables/LanguageTemplate.h"
#include "data/tables/RankTemplateManager.h"
#include "lobby/activities/ActivityCheckIn.h"
#include "lobby/core/RoleFixtures_testutil.h"
#include "lobby/dialogs/InstancingComponents.h"
#include "lobby/dialogs/PooledNodeLoader.h"
#include "lobby/dialogs/RewardPopup.h"
#include "lobby/mail/MailModel.h"
#include "lobby/profile/CollectionModel.h"
#include "lobby/profile/RoleHeadEdit.h"
#include "lobby/profile/RoleInfo.h"
#include "lobby/profile/SettingModel.h"
#include "lobby/ranks/RankModel.h"
#include "lobby/redpoint/RedPointBinding.h"
#include "lobby/redpoint/RedPointPath.h"
#include "platform/app/EngineServices.h"
#include "platform/content/ContentSystem.h"
#include "platform/content/FolderContentProvider.h"
#include "platform/core/RectTransform.h"
#include "platform/log/Log.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/graphics/Text.h"
#include "shell/ui/pools/AssetLoader.h"
#include "shell/ui/templates/ObjectTemplate.h"
#include "shell/ui/widgets/GraphicWidgets.h"
#include "shell/ui/windows/SimpleModeUI.h"
#include "shell/utility/PlatformUtility.h"
#include "shell/utility/TimeUtility.h"

namespace Lobby {
namespace {

// Builds real windows from the content folder without a running lobby. Tests fill the tables and
// the model, call Make to get a shown panel, then read its texts and press its buttons by path.
// Frames moves the engine on so that routines and bindings can do their work.
class RoleWindowsTest : public Testing::RoleScreenTest {
  protected:
    void SetUp() override {
        RoleScreenTest::SetUp();
        Platform::InstallEngineServices(engine);
        // Template addresses are resolved below this folder, so Make works only once the provider
        // is set.
        Platform::Content::ContentSystem::SetProvider(
            std::make_shared<Platform::Content::FolderContentProvider>(CLIENT_CONTENT_DIR));
    }
    // Takes the provider away before the base fixture's own clean-up, so the next test does not
    // inherit this content folder.
    void TearDown() override {
        Platform::Content::ContentSystem::SetProvider(nullptr);
        RoleScreenTest::TearDown();
    }
    // The window of the class made from its template, shown (its controller initialised).
    Platform::GameObject* Make(std::string_view windowClass) {
        // Goes from the class name to its registered class and then to its template's address. An
        // unknown class or one without an address ends in a null panel, which the calling test
        // reports.
        const auto* cls = Framework::Core::ClassRegistry::Global().Find(windowClass);
        const std::string* address = cls ? UI::WindowTypes::TemplatePath(*cls) : nullptr;
        if (!address) return nullptr;
        auto load = UI::AssetLoader::Load<UI::ObjectTemplate>(*address);
        // Loading runs over engine ticks, so it is given at most ten ticks of 0.05 s, half a
        // second of engine time.
        for (int i = 0; i < 10 && !load->isDone(); ++i) engine.Tick(0.05);
        auto tmpl = load->Get<UI::ObjectTemplate>();
        if (!tmpl) {
            // Of the failing steps this one adds its own failure, because the address and the
            // loader's error would be lost behind a bare null.
            ADD_FAILURE() << *address << ": " << load->error();
            return nullptr;
        }
        Platform::GameObject* panel = tmpl->Instantiate();
        auto* ui = panel->GetComponent<UI::SimpleModeUI>();
        if (!ui) return nullptr;
        // Showing is a routine, so the frames after it let the controller start and the first
        // cells be made before a test reads the panel.
        ui->StartRoutine(ui->OnShow({}));
        Frames(3);
        return panel;
    }

    // The text of `part` in the n-th cell (1 first) of the list at `list`; "" when missing.
    static std::string CellText(Platform::GameObject* panel, const std::string& list, int n,
                                const std::string& part) {
        Platform::Transform* t =
            panel->transform()->Find(list + "/Item" + std::to_string(n) + "/" + part);
        auto* text = t ? t->gameObject()->GetComponent<Platform::Text>() : nullptr;
        // A text that is hidden, itself or through a parent, reads as "". An expected "" in a cell
        // check therefore means that the label is not shown.
        return text && t->gameObject()->activeInHierarchy() ? text->text() : "";
    }
    // One expected cell text: the n-th cell's (1 first) `part` shows `text`.
    struct CellCheck {
        int n;
        std::string part, text;
    };
    // Checks each text of `checks` in the list at `list` (the run every list test makes).
    static void ExpectCells(Platform::GameObject* panel, const std::string& list,
                            std::initializer_list<CellCheck> checks) {
        for (const CellCheck& c : checks)
            EXPECT_EQ(CellText(panel, list, c.n, c.part), c.text)
                << list << " cell " << c.n << " " << c.part;
    }
    // The text at `path` when it is shown; "" otherwise.
    static std::string ShownText(Platform::GameObject* panel, const std::string& path) {
        Platform::Transform* t = panel->transform()->Find(path);
        Platform::GameObject* go = t ? t->gameObject() : nullptr;
        auto* text = go ? go->GetComponent<Platform::Text>() : nullptr;
        return text && go->activeInHierarchy() ? text->text() : "";
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.05);
    }
    static int ShownCells(Platform::GameObject* panel, const std::string& list) {
        int n = 0;
        // Counts from Item1 up to the first cell that is absent or hidden. Cells past the list's
        // end that are kept but switched off are left out, and a shown cell after a gap is not
        // counted.
        while (Platform::Transform* t =
                   panel->transform()->Find(list + "/Item" + std::to_string(n + 1))) {
            if (!t->gameObject()->activeInHierarchy()) break;
            ++n;
        }
        return n;
    }
    static void Tap(Platform::GameObject* panel, const std::string& path) {
        Platform::Transform* t = panel->transform()->Find(path);
        // A fatal assertion in a helper leaves only the helper; the test that called Tap carries
        // on after it.
        ASSERT_NE(t, nullptr) << path;
        t->gameObject()->GetComponent<Platform::Button>()->onClick.Invoke();
    }
};

// Records the item window's item instead of opening it.
struct ShownItems : IItemWindows {
    // Item id and count of each item window request, in the order of the requests.
    std::vector<std::pair<int32_t, int32_t>> shown;
    void ShowItemWindow() override {
        // The item to show is not a parameter; it is read from the shared item info model, which
        // must be filled before this call.
        auto model =
            Framework::Core::ViewModelManager::Instance().GetViewModel<CommonItemInfoModel>();
        shown.emplace_back(model->ItemInfo()->ItemId(), model->ItemInfo()->ItemNum());
    }
};

// The collection window lists the owned items (it was a bare panel: the model's list had no
// binding), each cell with its name and count, in the model's order; a tapped cell shows its item.
TEST_F(RoleWindowsTest, TheCollectionGridShowsEachOwnedItemAndATapShowsIt) {
    Config::ItemTemplateManager items;
    items.ProcessCSV(
        "ID\tType1\tType2\tName\tQuality\n3001\t3\t1\tn_a\t2\n"
        "2001\t2\t1\tn_b\t3\n2002\t2\t1\tn_c\t1\n");
    Config::ZhCNLanguageTemplate language;
    language.ProcessCSV("ID\tKey\tText\n1\tn_a\t卡包\n2\tn_b\t精华\n3\tn_c\t碎片\n");
    auto windows = std::make_shared<ShownItems>();
    ItemWindows::Set(windows);
    // 2002 is held with a count of 0 and gets no cell, so three records give two cells. 2001 comes
    // before 3001 although both the table and this list name 3001 first.
    Own({{3001, 2}, {2001, 5}, {2002, 0}});
    Platform::GameObject* panel = Make("Lobby.CollectionUI");
    ASSERT_NE(panel, nullptr);
    const std::string grid = "Panel/Grid/Content";
    EXPECT_EQ(ShownCells(panel, grid), 2);
    ExpectCells(
        panel, grid,
        {{1, "Name", "精华"}, {1, "Count/Text", "5"}, {2, "Name", "卡包"}, {2, "Count/Text", "2"}});
    EXPECT_FALSE(panel->transform()->Find("Panel/Empty")->gameObject()->activeInHierarchy());
    // Cells count from 1, so Item2 is the second entry of the model's order, item 3001 with its
    // count of 2.
    Tap(panel, grid + "/Item2");
    EXPECT_EQ(windows->shown, (std::vector<std::pair<int32_t, int32_t>>{{3001, 2}}));
    ItemWindows::Set(nullptr);
}

// New heads, frames and bag items wait behind their cells: each cell shows the dot of its item's
// leaf (the stored markers' leaves joined with the item id), the editor's tabs and the profile's
// head button the dots of their branches, and cells of other items none.
TEST_F(RoleWindowsTest, NewHeadsFramesAndBagItemsShowTheDotsOfTheirCells) {
    Config::ItemTemplateManager items;
    items.ProcessCSV(
        "ID\tType1\tType2\tName\tQuality\n60101\t601\t601\tn_h\t1\n60102\t601\t601\tn_h\t1\n"
        "60201\t602\t602\tn_f\t1\n60202\t602\t602\tn_f\t1\n2001\t2\t1\tn_b\t3\n"
        "2002\t2\t1\tn_c\t1\n");
    Own({{2001, 5}, {2002, 1}, {60101, 1}, {60102, 1}, {60201, 1}, {60202, 1}});
    // The markers live in a singleton, so they are cleared both before and after the test; a count
    // left by another test would light a dot here.
    RedPoint::RedPointManager::Instance().ResetForTests();
    // Stands in for loading the dot's template: it hands over a new dot at once, without waiting a
    // frame. The co_return makes the lambda the routine that the source must return.
    RedPoint::RedPointBinding::SetTemplateSource(
        [](std::string, std::function<void(Platform::GameObject*)> give) -> Platform::Routine {
            Platform::GameObject* dot = Platform::GameObject::CreateUI("Dot");
            dot->AddComponent<RedPoint::RedPointSimple>();
            give(dot);
            co_return;
        });
    const auto& home = RedPoint::RedPointPathDefine::HomeMain();
    // One marker on each of three leaves, keyed by the item id as text. The other head, frame and
    // bag item get none, which gives each list one cell with a dot and one without.
    home.Role.InfoTab.Head.HeadIconTab.HeadIconListNew.UpdateCount("60102", 1);
    home.Role.InfoTab.Head.HeadFrameTab.HeadFrameListNew.UpdateCount("60201", 1);
    home.Collection.BagTab.ItemListNew.UpdateCount("2002", 1);
    const auto dotIn = [](Platform::GameObject* panel, const std::string& path) {
        Platform::Transform* t = panel->transform()->Find(path);
        return t && t->gameObject()->GetComponentInChildren<RedPoint::RedPointTemplate>();
    };
    // The n-th cell (1 first) of a list whose model entry passes `is`.
    const auto cellOf = [](const auto& list, auto is) {
        // The model's position i is cell i + 1 on screen. Looking the cell up by id keeps the test
        // free of the list's sort order.
        for (int i = 0; i < list.Count(); ++i)
            if (is(*list[i])) return "/Item" + std::to_string(i + 1);
        // Names no cell, so an entry that is not in the list makes the check for its dot fail.
        return std::string("/none");
    };

    Platform::GameObject* editor = Make("Lobby.RoleHeadEditUI");
    ASSERT_NE(editor, nullptr);
    auto heads = Model<RoleHeadEditModel>();
    const std::string grid = "Panel/HeadList";
    // A cell carries a head id or a frame id depending on the tab, so each tab is searched with
    // its own matcher.
    const auto head = [](int32_t id) { return [id](auto& c) { return c.HeadIconID() == id; }; };
    const auto frame = [](int32_t id) { return [id](auto& c) { return c.HeadFrameID() == id; }; };
    heads->Refresh(true);  // as the editor's opening does
    for (int i = 0; i < 3; ++i) engine.Tick(0.05);
    EXPECT_TRUE(dotIn(editor, grid + cellOf(*heads->HeadInfoItemList, head(60102))));
    EXPECT_FALSE(dotIn(editor, grid + cellOf(*heads->HeadInfoItemList, head(60101))));
    // Both tabs show a dot while the head tab is open: 60102 marks the head branch and 60201 the
    // frame branch, whichever list is on screen.
    EXPECT_TRUE(dotIn(editor, "Panel/BtnHeadIcon"));
    EXPECT_TRUE(dotIn(editor, "Panel/BtnHeadFrame"));
    // The same grid now lists frames, so the cells are looked up again from the model after the
    // frames below.
    Tap(editor, "Panel/BtnHeadFrame");
    for (int i = 0; i < 3; ++i) engine.Tick(0.05);
    EXPECT_TRUE(dotIn(editor, grid + cellOf(*heads->HeadInfoItemList, frame(60201))));
    EXPECT_FALSE(dotIn(editor, grid + cellOf(*heads->HeadInfoItemList, frame(60202))));

    Platform::GameObject* bag = Make("Lobby.CollectionUI");
    ASSERT_NE(bag, nullptr);
    const auto& cells = Model<CollectionModel>()->CurrItemList;
    const auto item = [](int32_t id) { return [id](auto& c) { return c.ItemId() == id; }; };
    // The bag's marker is on 2002 alone, so its cell has a dot and that of 2001 has none.
    EXPECT_TRUE(dotIn(bag, "Panel/Grid/Content" + cellOf(cells, item(2002))));
    EXPECT_FALSE(dotIn(bag, "Panel/Grid/Content" + cellOf(cells, item(2001))));

    Platform::GameObject* profile = Make("Lobby.RoleInfoUI");
    ASSERT_NE(profile, nullptr);
    // The button stands above the head and the frame branch, so the markers of the cells inside
    // the editor reach it.
    EXPECT_TRUE(dotIn(profile, "Panel/Card/BtnChangeHead"));
    // The template source is static as well; clearing it keeps this test's dots out of the next
    // one.
    RedPoint::RedPointBinding::SetTemplateSource(nullptr);
    RedPoint::RedPointManager::Instance().ResetForTests();
}

// The open mail's attachments show in its detail, one cell each with name and count; the mail
// cells show whether a mail is read and whether its attachment waits or was claimed.
TEST_F(RoleWindowsTest, TheMailDetailShowsTheAttachmentsAndTheCellsTheirStates) {
    Config::ItemTemplateManager items;
    items.ProcessCSV(
        "ID\tType1\tType2\tName\tQuality\n9901\t99\t9901\tn_d\t5\n"
        "9902\t99\t9902\tn_g\t3\n");
    Config::ZhCNLanguageTemplate language;
    language.ProcessCSV("ID\tKey\tText\n1\tn_d\t晶钻\n2\tn_g\t金币\n");
    auto mail = Model<MailModel>();
    msg::MailProfile profile;
    // Both mails carry an attachment: m1 is unread and its attachment waits, m2 is read and its
    // attachment was claimed.
    for (const char* id : {"m1", "m2"}) {
        msg::MailProfItem* p = profile.add_mailids();
        p->set_mailid(id);
        p->set_attach(true);
        p->set_title(id);
        p->set_isget(std::string(id) == "m2");
        p->set_isread(std::string(id) == "m2");
    }
    // The mails are in the model before the window exists, so the window has to pick up a list
    // that is already filled.
    mail->MailProfileFromSer(profile, false);
    Platform::GameObject* panel = Make("Lobby.MailUI");
    ASSERT_NE(panel, nullptr);
    const std::string list = "Panel/Mails/MailList/Content";
    ASSERT_EQ(ShownCells(panel, list), 2);
    // Each state has its own label and the cell shows just the fitting ones. The claimed mail m2
    // shows 已领取 and hides 有附件, though its attach flag is still set.
    ExpectCells(panel, list,
                {{1, "Unread/Label", "未读"},
                 {1, "Read/Label", ""},
                 {1, "Award/Label", "有附件"},
                 {1, "Claimed/Label", ""},
                 {2, "Read/Label", "已读"},
                 {2, "Award/Label", ""},
                 {2, "Claimed/Label", "已领取"}});

    // The detail arrives in a second message once the window is open; it is matched to the listed
    // mail by the id m1.
    msg::MailList detail;
    msg::MailItem* wire = detail.add_maillist();
    wire->set_mailid("m1");
    for (auto [id, count] : {std::pair{9901, 200}, std::pair{9902, 1000}}) {
        msg::MailAttach* a = wire->mutable_base()->mutable_extinfo()->add_attachment();
        a->set_itemid(id);
        a->set_itemnum(count);
    }
    mail->MailListFromSer(detail);
    // Lets the attachment cells be made from the changed model before they are counted.
    Frames(3);
    const std::string awards = "MailDetail/Panel/AwardList";
    ASSERT_EQ(ShownCells(panel, awards), 2);
    ExpectCells(panel, awards,
                {{1, "Name", "晶钻"},
                 {1, "Count/Text", "200"},
                 {2, "Name", "金币"},
                 {2, "Count/Text", "1000"}});
}

// The cover page lists the shown race's covers (it had no list, so no cover could be picked);
// a tapped cover becomes the chosen one, and another race shows its own covers.
TEST_F(RoleWindowsTest, TheCoverPageListsTheRacesCoversAndATapPicksOne) {
    Config::ItemTemplateManager items;
    items.ProcessCSV(
        "ID\tType1\tType2\tName\n5101\t5\t1101\tn_1\n5102\t5\t1102\tn_2\n"
        "5301\t5\t3101\tn_3\n");
    Config::KingTemplateManager kings;
    kings.ProcessCSV(
        "ID\tRace\tType\tArtResource\n1101\t1\t1001\tc_ember\n"
        "1102\t1\t1001\tc_ember\n3101\t3\t1001\tc_grove\n");
    Config::ZhCNLanguageTemplate language;
    language.ProcessCSV("ID\tKey\tText\n1\tn_1\t炉火\n2\tn_2\t歌者\n3\tn_3\t林语\n");
    // Only king 1101 is owned. The cover of king 1102 is listed all the same, with the label 未拥有.
    OwnKings({1101});
    // The cover in use belongs to race id 1, so the cover page opens on that race with its two
    // covers.
    player().ornamentInfo.signBoardId = 5101;
    auto model = Model<RoleInfoModel>();
    model->Init(RoleShowInfo(player()));
    Platform::GameObject* panel = Make("Lobby.RoleInfoUI");
    ASSERT_NE(panel, nullptr);
    model->ShowChangeCoverPage();
    Frames(3);
    const std::string list = "Panel/CoverPage/CoverList";
    ASSERT_EQ(ShownCells(panel, list), 2);
    ExpectCells(panel, list,
                {{1, "Name", "炉火"},
                 {1, "NotHave/Label", ""},
                 {2, "Name", "歌者"},
                 {2, "NotHave/Label", "未拥有"}});
    // Item2 is index 1 in the model. The pick succeeds although the king is not owned; ownership
    // is no condition for choosing a cover to look at.
    Tap(panel, list + "/Item2");
    EXPECT_EQ(model->CurrentSelectKingIndex(), 1);
    EXPECT_EQ(model->SelectedKingCoverName(), "歌者");

    // Race indexes start at 0 and ids at 1, so index 2 is the race of king 3101, whose single
    // cover replaces the two shown before.
    model->OnSelectRaceChange(2);  // race id 3
    Frames(3);
    ASSERT_EQ(ShownCells(panel, list), 1);
    ExpectCells(panel, list, {{1, "Name", "林语"}});
}

TEST_F(RoleWindowsTest, EveryWindowLoadsFromItsAddress) {
    for (const char* window :
         {"Lobby.SettingUI", "Lobby.RoleNameUI", "Lobby.RoleHeadEditUI", "Lobby.RoleInfoUI",
          "Lobby.RankUI", "Lobby.CollectionUI", "Lobby.MailUI", "Lobby.ActivityCheckInUI_1",
          "Lobby.ActivityCheckInUI_2", "Lobby.ActivityCheckInUI_default"}) {
        // Adds the window's class to a failure's message, since the check is the same for each
        // window in the loop.
        SCOPED_TRACE(window);
        EXPECT_NE(Make(window), nullptr);
    }
}

TEST_F(RoleWindowsTest, TheSettingsWindowBindsItsSlidersBothWays) {
    // The model gets its values before the window is made, so the first bound text can be the
    // stored or default volume.
    Model<SettingModel>()->Init();
    Platform::GameObject* panel = Make("Lobby.SettingUI");
    ASSERT_NE(panel, nullptr);
    auto* slider = panel->transform()
                       ->Find("Panel/Sound/MusicSlider")
                       ->gameObject()
                       ->GetComponent<Platform::Slider>();
    auto* value = panel->transform()
                      ->Find("Panel/Sound/MusicValue")
                      ->gameObject()
                      ->GetComponent<Platform::Text>();
    EXPECT_EQ(value->text(), "100");
    // Tests both directions at once: the slider writes to the model, which stores 50 / 100 = 0.5,
    // and the model's change comes back as the text "50".
    slider->SetValue(50.0f);
    EXPECT_FLOAT_EQ(Platform::PlayerPrefs::GetFloat("SettingMusicVolume"), 0.5f);
    EXPECT_EQ(value->text(), "50");
}

TEST_F(RoleWindowsTest, TheCheckInPopupGivesItsSevenCells) {
    Platform::GameObject* panel = Make("Lobby.ActivityCheckInUI_1");
    ASSERT_NE(panel, nullptr);
    auto model = Model<ActivityCheckInModel>();
    // The list is optional, so its presence is asserted before it is dereferenced; otherwise a
    // popup that gave no cells would end in undefined behaviour.
    ASSERT_TRUE(model->CreatRewardItemList.has_value());
    ASSERT_EQ(model->CreatRewardItemList->size(), 7u);
    for (const auto& cell : *model->CreatRewardItemList) EXPECT_TRUE(cell);
}

// Reads a whole table of the content folder in binary mode, so line ends and multi-byte text reach
// the parser unchanged. A file that cannot be opened gives "".
std::string ReadTable(const std::string& file) {
    std::ifstream in(std::string(CLIENT_CONTENT_DIR) + "/Config/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(RoleWindowsTest, TheShippedTablesHoldThePlansTipsAndTexts) {
    // Must exist before the tables are parsed, so that errors logged while reading them are
    // counted below.
    Platform::LogCapture log;
    Config::ActivityCheckInManager plans;
    plans.ProcessCSV(ReadTable("活动-签到表ActivityCheckIn.csv"));
    Config::CommonTipManager tipRows;
    tipRows.ProcessCSV(ReadTable("通用提示表CommonTip.csv"));
    Config::ZhCNLanguageTemplate simplified;
    simplified.ProcessCSV(ReadTable("语言中文简体表LanguageZhCN.csv"));
    Config::ZhTCLanguageTemplate traditional;
    traditional.ProcessCSV(ReadTable("语言中文繁体表LanguageZhTC.csv"));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
    // Each of the three plans must have a full week of rows.
    for (int32_t plan : {201, 202, 203}) EXPECT_EQ(plans.GetPlanDays(plan).size(), 7u) << plan;
    for (int32_t tip : {2010001, 3060001, 10012}) EXPECT_NE(tipRows.dataIdMap().Find(tip), nullptr);
    for (const char* key : {"sys_global_time_2", "sys_global_time_3", "sys_global_time_4",
                            "tip_content_2010001", "tip_content_3060001"}) {
        EXPECT_NE(Config::GameUtility::GetLanguageByKey(key), "") << key;
        // Switches the lookup to the traditional table for one check and back within the loop, so
        // each key is tried in both languages, the simplified one first.
        Common::PlatformUtility::SetChangeLanguageIndex(1);  // the traditional table
        EXPECT_NE(Config::GameUtility::GetLanguageByKey(key), "") << key;
        Common::PlatformUtility::SetChangeLanguageIndex(0);
    }
    Common::PlatformUtility::SetChangeLanguageIndex(1);
    // The number fills the text's placeholder. 時 against 时 shows which of the two tables answered.
    EXPECT_EQ(Config::GameUtility::GetLanguageByKey("sys_global_time_3", 1), "1小時");
    Common::PlatformUtility::SetChangeLanguageIndex(0);
    // Runs after the switch back to index 0, which also leaves the simplified language selected
    // for later tests.
    EXPECT_EQ(Config::GameUtility::GetLanguageByKey("sys_global_time_3", 1), "1小时");
}

// Template instances by key arrive two frames after they are asked for, named after the key.
class InstancedWindowsTest : public RoleWindowsTest {
  protected:
    void SetUp() override {
        RoleWindowsTest::SetUp();
        // The loader is a routine that waits two frames, so tests have to tick before they look
        // for an instance. Naming the object after its key lets a test tell which template was
        // asked for.
        PooledNodeLoader::Set(
            [](int32_t key,
               std::function<void(Platform::GameObject*)> receiver) -> Platform::Routine {
                co_await Platform::NextFrame();
                co_await Platform::NextFrame();
                receiver(Platform::GameObject::Create("key_" + std::to_string(key)));
            });
        // Three ranks share the first tier and its icon, two the second, one the third. A score
        // equal to MaxScore belongs to the next rank: 600 is rank 3, not rank 2.
        ranks.ProcessCSV(
            "ID\tTiers\tMinScore\tMaxScore\tName\tLevel\tIcon\n"
            "1\t1\t0\t300\tr1\tIII\trank_icon_1\n2\t1\t300\t600\tr1\tII\trank_icon_1\n"
            "3\t1\t600\t1000\tr1\tI\trank_icon_1\n4\t2\t1000\t1500\tr2\tII\trank_icon_2\n"
            "5\t2\t1500\t2000\tr2\tI\trank_icon_2\n6\t3\t2000\t3000\tr3\tI\trank_icon_3\n");
    }
    void TearDown() override {
        PooledNodeLoader::Set({});
        RoleWindowsTest::TearDown();
    }
    static Platform::GameObject* Part(Platform::GameObject* panel, const std::string& path) {
        Platform::Transform* t = panel->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // Gives the name of the first child, the loaded instance. "(missing)" stands for an absent
    // parent and "" for a parent without children, so a failure tells a wrong path from a logo
    // that has not arrived.
    static std::string ChildName(Platform::GameObject* go) {
        if (!go) return "(missing)";
        for (Platform::Transform* child : go->transform()->children())
            return child->gameObject()->name();
        return "";
    }
    // Turns an icon name into the key of its template's path, the number that the loader above
    // puts into the instance's name.
    static int32_t IconKey(const std::string& icon) {
        return Qk::StringMap::instance().GetKey("UI/Common/Element/" + icon + ".prefab");
    }
    Config::RankTemplateManager ranks;
};

// Each ladder step shows its tier's logo, the bar between the reached steps and the next, and its
// award's picture and quality frame; only a step that can be taken offers 领取; the ladder opens
// at the step two below the player's tier and stays inside the window's frame.
TEST_F(InstancedWindowsTest, TheLadderStepsShowLogoBarAndAwardAndOnlyAClaimableStepOffersIt) {
    Config::ItemTemplateManager items;
    items.ProcessCSV("ID\tType1\tType2\tName\tQuality\tIcon\n9902\t99\t9902\tn_g\t3\ticon_gold\n");
    Config::RankRewardManager awards;
    std::string rows = "ID\tSeasonID\tRankID\tReward_1_Id\tReward_1_Count\n";
    // Step n awards 100 * n, for example 300 at step 3, except step 1: its count of 0 stands for a
    // step without an award.
    for (int id = 1; id <= 6; ++id)
        rows += std::to_string(id) + "\t1\t" + std::to_string(id) + "\t9902\t" +
                std::to_string(id == 1 ? 0 : 100 * id) + "\n";
    awards.ProcessCSV(rows);
    auto model = Model<RankModel>();
    model->SetSeasonID(1);
    // Rank 3 covers 600 to 1000, so a score of 800 lies in its middle.
    model->SetRankID(3);
    model->SetRankScore(800);
    model->RefreshRankListFromTable();
    (*model->RankList)[1]->SetIsGet(true);  // step 2 taken
    // A 0-based index, so the ladder opens at Item2; the position checks further down measure that
    // cell.
    ASSERT_EQ(model->RefillCellIndex(), 1);
    Platform::GameObject* panel = Make("Lobby.RankUI");
    ASSERT_NE(panel, nullptr);
    // More frames than Make runs, because the logos need two frames after the cells have asked for
    // them.
    Frames(6);
    const std::string list = "Panel/Ladder/Content";
    ASSERT_EQ(ShownCells(panel, list), 6);
    const auto cell = [&](int n, const std::string& part) {
        return Part(panel, list + "/Item" + std::to_string(n) + "/" + part);
    };
    // Steps 1, 4 and 6 are the first steps of the three tiers, so each tier's icon is checked
    // once.
    EXPECT_EQ(ChildName(cell(1, "Logo")), "key_" + std::to_string(IconKey("rank_icon_1")));
    EXPECT_EQ(ChildName(cell(4, "Logo")), "key_" + std::to_string(IconKey("rank_icon_2")));
    EXPECT_EQ(ChildName(cell(6, "Logo")), "key_" + std::to_string(IconKey("rank_icon_3")));
    const auto bar = [&](int n) {
        return cell(n, "Progress")->GetComponent<Platform::Slider>()->value();
    };
    // Step 2 is behind the player and full, step 3 is partly filled, and step 4 starts at 1000,
    // above the score of 800, so it is empty.
    EXPECT_FLOAT_EQ(bar(2), 1.0f);
    EXPECT_FLOAT_EQ(bar(3), 0.5f);  // (800 - 600) / (1000 - 600)
    EXPECT_FLOAT_EQ(bar(4), 0.0f);
    auto* quality = cell(3, "Award/Quality")->GetComponent<Framework::UI::ImageReplace>();
    // The frame's picture ends in the item's quality, 3 in the item row above.
    EXPECT_EQ(quality->SpriteName(), "Atalas/Common/General/Quality_3");
    EXPECT_EQ(cell(3, "Award/Icon")->GetComponent<Framework::UI::ImageReplace>()->SpriteKey(),
              (*model->RankList)[2]->IconImage());
    // Step 1 has a reward count of 0, so its whole award part is hidden.
    EXPECT_FALSE(cell(1, "Award")->activeInHierarchy());  // no award
    // 领取 only where the award can be taken: step 3 (reached, not taken).
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(cell(n, "ClaimRoot")->activeInHierarchy(), n == 3) << n;
    // Step 2 is reached and was marked taken above. Step 5 starts at 1500, which 800 does not
    // reach.
    EXPECT_TRUE(cell(2, "Taken")->activeInHierarchy());
    EXPECT_TRUE(cell(5, "Locked")->activeInHierarchy());

    // Opened at the second step: its top edge is the view's top edge, as far as the list goes.
    auto* content = dynamic_cast<Platform::RectTransform*>(Part(panel, list)->transform());
    // The empty part leaves a path that ends in a slash, which gives the cell itself rather than
    // one of its children.
    auto* second = dynamic_cast<Platform::RectTransform*>(cell(2, "")->transform());
    auto* view = dynamic_cast<Platform::RectTransform*>(Part(panel, "Panel/Ladder")->transform());
    // Distance from the top edge of the content down to the top edge of the second cell. With a
    // content top of 0, a cell at y -180 and its own top at 60, it is 0 - (-180 + 60) = 120.
    const float offset =
        content->rect().yMax() - (second->localPosition().y + second->rect().yMax());
    EXPECT_GT(offset, 100.0f);
    // Scrolling moves the content up by the offset, but no further than the list's end. With a
    // content height of 900 and a view of 500 the limit is 400, so an offset of 120 stays 120.
    EXPECT_NEAR(content->anchoredPosition().y,
                std::min(offset, content->rect().height - view->rect().height), 0.5f);
    // Rules out a list that stayed at its start, which the limit in the check above would allow if
    // the content were barely higher than the view.
    EXPECT_GT(content->anchoredPosition().y, 100.0f);
    // The ladder ends inside the panel.
    auto* ladder = dynamic_cast<Platform::RectTransform*>(Part(panel, "Panel/Ladder")->transform());
    auto* frame = dynamic_cast<Platform::RectTransform*>(Part(panel, "Panel")->transform());
    // Compares lower edges: the ladder's centre minus half its height must not lie below the
    // panel's bottom, half the panel's height under its centre.
    EXPECT_GE(ladder->anchoredPosition().y - ladder->sizeDelta().y / 2, -frame->sizeDelta().y / 2);
}

// The notices list and pane show each notice's tag, how long ago it started, its title and its
// pictures (the addresses go to the web image components).
TEST_F(InstancedWindowsTest, TheNoticesShowTagTimeTitleAndTheirPictures) {
    Config::ZhCNLanguageTemplate language;
    language.ProcessCSV(
        "ID\tKey\tText\n1\tsys_notice_tag_1\t活动\n2\tsys_global_time_6\t{0}前\n"
        "3\tsys_global_time_3\t{0}小时\n");
    auto mail = Model<MailModel>();
    msg::RspNoticeInfo info;
    // The pointer belongs to info, which has to stay alive to the end of the test, because the
    // picture addresses are compared through it.
    msg::Notice* n = info.add_update();
    n->set_id("n1");
    n->set_label("1");
    n->set_title("新赛季开启");
    n->set_content("正文");
    n->set_titlepic("http://127.0.0.1:1/notice/pic/season_title.png");
    n->set_contentpic("http://127.0.0.1:1/notice/pic/season_content.png");
    // Two hours are 7200 s. The hour text turns them into 2小时, and that goes into the text for
    // elapsed time, {0}前, giving 2小时前.
    n->set_starttime(UtilitySet::TimeUtility::GetNowTimeStamp() - 2 * 3600);
    mail->RefreshNoticeList(info);
    Platform::GameObject* panel = Make("Lobby.MailUI");
    ASSERT_NE(panel, nullptr);
    mail->ShowNoticeList();
    Frames(3);
    const std::string list = "Panel/Notices/NoticeList/Content";
    ASSERT_EQ(ShownCells(panel, list), 1);
    ExpectCells(panel, list,
                {{1, "Tag/Label", "活动"}, {1, "Time", "2小时前"}, {1, "Title", "新赛季开启"}});
    // Reads the address given to the web image component and not a picture, so the check does not
    // depend on a download succeeding.
    const auto url = [&](const std::string& path) {
        Platform::GameObject* go = Part(panel, path);
        auto* web = go ? go->GetComponent<LoadSpriteByWebRequset>() : nullptr;
        return web ? web->SpriteUrl() : "(missing)";
    };
    // The list uses the title picture and the detail pane the content picture; the two addresses
    // differ, so a mix-up would show.
    EXPECT_EQ(url(list + "/Item1/TitlePic/Pic"), n->titlepic());

    // Index 0 is the one notice in the list. The pane repeats the tag and time of its cell.
    mail->ShowNoticeDetail(0);
    Frames(3);
    EXPECT_EQ(ShownText(panel, "NoticeDetail/Panel/NoticeTag/Label"), "活动");
    EXPECT_EQ(ShownText(panel, "NoticeDetail/Panel/NoticeTime"), "2小时前");
    EXPECT_EQ(url("NoticeDetail/Panel/NoticePic/Pic"), n->contentpic());
}

// The profile shows the logos of the current and best tier, the best tier's level, the cover's
// background and names; the cover page slides in when opened.
TEST_F(InstancedWindowsTest,
       TheProfileShowsRankLogosBestLevelCoverBackgroundAndSlidesTheCoverPage) {
    Config::ItemTemplateManager items;
    items.ProcessCSV("ID\tType1\tType2\tName\n5101\t5\t1101\tn_1\n");
    Config::KingTemplateManager kings;
    kings.ProcessCSV(
        "ID\tRace\tType\tOriginalName\tArtResource\tBattleSceneBg\n"
        "1101\t1\t1001\tk_1\tc_ember\tash_plain\n");
    Config::ZhCNLanguageTemplate language;
    language.ProcessCSV("ID\tKey\tText\n1\tn_1\t看板·炉火\n2\tk_1\t炉火少女\n3\tr1\t青铜\n");
    OwnKings({1101});
    player().ornamentInfo.signBoardId = 5101;
    // 650 falls in rank 3 (600 to 1000) and 1700 in rank 5 (1500 to 2000). The logos are therefore
    // those of tiers 1 and 2, and the best level is I.
    player().statInfo.mmr = 650;
    player().statInfo.maxMmr = 1700;
    auto model = Model<RoleInfoModel>();
    model->Init(RoleShowInfo(player()));
    Platform::GameObject* panel = Make("Lobby.RoleInfoUI");
    ASSERT_NE(panel, nullptr);
    // The logos arrive two frames after they are asked for, so the frames run by Make may not be
    // enough.
    Frames(4);
    EXPECT_EQ(ChildName(Part(panel, "Panel/Stats/CurrentRankLogo")),
              "key_" + std::to_string(IconKey("rank_icon_1")));
    EXPECT_EQ(ChildName(Part(panel, "Panel/Stats/BestRankLogo")),
              "key_" + std::to_string(IconKey("rank_icon_2")));
    EXPECT_EQ(ShownText(panel, "Panel/Stats/BestRankLevel/Value"), "I");
    // The two names come from different tables: the cover's from the item's Name, the king's from
    // the king row's OriginalName.
    EXPECT_EQ(ShownText(panel, "Panel/Cover/CoverName"), "看板·炉火");
    EXPECT_EQ(ShownText(panel, "Panel/Cover/KingName"), "炉火少女");
    // Without this, a background that was not found would give 0 on both sides of the next check
    // and pass.
    ASSERT_NE(model->SelectedKingBgImage(), 0);
    EXPECT_EQ(Part(panel, "Panel/Cover/Display/Background")
                  ->GetComponent<Framework::UI::ImageReplace>()
                  ->SpriteKey(),
              model->SelectedKingBgImage());

    Platform::GameObject* page = Part(panel, "Panel/CoverPage");
    ASSERT_NE(page->GetComponent<Platform::TweenAnimation>(), nullptr);
    // Taken before the page opens, while it is still at its resting place, as the measure for the
    // slide.
    const float restX = page->transform()->localPosition().x;
    Tap(panel, "Panel/Cover/BtnChangeKanBan");
    // One frame is 0.05 s, short enough to catch the page on its way, still more than 100 units to
    // the right.
    Frames(1);
    EXPECT_TRUE(page->activeInHierarchy());
    EXPECT_GT(page->transform()->localPosition().x, restX + 100.0f);  // still sliding in
    // Ten more frames make 0.55 s since the tap, by which time the slide must have ended at the
    // resting place.
    Frames(10);
    EXPECT_NEAR(page->transform()->localPosition().x, restX, 0.5f);
}

// Every race the cover page has a toggle for lists covers from the shipped tables, each with its
// cover and king names and a display template that loads.
TEST_F(RoleWindowsTest, EveryRaceWithAToggleHasShippedCoversWithNamesAndADisplay) {
    Config::ItemTemplateManager items;
    items.ProcessCSV(ReadTable("物品模板表ItemTemplate.csv"));
    Config::KingTemplateManager kings;
    kings.ProcessCSV(ReadTable("君主模板表KingTemplate.csv"));
    Config::ZhCNLanguageTemplate language;
    language.ProcessCSV(ReadTable("语言中文简体表LanguageZhCN.csv"));
    player().ornamentInfo.signBoardId = 50101;
    auto model = Model<RoleInfoModel>();
    model->Init(RoleShowInfo(player()));
    // These are indexes: 0, 2 and 3 stand for race ids 1, 3 and 4. Index 1 is left out because
    // race id 2 has no toggle.
    for (int race : {0, 2, 3}) {  // the races of the three toggles
        SCOPED_TRACE(race);
        model->OnSelectRaceChange(race);
        // Asserted first because the next line reads through the pointer; a race without a list
        // ends the test here.
        ASSERT_NE(model->KingList(), nullptr);
        EXPECT_GT(model->KingList()->Count(), 0);
        EXPECT_NE(model->SelectedKingCoverName(), "");
        EXPECT_NE(model->SelectedKingName(), "");
        // A key of 0 means no display, and there would be no address to look up below.
        ASSERT_NE(model->PrefabKey(), 0);
        // The string map turns the key back into the address it was made from, relative to the
        // content folder. The check then opens the file there without building the template.
        const std::string address(Qk::StringMap::instance().GetValue(model->PrefabKey()));
        EXPECT_TRUE(std::ifstream(std::string(CLIENT_CONTENT_DIR) + "/" + address).good())
            << address;
    }
}

}  // namespace
}  // namespace Lobby
