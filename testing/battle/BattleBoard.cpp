/*
 * Runs a battle scene on a private engine, one frame at a time, and fills it with a fixed set of
 * cards. The constructor points process-wide hooks (content provider, sprite root, performer,
 * scene ports) at this board. Load() ticks the engine until the scene and the chosen art are
 * there, and only then creates the battle logic, so the model calls, ViewOf() and Snapshot() need
 * a successful Load() first. FillModel() writes through the data manager, later ticks build the
 * views, and Snapshot() prints model and views side by side. The hooks are global, so two boards
 * must not be alive together.
 */
#include "testing/battle/BattleBoard.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "battle/logic/BattleMainLogic.h"
#include "battle/logic/data/BattleDataManager.h"
#include "battle/presentation/BattleMainScene.h"
#include "battle/presentation/BattlePerformerManager.h"
#include "battle/presentation/BattleSceneContext.h"
#include "battle/presentation/BattleSceneLoader.h"
#include "battle/presentation/BattleScenePorts.h"
#include "battle/presentation/BattleSystems.h"
#include "battle/presentation/views/ArcSquareArea.h"
#include "battle/presentation/views/CardAnimation.h"
#include "battle/presentation/views/CardPreview.h"
#include "battle/presentation/views/SpriteNumber.h"
#include "battle/presentation/views/WarZonePreview.h"
#include "containers/GLog.h"
#include "data/tables/CardTemplateManager.h"
#include "data/tables/LanguageTemplate.h"
#include "platform/app/EngineServices.h"
#include "platform/content/ContentSystem.h"
#include "platform/content/FolderContentProvider.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraTags.h"
#include "platform/render/Renderer.h"
#include "platform/render2d/SpriteLibrary.h"
#include "shell/UICamera.h"
#include "shell/ui/pools/PoolResProcessor.h"

namespace Battle::Testing {

using Presentation::BattleMainScene;
using Presentation::BattleSceneContext;
using Presentation::CardPreview;
using Presentation::SpriteNumber;

namespace {

// The scene's ports, with buff playback held while the board says so.
struct HoldingPorts : Presentation::BattleScenePorts {
    // The same bool as the board's hold_, so a change there reaches routines that are already
    // running.
    std::shared_ptr<bool> hold;
    Platform::Routine PlayBuff(uint64_t) override {
        // The copy lives in the coroutine frame, so the flag stays valid if the ports object goes
        // away while the routine is suspended.
        auto h = hold;
        while (*h) co_await Platform::NextFrame();
    }
};

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Two decimals: a change below about 0.005 may not show in the snapshot.
std::string Vec(glm::vec3 v) {
    char b[96];
    std::snprintf(b, sizeof b, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return b;
}

std::string Col(Platform::Color c) {
    char b[96];
    std::snprintf(b, sizeof b, "(%.2f, %.2f, %.2f, %.2f)", c.r, c.g, c.b, c.a);
    return b;
}

// Prints "-" when there is no number or its parent node is inactive in the hierarchy, as with the
// cost of a card lying in a zone.
std::string Digits(const SpriteNumber* n) {
    if (!n || !n->transform()->parent()->gameObject()->activeInHierarchy()) return "-";
    return std::to_string(n->number()) + " " + Col(n->color());
}

}  // namespace

// FillModel() deals these in order and wraps around, so the order matters: the second zone card is
// 1012, for example, and tests rely on that.
const std::vector<int32_t>& BattleBoard::CardIds() {
    static const std::vector<int32_t> ids = {1011, 1012, 1013, 1021, 1022, 1023, 1031, 1032,
                                             1041, 1042, 1043, 1051, 1052, 1053, 1061, 1062};
    return ids;
}

BattleBoard::BattleBoard(Options options) : options_(std::move(options)) {
    Platform::InstallEngineServices(engine_);
    Platform::Content::ContentSystem::SetProvider(
        std::make_shared<Platform::Content::FolderContentProvider>(options_.contentRoot));
    Platform::SpriteLibrary::SetRoot(options_.contentRoot);
    // The pool outlives a board, so it is emptied here as well as in the destructor.
    UI::PoolResProcessor::Clear(false);
    cards_ = std::make_unique<Config::CardTemplateManager>();
    cards_->ProcessCSV(ReadFile(options_.contentRoot / "Config" /
                                "\u5361\u724c\u6a21\u677f\u8868CardTemplate.csv"));
    language_ = std::make_unique<Config::ZhCNLanguageTemplate>();
    language_->ProcessCSV(ReadFile(options_.contentRoot / "Config" /
                                   "\u8bed\u8a00\u4e2d\u6587\u7b80\u4f53\u8868LanguageZhCN.csv"));
    performer_ = std::make_unique<Presentation::BattlePerformerManager>();
    // Maps a card's performerHandle to the key of its view; ViewOf() looks cards up here.
    performer_->previewCardArray = std::make_unique<Qk::ArrayHash<uint64_t>>(256);
    // A raw pointer to an object this board owns; the destructor must null it before performer_ is
    // destroyed.
    BattleSceneContext::performerOverride = performer_.get();
    auto ports = std::make_shared<HoldingPorts>();
    ports->hold = hold_;
    Presentation::PresentationPorts::Install(ports);
}

void BattleBoard::HoldPlayback(bool hold) {
    *hold_ = hold;
    // The flag alone does not make playback busy, so a BUFF command is queued for PlayBuff() to
    // wait on. Each call with true queues another one. Releasing queues nothing: the waiting
    // routine sees the flag at its next resume and ends. Call it after FillModel(), which clears
    // the queue.
    if (hold) {
        Data::BattleCommandData command;
        command.type = Data::BattleCommandData::Type::BUFF;
        data().commandManager->commandQueue.push_back(command);
    }
}

// The body runs before the members are destroyed, so the global pointers are nulled while their
// targets still exist. logic_ is null if Load() failed or was not called.
BattleBoard::~BattleBoard() {
    if (logic_) logic_->Destroy();
    Presentation::BattleModelSource::dataRootOverride = nullptr;
    BattleSceneContext::performerOverride = nullptr;
    Presentation::PresentationPorts::Reset();
    UI::PoolResProcessor::Clear(false);
    Presentation::WarZonePreview::s_shadowAreaList().clear();
    Platform::SpriteLibrary::SetRoot({});
}

void BattleBoard::Tick(double dt) {
    engine_.Tick(dt);
}

bool BattleBoard::Load() {
    // Shared with the routine, which reports success through it. A routine can finish without
    // having registered the scene, so the flag is checked and not just isDone().
    auto registered = std::make_shared<bool>(false);
    Platform::RoutineHost host;
    auto reg = host.StartRoutine(Presentation::RegisterBattleSceneFromContent(
        Presentation::kBattleSceneAddress, registered));
    // At most 50 frames, which is one second of engine time at the default step of 0.02.
    for (int i = 0; i < 50 && !reg.isDone(); ++i) Tick();
    if (!*registered) return false;
    auto load = engine_.sceneManager().LoadSceneAsync(Presentation::kBattleSceneName,
                                                      Platform::LoadSceneMode::Single);
    // A null load never counts as done: the loop then uses up its 50 frames and the check for a
    // current scene decides.
    for (int i = 0; i < 50 && !(load && load->isDone()); ++i) Tick();
    BattleMainScene* s = scene();
    if (!s) return false;
    Tick();  // the scene root's start step
    // The root's interface camera, which the HUD anchors project through (no root here).
    if (!Platform::FindCameraWithTag(Platform::kUICameraTag)) (void)Game::CreateUICamera(nullptr);
    // The performer manager's start-up: templates, clips, then the preheated art.
    Presentation::PresentationPorts::Get().InitTemplateData();
    Presentation::PresentationPorts::Get().PreHeatAnimations(2);
    // The card back and the loading placeholder are requested whatever the options say; cards
    // whose art is not loaded yet are shown with the placeholder.
    std::vector<int32_t> keys = {Presentation::BattlePerformerManager::S_CARD_BACK_KEY(),
                                 Presentation::BattlePerformerManager::S_LOADING_CARD_KEY()};
    // preloadAll decides alone. When it is true preloadedCards is ignored; when it is false and
    // the list is empty, only the two keys above are loaded. Ids without a table row are skipped.
    const std::vector<int32_t>& ids = options_.preloadAll ? CardIds() : options_.preloadedCards;
    for (int32_t id : ids)
        if (const auto* row = cards_->dataIdMap().Find(id)) keys.push_back(row->ArtResourceIndex);
    for (int32_t key : keys) UI::PoolResProcessor::PreheatNode(key);
    // Waits up to 100 frames for the art. Running out is not a failure: Load() goes on and still
    // returns true.
    for (int i = 0; i < 100; ++i) {
        bool all = true;
        // The check stands before "&& all" so that every key is asked on each pass, even after one
        // was not ready.
        for (int32_t key : keys) all = UI::PoolResProcessor::CheckLoadEnable(key) && all;
        if (all) break;
        Tick();
    }
    logic_ = BattleMainLogic::Create();
    logic_->Init("board", 1);
    // From here on the presentation reads this board's model. The pointer is not owning and is
    // nulled in the destructor.
    Presentation::BattleModelSource::dataRootOverride = logic_->dataManager();
    return true;
}

Data::BattleDataManager& BattleBoard::data() {
    return *logic_->dataManager();
}

// Null when no battle scene is current, which is how Load() detects a failed load.
BattleMainScene* BattleBoard::scene() const {
    return BattleMainScene::Current();
}

// A reference to the live list, not a copy: it changes as cards enter or leave the hand.
const std::vector<uint64_t>& BattleBoard::ownHand() const {
    return logic_->dataManager()->handCardData->handAreaCards;
}

const std::vector<uint64_t>& BattleBoard::enemyHand() const {
    return logic_->dataManager()->enemyHandCardData->handAreaCards;
}

// Goes from the logic handle to the card record, then by its performerHandle to the view. Null if
// the card is unknown, has no view yet (handle 0), or its view is no longer in the performer's
// array.
CardPreview* BattleBoard::ViewOf(uint64_t handle) const {
    const Data::CardRoleData* card = logic_->dataManager()->FindCard(handle);
    if (!card || !card->performerHandle ||
        !performer_->previewCardArray->Exists(card->performerHandle))
        return nullptr;
    return CardPreview::FromKey(performer_->previewCardArray->Get(card->performerHandle));
}

void BattleBoard::FillModel() {
    using Source = Data::CardRoleData::ProcessSource;
    Data::BattleDataManager& d = data();
    // Static, so the message outlives this call; the assignment below resets it for each fill.
    static msg::SCRspGameStart start;
    start = msg::SCRspGameStart();
    for (auto [key, nick, king] : {std::tuple{"them", "Them", 12}, {"me", "Me", 11}}) {
        auto* p = start.add_players();
        p->set_key(key);
        p->mutable_value()->set_nickname(nick);
        p->mutable_value()->mutable_king()->set_id(king);
        p->mutable_value()->set_energy(2);
    }
    start.set_warzonecount(3);
    for (int i = 0; i < 3; ++i) start.add_showround(i + 1);
    // Set before the start data is applied, so that the model can tell which of the two players is
    // its own.
    d.ownPlayerId = "me";
    d.ApplyGameStart(1, 2, 3, 1, start.players(), {start.showround().data(), 3});
    const auto& ids = CardIds();
    size_t next = 0;
    // One counter serves all three loops. The 24 zone cards use indices 0 to 23, so the own hand
    // starts at 24 % 16 = 8 (card 1041) and the opponent's at 32 % 16 = 0 (card 1011). Changing a
    // loop count shifts the ids of everything after it.
    auto id = [&] { return ids[next++ % ids.size()]; };
    for (int zone = 0; zone < 3; ++zone)
        for (int player = 0; player < 2; ++player)
            for (int k = 0; k < 4; ++k) {
                const int32_t cid = id();
                // The row is used unchecked here and in the loops below, so the card table must
                // hold every id in CardIds().
                const auto* row = cards_->dataIdMap().Find(cid);
                // Some cards stand above or below their table values, to show the colours.
                const int delta = (k == 1) - (k == 3);
                // The bool arithmetic gives deltas 0, +1, 0, -1 for k = 0 to 3. On a new board the
                // guids are 1001 + 8 * zone + 4 * player + k, so the own cards of zone 1 are 1009
                // to 1012.
                d.PushCardToWarZone(cid, ++nextGuid_, row->Power + delta, row->Cost, zone, player,
                                    nullptr, 0, Source::RECONNECT);
            }
    for (int k = 0; k < 8; ++k) {
        const int32_t cid = id();
        const auto* row = cards_->dataIdMap().Find(cid);
        // The third card costs one less than its table value, so that one reduced cost can be seen
        // in the hand.
        const uint64_t h = d.AddHandCard(cid, ++nextGuid_, row->Power, row->Cost - (k == 2), 0, 0,
                                         Data::ProcessOwnerType::WAR_ZONE, Source::RECONNECT);
        d.SetCardRoleDataInputFlag(h, k % 2 == 0 ? Data::CardRoleData::HAND_AREA_TO_WAR_ZONE
                                                 : Data::CardRoleData::INPUT_NONE);
    }
    for (int k = 0; k < 8; ++k) {
        const int32_t cid = id();
        const auto* row = cards_->dataIdMap().Find(cid);
        d.AddCardToEnemyHand(cid, ++nextGuid_, row->Power, row->Cost, Source::RECONNECT);
    }
    d.gameData->currentState = Data::BattleGameData::State::ROUNDING;
    // Drops whatever is queued by now, including a command from an earlier HoldPlayback(true), so
    // playback starts with nothing to do.
    d.commandManager->commandQueue.clear();
}

std::string BattleBoard::Snapshot() const {
    std::ostringstream out;
    const Data::BattleDataManager& d = *logic_->dataManager();
    BattleMainScene* s = scene();
    // An unknown handle prints guid=0, and a card without a view ends in view=none, so a missing
    // view shows up in the text instead of stopping the dump.
    auto line = [&](const char* kind, uint64_t handle) {
        const Data::CardRoleData* card = d.FindCard(handle);
        CardPreview* v = card ? ViewOf(handle) : nullptr;
        out << kind << " guid=" << (card ? card->instanceId : 0);
        if (!v) {
            out << " view=none\n";
            return;
        }
        const Platform::Transform* t = v->transform();
        const auto* group = v->GetComponent<Platform::SortingGroup>();
        // A view without a sorting group prints order=0, the same as a group whose order is 0.
        out << " view=" << v->gameObject()->name() << " pos=" << Vec(t->position())
            << " euler=" << Vec(t->eulerAngles()) << " scale=" << Vec(t->localScale())
            << " parent=" << (t->parent() ? t->parent()->gameObject()->name() : "-")
            << " layer=" << v->gameObject()->layer()
            << " order=" << (group ? group->sortingOrder() : 0) << " shown=" << v->IsShow()
            << " grey=" << v->IsGray() << " cost=" << Digits(v->cost())
            << " power=" << Digits(v->power()) << " name=\"" << v->roleName() << "\"\n";
    };
    for (uint64_t h : d.handCardData->handAreaCards) line("own-hand", h);
    for (size_t z = 0; z < d.warZoneDataManager->zoneDataArray.size(); ++z)
        for (int side = 0; side < 2; ++side)
            for (uint64_t h :
                 d.warZoneDataManager->zoneDataArray[z].cardPositionArray[size_t(side)])
                line(side == 0 ? "zone-own" : "zone-opp", h);
    for (uint64_t h : d.enemyHandCardData->handAreaCards) line("opp-hand", h);
    if (s) {
        // Slots are read from the scene and led back to the model through each view's logicHandle,
        // so a card standing in the wrong slot shows here. "-" is a slot with no card record, "*"
        // an active shadow. Own cards come after the opponent's: the second own card is in slot 5.
        for (size_t z = 0; z < s->zonePreviewArray.size(); ++z) {
            auto* zone = s->zonePreviewArray[z].get();
            if (!zone) continue;
            out << "zone " << z << " pos=" << Vec(zone->transform()->position()) << " slots=";
            for (int k = 0; k < 8; ++k) {
                auto* c = zone->slotChild(k);
                auto* v = c ? c->gameObject()->GetComponent<CardPreview>() : nullptr;
                const auto* rec = v ? d.FindCard(v->logicData()->logicHandle) : nullptr;
                out << (rec ? std::to_string(rec->instanceId) : "-")
                    << (zone->shadow(k) && zone->shadow(k)->activeSelf() ? "*" : "") << " ";
            }
            auto* info = zone->infoTemplate();
            out << "own=" << Digits(info ? info->ScoreNumber(false) : nullptr)
                << " opp=" << Digits(info ? info->ScoreNumber(true) : nullptr)
                << " tips=" << (zone->tipsArea() && zone->tipsArea()->activeSelf()) << "\n";
        }
        // Lists what is really on the arc. A drawn card that is still hidden has an own-hand line
        // above but no slot here.
        if (auto* hand = s->handArea.get()) {
            out << "hand-arc width=" << hand->width() << " slots=";
            for (const auto& slot : hand->slots()) {
                auto* v =
                    slot.child ? slot.child->gameObject()->GetComponent<CardPreview>() : nullptr;
                const auto* rec = v ? d.FindCard(v->logicData()->logicHandle) : nullptr;
                out << (rec ? std::to_string(rec->instanceId) : "-") << " ";
            }
            out << "\n";
        }
    }
    // The collection may not exist, in which case no clip lines are printed.
    if (auto* collection = Presentation::CardAnimationCollection::s_instance.get())
        for (const auto& clip : collection->busyClips()) {
            if (!clip) continue;
            out << "clip " << clip->clipIndex
                << " target=" << (clip->target() ? clip->target()->name() : "-")
                << " progress=" << clip->progress() << "\n";
        }
    return out.str();
}

}  // namespace Battle::Testing
