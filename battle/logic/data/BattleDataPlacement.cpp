// The data root's placement of cards: the game-start and reconnect snapshots, the round's card
// synchronisation, the creation of card records in hands and zones, the swap with a deck card
// and the moves between hands and zones. Every operation works on a copy of a record and stores
// it back, because adding a record may move the pool's records.
//
// Sections: records for a guid - server state - creating cards - moving cards
#include <algorithm>

#include "battle/logic/BattlePorts.h"
#include "battle/logic/data/BattleDataManager.h"
#include "battle/logic/data/BattleGuard.h"
#include "containers/GLog.h"

namespace Battle::Data {

// ---- records for a guid -----------------------------------------------------------------------

CardRoleData BattleDataManager::CreateCardRoleData(int32_t configId, int32_t instanceId,
                                                   uint64_t performerHandle) const {
    CardRoleData data = CardRoleData::Create(configId, instanceId);
    data.warZoneIndex = -1;
    data.performerHandle = performerHandle;
    data.hideState = CardRoleData::HideState::UN_HIDE;
    return data;
}

CardRoleData BattleDataManager::RecordForGuid(int32_t configId, int32_t guid, bool alwaysRebuild,
                                              uint64_t& handle) const {
    handle = FindRoleDataByInstanceId(guid);
    if (handle == 0) return CreateCardRoleData(configId, guid, 0);
    CardRoleData copy = cardRoleDataArray->Get(handle);
    if (alwaysRebuild || !copy.config)
        copy = CreateCardRoleData(configId, guid, copy.performerHandle);
    return copy;
}

uint64_t BattleDataManager::Store(uint64_t handle, const CardRoleData& data) {
    if (handle != 0) {
        cardRoleDataArray->SetData(handle, data);
        return handle;
    }
    return cardRoleDataArray->AddItem(data);
}

void BattleDataManager::LeavePlace(uint64_t handle, const CardRoleData& data) {
    if (data.warZoneIndex == -1) {
        if (data.playerOwner == 0)
            handCardData->RemoveHandCard(handle);
        else
            enemyHandCardData->RemoveHandCard(handle);
    } else if (warZoneDataManager && data.warZoneIndex >= 0 &&
               data.warZoneIndex < warZoneDataManager->zoneCount()) {
        warZoneDataManager->RemoveCard(data.warZoneIndex, handle, data.playerOwner);
    }
}

uint64_t BattleDataManager::AddEmptyCardData(int32_t guid) {
    CardRoleData data;
    data.instanceId = guid;
    return cardRoleDataArray->AddItem(data);
}

// ---- server state -----------------------------------------------------------------------------

void BattleDataManager::BuildKings(const std::vector<const msg::BltPlr*>& players) {
    kingDataManager->Init(int(players.size()));
    for (size_t i = 0; i < players.size(); ++i)
        if (players[i]->has_king()) kingDataManager->ApplyKing(int(i), players[i]->king());
}

void BattleDataManager::ApplyGameStart(
    int round, int snap, int zoneDataCount, int lastSnapCount,
    const google::protobuf::RepeatedPtrField<msg::SCRspGameStart::PlayersEntry>& playerMap,
    std::span<const int32_t> showRoundArray) {
    playerDataManager = std::make_unique<BattlePlayerDataManager>();
    std::vector<const msg::BltPlr*> indexMap;
    playerDataManager->Init(playerMap, ownPlayerId, indexMap);
    BuildKings(indexMap);

    warZoneDataManager = std::make_unique<WarZoneDataManager>();
    warZoneDataManager->Init(zoneDataCount);
    const int zones = warZoneDataManager->zoneCount();
    if (int(showRoundArray.size()) != zones)
        Qk::GLog::LogErrorFormat("game start: {0} reveal rounds for {1} war zones",
                                 showRoundArray.size(), zones);
    for (int i = 0; i < zones && i < int(showRoundArray.size()); ++i)
        warZoneDataManager->zoneDataArray[size_t(i)].revalRound = showRoundArray[size_t(i)];

    gameData->snapScore = snap;
    gameData->nextRoundSnapScore = snap;
    gameData->round = round;
    gameData->lastSnapCount = lastSnapCount;
    gameData->snapRound = -1;
    gameData->currentState = BattleGameData::State::GAME_START;
}

void BattleDataManager::ApplyReconnect(const msg::Reconnect& msg) {
    playerDataManager = std::make_unique<BattlePlayerDataManager>();
    std::vector<const msg::ReconnPlayer*> indexMap;
    playerDataManager->Init(msg.players(), ownPlayerId, indexMap);
    std::vector<const msg::BltPlr*> infos;
    for (const msg::ReconnPlayer* p : indexMap) infos.push_back(&p->info());
    BuildKings(infos);

    warZoneDataManager = std::make_unique<WarZoneDataManager>();
    warZoneDataManager->Init(msg.warzones_size());
    for (int i = 0; i < warZoneDataManager->zoneCount(); ++i) {
        const msg::Warzone& w = msg.warzones(i);
        if (w.isdestroy() == 1)
            warZoneDataManager->DestroyWarZone(i);
        else if (w.id() >= 1)
            ApplyShowWarZone(w.id(), i);
        else
            warZoneDataManager->zoneDataArray[size_t(i)].revalRound = w.round();
    }

    gameData->snapScore = msg.snap();
    gameData->nextRoundSnapScore = gameData->snapScore;
    gameData->round = msg.round();
    gameData->lastSnapCount = msg.residuesnap();
    gameData->snapRound = msg.snapround();

    for (int32_t guid : msg.cardguids()) AddEmptyCardData(guid);

    for (const msg::CardPlace& p : msg.cards()) {
        const int side = playerDataManager->GetPlayerIndex(p.plrid());
        if (!GuardSide(side, p.plrid(), "reconnect card") ||
            !GuardIndex(p.warzoneidx(), warZoneDataManager->zoneCount(), "reconnect card zone"))
            continue;
        uint64_t h = 0;
        CardRoleData card = RecordForGuid(p.cardid(), p.cardguid(), false, h);
        card.cost = p.cost();
        card.power = p.power();
        card.playerOwner = side;
        card.stateFlag = 0;
        card.inputFlag = 0;
        card.processSource = ProcessSource::RECONNECT;
        card.createRound = gameData->round;
        if (h != 0) LeavePlace(h, cardRoleDataArray->Get(h));
        card.warZoneIndex = p.warzoneidx();
        h = Store(h, card);
        warZoneDataManager->AddCardToWarZone(p.warzoneidx(), h, side, false);
    }

    const auto limits = Protocol::ReconnectZoneLimits(msg);
    if (msg.grids_size() != 2 * warZoneDataManager->zoneCount())
        Qk::GLog::LogErrorFormat("reconnect: {0} push limits for {1} war zones", msg.grids_size(),
                                 warZoneDataManager->zoneCount());
    for (size_t i = 0; i < limits.size() && int(i) < warZoneDataManager->zoneCount(); ++i) {
        WarZoneData& zone = warZoneDataManager->zoneDataArray[i];
        zone.SetMaxPushCount(0, limits[i].first);
        zone.SetMaxPushCount(1, limits[i].second);
    }

    if (!indexMap.empty()) {
        const msg::ReconnPlayer& own = *indexMap[0];
        BattlePlayerData& self = playerDataManager->playerDataArray[0];
        self.maxPushCardCount = own.maxpushnum();
        self.SetRoundTime(float(own.roundtime()));
        for (const msg::Card& card : own.handcards()) AddHandCard(card, ProcessSource::RECONNECT);
    }
    gameData->currentState = BattleGameData::State::ROUNDING;
}

void BattleDataManager::ApplySyncCards(
    const google::protobuf::RepeatedPtrField<msg::CardPlace>& cards) {
    std::vector<const msg::CardPlace*> list;
    for (const msg::CardPlace& p : cards) list.push_back(&p);
    ApplySyncCards(list);
}

void BattleDataManager::ApplySyncCards(std::span<const msg::CardPlace* const> cards) {
    if (!playerDataManager || !warZoneDataManager) {
        Qk::GLog::LogError("card synchronisation before the game start; ignored");
        return;
    }
    std::vector<uint64_t> moved, backSide;
    for (const msg::CardPlace* place : cards) {
        const msg::CardPlace& p = *place;
        uint64_t h = FindRoleDataByInstanceId(p.cardguid());
        const int side = playerDataManager->GetPlayerIndex(p.plrid());
        if (!GuardSide(side, p.plrid(), "card synchronisation")) continue;
        if (side != 0) {
            if (!GuardIndex(p.warzoneidx(), warZoneDataManager->zoneCount(),
                            "card synchronisation zone"))
                continue;
            const CardRoleData* old = FindCard(h);
            const bool moving = old && old->config && old->warZoneIndex != -1;
            CardRoleData card = RecordForGuid(p.cardid(), p.cardguid(), false, h);
            card.playerOwner = side;
            card.cost = p.cost();
            card.power = p.power();
            card.stateFlag = 0;
            card.createRound = gameData->round;
            card.copyedSourceCardHandle = 0;
            card.sourceHandle = 0;
            card.processSource = ProcessSource::SYNC_CARD;
            card.inputFlag = 0;
            if (moving) {
                warZoneDataManager->RemoveCard(card.warZoneIndex, h, side);
                card.warZoneIndex = p.warzoneidx();
                Store(h, card);
                warZoneDataManager->AddCardToWarZone(p.warzoneidx(), h, side, false);
                moved.push_back(h);
            } else {
                card.warZoneIndex = p.warzoneidx();
                h = Store(h, card);
                warZoneDataManager->AddCardToWarZone(p.warzoneidx(), h, side, false);
                backSide.push_back(h);
            }
            continue;
        }
        CardRoleData* own = FindCard(h);
        if (!own) {
            Qk::GLog::LogErrorFormat("card synchronisation: own card {0} is unknown", p.cardguid());
            continue;
        }
        own->inputFlag = 0;
        if (IsSelfCardLastInHand(h)) {
            BattlePorts::Get().ManualRefreshCard(h);
            backSide.push_back(h);
        } else {
            moved.push_back(h);
        }
    }
    if (!moved.empty()) QueueStep(StepType::CLIENT_MOVE_CARD, moved);
    if (!backSide.empty()) QueueStep(StepType::BACK_SIDE_CREATE, backSide);
}

// ---- creating cards ---------------------------------------------------------------------------

void BattleDataManager::AddHandCard(const msg::Card& card, ProcessSource source) {
    AddHandCard(card.cardid(), card.guid(), card.power(), card.cost(), 0, 0, ProcessOwnerType::CARD,
                source);
}

uint64_t BattleDataManager::PlaceInHandList(int32_t id, int32_t instanceId, int32_t power,
                                            int32_t cost, const HandPlacement& how) {
    uint64_t h = 0;
    CardRoleData card = RecordForGuid(id, instanceId, how.rebuild, h);
    if (h != 0) LeavePlace(h, cardRoleDataArray->Get(h));
    card.cost = cost;
    card.power = power;
    card.createRound = round();
    card.playerOwner = how.owner;
    card.warZoneIndex = -1;
    card.stateFlag = 0;
    card.inputFlag = how.inputFlag;
    card.processSource = how.source;
    card.copyedSourceCardHandle = how.cpyHandle;
    card.sourceHandle = how.sourceHandle;
    if (how.ownerType) card.sourceOwnerType = *how.ownerType;
    h = Store(h, card);
    if (how.ownHand)
        handCardData->AddToHandCard(h);
    else
        enemyHandCardData->AddData(h);
    return h;
}

uint64_t BattleDataManager::AddHandCard(int32_t id, int32_t instanceId, int32_t power, int32_t cost,
                                        uint64_t cpyHandle, uint64_t sourceHandle,
                                        ProcessOwnerType ownerType, ProcessSource source) {
    const uint64_t h = PlaceInHandList(
        id, instanceId, power, cost,
        {0, CardRoleData::ALL, source, cpyHandle, sourceHandle, ownerType, true, true});
    if (source == ProcessSource::ROUND_START) QueueStep(StepType::SELF_DRAW_CARD, h);
    return h;
}

void BattleDataManager::PushToHandCards(std::span<const msg::Card* const> cards,
                                        ProcessSource source) {
    for (const msg::Card* card : cards) AddHandCard(*card, source);
}

uint64_t BattleDataManager::AddCardToEnemyHand(int32_t id, int32_t instanceId, int32_t power,
                                               int32_t cost, uint64_t cpyHandle,
                                               uint64_t sourceHandle, ProcessOwnerType ownerType,
                                               ProcessSource source) {
    return PlaceInHandList(id, instanceId, power, cost,
                           {1, 0, source, cpyHandle, sourceHandle, ownerType, false, false});
}

uint64_t BattleDataManager::AddCardToEnemyHand(int32_t id, int32_t instanceId, int32_t power,
                                               int32_t cost, ProcessSource source) {
    return PlaceInHandList(id, instanceId, power, cost,
                           {1, 0, source, 0, 0, std::nullopt, false, false});
}

uint64_t BattleDataManager::AddCardToTempShow(int32_t id, int32_t instanceId, int32_t power,
                                              int32_t cost, int playerIndex) {
    // The opponent hand list doubles as the list of cards shown for a moment.
    return PlaceInHandList(
        id, instanceId, power, cost,
        {playerIndex, 0, ProcessSource::SKILL_OR_BUFF_CONTROL, 0, 0, std::nullopt, false, false});
}

uint64_t BattleDataManager::PushCardToWarZone(int32_t id, int32_t instanceId, int32_t power,
                                              int32_t cost, int warZoneIndex, int playerIndex,
                                              const EffectCardSource* effect,
                                              uint64_t cpySourceHandle, ProcessSource source) {
    if (playerIndex != 0 && playerIndex != 1) {
        Qk::GLog::LogErrorFormat("card put by an effect: side {0} is not a side", playerIndex);
        return 0;
    }
    if (warZoneIndex != -1 &&
        !(warZoneDataManager &&
          GuardIndex(warZoneIndex, warZoneDataManager->zoneCount(), "card put by an effect")))
        return 0;
    if (warZoneIndex == -1 && playerIndex != 0)
        return AddCardToEnemyHand(id, instanceId, power, cost, source);

    uint64_t h = 0;
    CardRoleData card = RecordForGuid(id, instanceId, false, h);
    card.playerOwner = playerIndex;
    card.cost = cost;
    card.power = power;
    card.stateFlag = 0;
    card.inputFlag = 0;
    card.processSource = source;
    card.createRound = round();
    bool placed = false;
    if (playerIndex == 0 && h != 0) {
        // The stored record tells where the card is now; the move needs it before the copy.
        CardRoleData& stored = cardRoleDataArray->Get(h);
        stored.playerOwner = 0;
        placed = MoveSelfCard(false, h, warZoneIndex, -1);
    }
    card.warZoneIndex = warZoneIndex;
    bool backSide = true;
    if (effect) {
        card.copyedSourceCardHandle = cpySourceHandle;
        card.sourceHandle = effect->source;
        card.sourceOwnerType = effect->sourceType;
        backSide = effect->createsBackSide;
    }
    if (h != 0) {
        Store(h, card);
        if (card.performerHandle != 0) BattlePorts::Get().ManualRefreshCard(h);
    } else {
        h = Store(0, card);
    }
    if (!placed) {
        if (warZoneIndex != -1)
            warZoneDataManager->AddCardToWarZone(warZoneIndex, h, playerIndex, false);
        else if (!handCardData->Contains(h))
            handCardData->AddToHandCard(h);  // an own card put into the hand joins the hand
    }
    if (backSide) QueueStep(StepType::BACK_SIDE_CREATE, h);
    return h;
}

uint64_t BattleDataManager::ExChangeCard(uint64_t handle, int32_t configId, int32_t instanceId,
                                         int32_t power, int32_t cost, bool isCreateBack) {
    const CardRoleData* old = FindCard(handle);
    if (!old) {
        Qk::GLog::LogErrorFormat("card exchange: the old card {0} is unknown", handle);
        return 0;
    }
    const int oldOwner = old->playerOwner;
    const int oldZone = old->warZoneIndex;

    uint64_t h2 = 0;
    CardRoleData card = RecordForGuid(configId, instanceId, false, h2);
    if (h2 == 0) h2 = cardRoleDataArray->AddItem(card);
    card.cost = cost;
    card.power = power;
    card.stateFlag = 0;
    card.inputFlag = 0;
    card.playerOwner = oldOwner;
    card.processSource = ProcessSource::SKILL_OR_BUFF_CONTROL;
    card.createRound = round();
    card.warZoneIndex = oldZone;
    Store(h2, card);

    if (oldZone != -1) {
        if (!warZoneDataManager ||
            !warZoneDataManager->ReplaceCardToWarZone(oldZone, handle, h2, oldOwner))
            Qk::GLog::LogErrorFormat("card exchange: the old card is not in zone {0}", oldZone);
    } else if (oldOwner == 0) {
        if (!handCardData->ReplaceCard(handle, h2))
            Qk::GLog::LogError("card exchange: the old card is not in the own hand");
    }
    enemyHandCardData->AddData(handle);
    if (isCreateBack) QueueStep(StepType::BACK_SIDE_CREATE, h2);
    return h2;
}

// ---- moving cards -----------------------------------------------------------------------------

void BattleDataManager::ProcessMoveCard(uint64_t handle, int targetZoneIndex, int index,
                                        bool isCheckFlag) {
    const CardRoleData* card = FindCard(handle);
    if (card && targetZoneIndex != card->warZoneIndex && card->playerOwner == 0) {
        const int current = card->warZoneIndex;
        const int cost = card->cost;
        if (MoveSelfCard(isCheckFlag, handle, targetZoneIndex, index) && playerDataManager &&
            !playerDataManager->playerDataArray.empty()) {
            BattlePlayerData& self = playerDataManager->playerDataArray[0];
            if (targetZoneIndex != -1 && current == -1) {
                self.energy -= cost;
                self.maxPushCardCount -= 1;
            } else if (targetZoneIndex == -1 && current != -1) {
                self.energy += cost;
                self.maxPushCardCount += 1;
            }
        }
    }
    QueueStep(StepType::CLIENT_MOVE_CARD, handle);
}

bool BattleDataManager::MoveSelfCard(bool isCheckFlag, uint64_t handle, int targetZoneIndex,
                                     int index) {
    CardRoleData* card = FindCard(handle);
    if (!card) {
        Qk::GLog::LogErrorFormat("own card move: card {0} is unknown", handle);
        return false;
    }
    if (targetZoneIndex != -1) {
        WarZoneData* zone = warZoneDataManager
                                ? warZoneDataManager->Zone(targetZoneIndex, "own card move")
                                : nullptr;
        if (!zone) return false;
        if (isCheckFlag && zone->RefusesOwnCard()) {
            Qk::GLog::LogWarningFormat("own card move: zone {0} refuses card {1} (flags {2})",
                                       targetZoneIndex, card->instanceId, zone->flag);
            return false;
        }
    }
    LeavePlace(handle, *card);
    card->warZoneIndex = targetZoneIndex;
    if (targetZoneIndex == -1) {
        if (index == -1)
            handCardData->AddToHandCard(handle);
        else
            handCardData->InsertHandCard(index, handle);
    } else if (index == -1) {
        warZoneDataManager->AddCardToWarZone(targetZoneIndex, handle, 0, isCheckFlag);
    } else {
        warZoneDataManager->InsertCardToWarZone(targetZoneIndex, handle, index, 0, isCheckFlag);
    }
    return true;
}

void BattleDataManager::SetCardToDifferentPlayerZone(uint64_t handle) {
    CardRoleData* card = FindCard(handle);
    if (!card || card->warZoneIndex == -1 || !warZoneDataManager) {
        Qk::GLog::LogErrorFormat("side change: card {0} is not in a zone", handle);
        return;
    }
    const int zone = card->warZoneIndex;
    warZoneDataManager->RemoveCard(zone, handle, card->playerOwner);
    card->playerOwner = card->playerOwner == 0 ? 1 : 0;
    warZoneDataManager->AddCardToWarZone(zone, handle, card->playerOwner, false);
}

}  // namespace Battle::Data
