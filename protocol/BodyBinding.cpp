/*
 * Answers which body field carries the message of an identifier and which server message answers a
 * request, from two constant tables. An identifier is looked up in the binding table, the field
 * number found there is resolved against the protobuf schema of the request or response body, and
 * reflection then reads or creates the sub-message. Unknown identifiers, the wrong direction and
 * fields that are not messages come back as nullptr instead of reaching reflection. The tables are
 * fixed at compile time and never change, so lookups need no setup and no order of calls.
 */
#include "protocol/BodyBinding.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace Protocol {
namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// Identifier to body field, ascending by identifier. Identifiers missing here carry no body
// field: their requests go out with an empty CSReqBody, their replies hold only ErrCode.
constexpr BodyBinding kBindings[] = {
    {msg::REQ_VERSION_CHECK, BodyKind::Request, 2, "VersionCheck"},
    {msg::RESOURCE_VERSION_CHECK, BodyKind::Request, 3, "ResVerCheck"},
    {msg::REQ_GDCOMMON_BIN, BodyKind::Request, 4, "GDBinData"},
    {msg::REQ_GDCOMMONBIN_DATA, BodyKind::Request, 4, "GDBinData"},
    {msg::REQ_LOGIN, BodyKind::Request, 1, "Login"},
    {msg::REQ_HEART, BodyKind::Request, 5, "Heart"},
    {msg::REQ_MATCH, BodyKind::Request, 6, "ReqMatch"},
    {msg::REQ_SET_DECK, BodyKind::Request, 10, "ReqSetDeck"},
    {msg::REQ_OUTSIDE_DEBUG_GM, BodyKind::Request, 11, "ReqDegbuGM"},
    {msg::REQ_MAIL_LIST, BodyKind::Request, 12, "ReqMailSet"},
    {msg::REQ_MAIL_READ, BodyKind::Request, 13, "ReqMailOp"},
    {msg::REQ_MAIL_RECEIVE, BodyKind::Request, 13, "ReqMailOp"},
    {msg::REQ_MAIL_DELETE, BodyKind::Request, 13, "ReqMailOp"},
    {msg::REQ_USE_ITEM, BodyKind::Request, 14, "ReqUseItem"},
    {msg::REQ_CHANGE_NAME, BodyKind::Request, 15, "ReqChangeName"},
    {msg::REQ_DEL_DECK, BodyKind::Request, 16, "ReqDelDeck"},
    {msg::REQ_ACT_BOX_RECEIVE, BodyKind::Request, 17, "ReqActBoxRecv"},
    {msg::REQ_SHOP_BUY, BodyKind::Request, 18, "ReqBuyGoods"},
    {msg::REQ_GUIDE_ACTION, BodyKind::Request, 19, "ReqGuideAction"},
    {msg::REQ_ORDER_ID, BodyKind::Request, 34, "ReqOrderId"},
    {msg::REQ_TASK_REWARD, BodyKind::Request, 20, "ReqTaskReward"},
    {msg::REQ_BATTLE_PASS_REWARD, BodyKind::Request, 22, "ReqBltPassReward"},
    {msg::REQ_TASK_REFRESH, BodyKind::Request, 23, "ReqTaskRefresh"},
    {msg::REQ_DRAW_CARD_PACKAGE, BodyKind::Request, 24, "DrawCardPackage"},
    {msg::REQ_UPGRADE_CARD, BodyKind::Request, 25, "UpgradeCard"},
    {msg::REQ_CHANGE_ORNAMENT, BodyKind::Request, 26, "ChangeOrnament"},
    {msg::REQ_CHECK_IN_DATA, BodyKind::Request, 27, "CheckInData"},
    {msg::REQ_DO_CHECK_IN, BodyKind::Request, 28, "DoCheckIn"},
    {msg::REQ_VIP_CARD_INFO, BodyKind::Request, 29, "VipCardInfo"},
    {msg::REQ_CANCEL_ACCOUNT, BodyKind::Request, 30, "CancelAccount"},
    {msg::REQ_SEASON_EVAL, BodyKind::Request, 31, "SeasonEval"},
    {msg::REQ_TAKE_SEASON_AWARD, BodyKind::Request, 33, "TakeSeasonAward"},
    {msg::REQ_TEMP_BUY_VIP_CARD, BodyKind::Request, 35, "ReqBuyVipCard"},
    {msg::REQ_READY, BodyKind::Request, 7, "ReqRoomReady"},
    {msg::REQ_PLAYER_ROUND_END, BodyKind::Request, 8, "ReqRoundEnd"},
    {msg::REQ_CAPITULATE, BodyKind::Request, 9, "ReqCapitulate"},
    {msg::REQ_INSIDE_DEBUG_GM, BodyKind::Request, 11, "ReqDegbuGM"},
    {msg::REQ_ATTR_DATAS, BodyKind::Request, 21, "ReqAttrDatas"},
    {msg::RSP_LOGIN, BodyKind::Response, 3, "LoginResp"},
    {msg::RSP_HEART, BodyKind::Response, 2, "Heart"},
    {msg::RSP_VERSION_CHECK, BodyKind::Response, 4, "VersionCheck"},
    {msg::RSP_RESOURCE_VERSION_CHECK, BodyKind::Response, 5, "ResVerCheck"},
    {msg::RSP_GDCOMMON_BIN, BodyKind::Response, 6, "CommonBin"},
    {msg::RSP_MATCH_SUCCESS, BodyKind::Response, 7, "RspMatchSuccess"},
    {msg::RSP_GAME_START, BodyKind::Response, 8, "RspGameStart"},
    {msg::RSP_ROUND_START, BodyKind::Response, 9, "RspRoundStart"},
    {msg::RSP_GAME_OVER, BodyKind::Response, 10, "RspGameOver"},
    {msg::RSP_DOUBLE_SNAP, BodyKind::Response, 11, "RspDoubleSnap"},
    {msg::RSP_SYNC_GRIDS_PLACE, BodyKind::Response, 12, "RspSyncCardsPlace"},
    {msg::RSP_SYNC_SKILL_INIT, BodyKind::Response, 13, "RspSyncSkillInfo"},
    {msg::RSP_SYNC_BUFF_INIT, BodyKind::Response, 14, "RspSyncBuffInfo"},
    {msg::RSP_SYNC_CMD, BodyKind::Response, 15, "RspSyncCmd"},
    {msg::RSP_KICK_OFFLINE, BodyKind::Response, 16, "RspKickOffline"},
    {msg::RSP_SYNC_HAND_CARDS, BodyKind::Response, 17, "RspCmdHandCards"},
    {msg::RSP_SYNC_PUSH_CARDS, BodyKind::Response, 18, "RspCmdPushCards"},
    {msg::RSP_SYNC_DESTROY_CARDS, BodyKind::Response, 19, "RspCmdDestroyCards"},
    {msg::RSP_SYNC_SHOW_FLAG, BodyKind::Response, 20, "RspShowFlag"},
    {msg::RSP_SYNC_WAR_ZONE_POWER, BodyKind::Response, 21, "RspWarZonePower"},
    {msg::RSP_SYNC_CHANGE_WAR_ZONE, BodyKind::Response, 35, "RspChangeWarZone"},
    {msg::RSP_SYNC_GAME_CARD_ALL, BodyKind::Response, 26, "RspGameCardAll"},
    {msg::RSP_SYNC_CARD_DIE, BodyKind::Response, 27, "RspCardDie"},
    {msg::RSP_SYNC_CARD_MOVE, BodyKind::Response, 36, "RspCardMoveState"},
    {msg::RSP_SYNC_KING_STATE, BodyKind::Response, 38, "RspKingState"},
    {msg::RSP_SYNC_KING_SKILL_START, BodyKind::Response, 39, "RspKingSkillStart"},
    {msg::RSP_SYNC_RECONNECT, BodyKind::Response, 41, "RspReconnect"},
    {msg::RSP_DRAW_CARDS, BodyKind::Response, 25, "RspDrawCards"},
    {msg::RSP_SYNC_SNAP_SCORE, BodyKind::Response, 11, "RspDoubleSnap"},
    {msg::RSP_SYNC_NEXT_SNAP_SCORE, BodyKind::Response, 11, "RspDoubleSnap"},
    {msg::RSP_SYNC_GAME_INFO, BodyKind::Response, 54, "RspGameInfo"},
    {msg::RSP_SYNC_ATTR_DATAS, BodyKind::Response, 58, "RspAttrDatas"},
    {msg::RSP_SYNC_REMOVE_CARDS, BodyKind::Response, 62, "RspRemoveCards"},
    {msg::RSP_SYNC_DISCARD_CARDS, BodyKind::Response, 66, "RspCmdDiscardCards"},
    {msg::RSP_SYNC_MOVE_CARDS, BodyKind::Response, 67, "RspCmdMoveCards"},
    {msg::RSP_SYNC_STEAL_SKILL, BodyKind::Response, 68, "RspCmdStealSkill"},
    {msg::RSP_SYNC_REPLACE_CARD, BodyKind::Response, 72, "RspCmdReplaceCard"},
    {msg::RSP_SKILL_INVALID, BodyKind::Response, 75, "RspCmdSkillInvalid"},
    {msg::RSP_BACK_DECK, BodyKind::Response, 76, "RspCmdBackDeck"},
    {msg::RSP_NEW_CARD_BACK_DECK, BodyKind::Response, 77, "RspCmdNewCardBackDeck"},
    {msg::RSP_MOVE_ASSIGN_CARDS, BodyKind::Response, 78, "RspCmdMoveAssignCards"},
    {msg::RSP_EXCHANGE_WARZONE, BodyKind::Response, 79, "RspCmdExchangeWarZone"},
    {msg::RSP_DESTROY_WARZONE, BodyKind::Response, 80, "RspCmdDestroyWarZone"},
    {msg::RSP_REMOVE_NOT_OPEN_CARD, BodyKind::Response, 81, "RspRemoveNotOpenCard"},
    {msg::RSP_SYNC_LOOK_OP, BodyKind::Response, 82, "RspSyncLookOp"},
    {msg::RSP_EXCHANGE_CARD, BodyKind::Response, 83, "RspCmdExchangeCard"},
    {msg::RSP_SYNC_ROUND_END, BodyKind::Response, 92, "RspRoundEnd"},
    {msg::RSP_SYNC_ITEMS, BodyKind::Response, 23, "RspItems"},
    {msg::RSP_SYNC_CARDS, BodyKind::Response, 24, "RspCards"},
    {msg::RSP_DECKS, BodyKind::Response, 22, "RspDecks"},
    {msg::RSP_SYNC_GM_List, BodyKind::Response, 28, "RspSyncGMList"},
    {msg::RSP_MAIL_PROFILE, BodyKind::Response, 29, "RspMailProfile"},
    {msg::RSP_MAIL_LIST, BodyKind::Response, 30, "RspMailList"},
    {msg::RSP_MAIL_RECEIVE, BodyKind::Response, 31, "RspMailReceive"},
    {msg::RSP_MAIL_RECEIVE_ALL, BodyKind::Response, 31, "RspMailReceive"},
    {msg::RSP_MAIL_DELETE_ALL, BodyKind::Response, 32, "RspMailDeleteAll"},
    {msg::RSP_MAIL_NEW_MAIL, BodyKind::Response, 29, "RspMailProfile"},
    {msg::RSP_MAIL_DEL_MAIL, BodyKind::Response, 34, "RspSyncDelMail"},
    {msg::RSP_SYNC_KING, BodyKind::Response, 37, "RspSyncKing"},
    {msg::RSP_CHANGE_NAME, BodyKind::Response, 40, "RspChangeName"},
    {msg::RSP_GAME_OVER_AWARD, BodyKind::Response, 42, "RspGameAward"},
    {msg::RSP_ACT_STATE, BodyKind::Response, 43, "RspActState"},
    {msg::RSP_ACT_CHANGE_STATE, BodyKind::Response, 44, "RspActChangeState"},
    {msg::RSP_ACT_BOX_INFO, BodyKind::Response, 45, "RspActBoxInfo"},
    {msg::RSP_ACT_BOX_RECV, BodyKind::Response, 46, "RspActBoxAward"},
    {msg::RSP_SHOP_LIST, BodyKind::Response, 47, "RspShopList"},
    {msg::RSP_SHOP_BUY, BodyKind::Response, 49, "RspBuyGoods"},
    {msg::RSP_REFRESH_SHOP, BodyKind::Response, 48, "RspShopRefresh"},
    {msg::RSP_SYNC_GUIDE, BodyKind::Response, 50, "RspGuideList"},
    {msg::RSP_SYNC_LV_AND_EXP, BodyKind::Response, 51, "RspLvAndExp"},
    {msg::RSP_SYNC_MMR, BodyKind::Response, 52, "RspMmr"},
    {msg::RSP_SYNC_ADD_GUIDE, BodyKind::Response, 53, "RspSyncGuide"},
    {msg::RSP_ORDER_ID, BodyKind::Response, 55, "RspOrderId"},
    {msg::RSP_TASK_LIST, BodyKind::Response, 61, "RspTaskInfo"},
    {msg::RSP_DEL_TASK_LIST, BodyKind::Response, 57, "RspDelTaskList"},
    {msg::RSP_TASK_REWARD, BodyKind::Response, 91, "RspBltTaskAward"},
    {msg::RSP_UPDATE_TASK, BodyKind::Response, 56, "RspTaskList"},
    {msg::RSP_SYNC_BLT_PASS_INFO, BodyKind::Response, 60, "RspBltPassInfo"},
    {msg::RSP_BLT_PASS_LV_UPDATE, BodyKind::Response, 59, "RspBltPassLvAndExp"},
    {msg::RSP_BLT_PASS_REWARD, BodyKind::Response, 90, "RspBltPassAward"},
    {msg::RSP_TASK_REFRESH, BodyKind::Response, 56, "RspTaskList"},
    {msg::RSP_DRAW_CARD_PACKAGE, BodyKind::Response, 63, "DrawCardPackage"},
    {msg::RSP_UPGRADE_CARD, BodyKind::Response, 64, "UpgradeCard"},
    {msg::RSP_CHANGE_ORNAMENT, BodyKind::Response, 65, "ChangeOrnament"},
    {msg::RSP_CHECK_IN_DATA, BodyKind::Response, 69, "CheckInData"},
    {msg::RSP_DO_CHECK_IN, BodyKind::Response, 70, "DoCheckIn"},
    {msg::RSP_NEXT_MUST_PUSH_CARD, BodyKind::Response, 71, "RspCmdMustPushCard"},
    {msg::RSP_VIP_CARD_INFO, BodyKind::Response, 73, "VipCardInfo"},
    {msg::RSP_PAR_RESULT, BodyKind::Response, 74, "PayResult"},
    {msg::RSP_CANCEL_ACCOUNT, BodyKind::Response, 84, "CancelAccount"},
    {msg::RSP_NOTICE_INFO, BodyKind::Response, 85, "NoticeInfo"},
    {msg::RSP_SEASON_CHANGE, BodyKind::Response, 86, "SeasonChange"},
    {msg::RSP_SEASON_EVAL, BodyKind::Response, 87, "SeasonEval"},
    {msg::RSP_SEASON_AWARD_INFO, BodyKind::Response, 88, "SeasonAwardInfo"},
    {msg::RSP_TAKE_SEASON_AWARD, BodyKind::Response, 89, "TakeSeasonAward"},
    {msg::RSP_UPDATE_ITEMS, BodyKind::Response, 23, "RspItems"},
    {msg::RSP_UPDATE_CARDS, BodyKind::Response, 24, "RspCards"},
    {msg::RSP_UPDATE_KING, BodyKind::Response, 37, "RspSyncKing"},
    {msg::RSP_TEMP_BUY_VIP_CARD, BodyKind::Response, 93, "RspBuyVipCard"},
};

// FindBodyBinding searches this table by halving, so a row out of place could make existing
// identifiers impossible to find; the build stops instead. The order concerns identifiers, not
// field numbers: REQ_ORDER_ID with field 34 rightly stands between fields 19 and 20. Two rows with
// the same identifier would still pass this check, and a lookup would then return the first of
// them.
static_assert(std::is_sorted(std::begin(kBindings), std::end(kBindings),
                             [](const BodyBinding& a, const BodyBinding& b) {
                                 return a.id < b.id;
                             }));

// One row of the pairing. A request should stand in one row only, because ReplyIdOf stops at the
// first match, while a reply may stand in several: RSP_GDCOMMON_BIN answers both REQ_GDCOMMON_BIN
// and REQ_GDCOMMONBIN_DATA.
struct Reply {
    msg::CSMsgID request;
    msg::CSMsgID reply;
};

// Request to the server message that answers it, ascending by request.
constexpr Reply kReplies[] = {
    {msg::REQ_VERSION_CHECK, msg::RSP_VERSION_CHECK},
    {msg::RESOURCE_VERSION_CHECK, msg::RSP_RESOURCE_VERSION_CHECK},
    {msg::REQ_GDCOMMON_BIN, msg::RSP_GDCOMMON_BIN},
    {msg::REQ_GDCOMMONBIN_DATA, msg::RSP_GDCOMMON_BIN},
    {msg::REQ_LOGIN, msg::RSP_LOGIN},
    {msg::REQ_HEART, msg::RSP_HEART},
    {msg::REQ_MATCH, msg::RSP_MATCH},
    {msg::REQ_GET_DECKS, msg::RSP_DECKS},
    {msg::REQ_SET_DECK, msg::RSP_SET_DECK},
    {msg::REQ_OUTSIDE_DEBUG_GM, msg::RSP_DEBUG_GM},
    {msg::REQ_OUTSIDE_GM_LIST, msg::RSP_SYNC_GM_List},
    {msg::REQ_MAIL_PROFILE, msg::RSP_MAIL_PROFILE},
    {msg::REQ_MAIL_LIST, msg::RSP_MAIL_LIST},
    {msg::REQ_MAIL_READ, msg::RSP_MAIL_READ},
    {msg::REQ_MAIL_RECEIVE, msg::RSP_MAIL_RECEIVE},
    {msg::REQ_MAIL_DELETE, msg::RSP_MAIL_DELETE},
    {msg::REQ_MAIL_RECEIVE_ALL, msg::RSP_MAIL_RECEIVE_ALL},
    {msg::REQ_MAIL_DELETE_ALL, msg::RSP_MAIL_DELETE_ALL},
    {msg::REQ_USE_ITEM, msg::RSP_USE_ITEM},
    {msg::REQ_CHANGE_NAME, msg::RSP_CHANGE_NAME},
    {msg::REQ_MATCH_CANCEL, msg::RSP_MATCH_CANCEL},
    {msg::REQ_ACT_STATE, msg::RSP_ACT_STATE},
    {msg::REQ_ACT_BOX_INFO, msg::RSP_ACT_BOX_INFO},
    {msg::REQ_ACT_BOX_RECEIVE, msg::RSP_ACT_BOX_RECV},
    {msg::REQ_SHOP_LIST, msg::RSP_SHOP_LIST},
    {msg::REQ_SHOP_BUY, msg::RSP_SHOP_BUY},
    {msg::REQ_GET_GUIDE, msg::RSP_SYNC_GUIDE},
    {msg::REQ_ORDER_ID, msg::RSP_ORDER_ID},
    {msg::REQ_TASK_LIST, msg::RSP_TASK_LIST},
    {msg::REQ_TASK_REWARD, msg::RSP_TASK_REWARD},
    {msg::REQ_BATTLE_PASS_INFO, msg::RSP_SYNC_BLT_PASS_INFO},
    {msg::REQ_BATTLE_PASS_REWARD, msg::RSP_BLT_PASS_REWARD},
    {msg::REQ_TASK_REFRESH, msg::RSP_TASK_REFRESH},
    {msg::REQ_DRAW_CARD_PACKAGE, msg::RSP_DRAW_CARD_PACKAGE},
    {msg::REQ_UPGRADE_CARD, msg::RSP_UPGRADE_CARD},
    {msg::REQ_CHANGE_ORNAMENT, msg::RSP_CHANGE_ORNAMENT},
    {msg::REQ_CHECK_IN_DATA, msg::RSP_CHECK_IN_DATA},
    {msg::REQ_DO_CHECK_IN, msg::RSP_DO_CHECK_IN},
    {msg::REQ_VIP_CARD_INFO, msg::RSP_VIP_CARD_INFO},
    {msg::REQ_CANCEL_ACCOUNT, msg::RSP_CANCEL_ACCOUNT},
    {msg::REQ_SEASON_EVAL, msg::RSP_SEASON_EVAL},
    {msg::REQ_SEASON_AWARD_INFO, msg::RSP_SEASON_AWARD_INFO},
    {msg::REQ_TAKE_SEASON_AWARD, msg::RSP_TAKE_SEASON_AWARD},
    {msg::REQ_TEMP_BUY_VIP_CARD, msg::RSP_TEMP_BUY_VIP_CARD},
    {msg::REQ_READY, msg::RSP_READY},
    {msg::REQ_PLAYER_ROUND_END, msg::RSP_ROUND_END},
    {msg::REQ_DOUBLE_SNAP, msg::RSP_DOUBLE_SNAP},
    {msg::REQ_INSIDE_DEBUG_GM, msg::RSP_DEBUG_GM},
    {msg::REQ_INSIDE_GM_LIST, msg::RSP_SYNC_GM_List},
    {msg::REQ_ATTR_DATAS, msg::RSP_SYNC_ATTR_DATAS},
};

// The lookups below scan this table from front to back and would find their rows in any order.
// What depends on the sorting is the result of RequestIdsAnsweredBy, which lists requests in table
// order and so ascending.
static_assert(std::is_sorted(std::begin(kReplies), std::end(kReplies),
                             [](const Reply& a, const Reply& b) { return a.request < b.request; }));

// Generated message classes have one descriptor object each for the whole run, so callers may
// compare the returned pointer to tell the two bodies apart.
const google::protobuf::Descriptor* BodyDescriptor(BodyKind kind) {
    return kind == BodyKind::Request ? msg::CSReqBody::descriptor() : msg::CSRspBody::descriptor();
}

// The gate in front of all reflection calls here: it returns a field only if the identifier is
// bound, the field belongs to the body of the given kind, and it holds a sub-message. For example,
// REQ_LOGIN asked for with BodyKind::Response finds field 1 of CSReqBody, whose containing type is
// not CSRspBody, and gives nullptr.
const FieldDescriptor* MessageFieldFor(int id, BodyKind kind) {
    const FieldDescriptor* field = BodyFieldOf(id);
    // Protobuf reflection treats a field of another message type, or a message accessor used on a
    // scalar field, as a fatal usage error, so both must be ruled out first. The number alone
    // would not reveal a mix-up, since both bodies use the same numbers: field 3 is ResVerCheck in
    // requests and LoginResp in responses.
    if (!field || field->containing_type() != BodyDescriptor(kind) ||
        field->type() != FieldDescriptor::TYPE_MESSAGE) {
        return nullptr;
    }
    return field;
}

// Creates the sub-message if it is absent, so the mere call marks the field as present, even when
// the caller writes nothing into it. The body owns the returned message; the pointer must not be
// deleted or used after the body is gone.
Message* Mutable(Message& body, int id, BodyKind kind) {
    const FieldDescriptor* field = MessageFieldFor(id, kind);
    return field ? body.GetReflection()->MutableMessage(&body, field) : nullptr;
}

// The reading counterpart of Mutable: it leaves the body unchanged and reports an absent field as
// nullptr.
const Message* Get(const Message& body, int id, BodyKind kind) {
    const FieldDescriptor* field = MessageFieldFor(id, kind);
    // Without the presence test, GetMessage would return the default instance for an unset field,
    // and callers could no longer tell "absent" from "present but empty". BodyOrEmpty in the
    // header makes that substitution itself when a handler wants it.
    if (!field || !body.GetReflection()->HasField(body, field)) return nullptr;
    return &body.GetReflection()->GetMessage(body, field);
}

}  // namespace

// The span views the constant table itself, without a copy, and stays valid for the whole run.
std::span<const BodyBinding> AllBodyBindings() {
    return kBindings;
}

// Binary search by identifier. The pointer refers to a row of the constant table, so it may be
// kept, and nobody has to free it.
const BodyBinding* FindBodyBinding(int id) {
    auto it = std::lower_bound(std::begin(kBindings), std::end(kBindings), id,
                               [](const BodyBinding& b, int value) { return b.id < value; });
    // The search yields the first row whose identifier is not below id. For an identifier without
    // a row that is the next larger one, or the end of the table, so equality has to be checked,
    // and the end has to be excluded before the row is read.
    return it != std::end(kBindings) && it->id == id ? &*it : nullptr;
}

// The table is not ordered by field, so every row is visited; the ascending result follows from
// the table's order. Kind and number must both match: request field 13 gives REQ_MAIL_READ,
// REQ_MAIL_RECEIVE and REQ_MAIL_DELETE, while response field 13 gives RSP_SYNC_SKILL_INIT alone.
std::vector<msg::CSMsgID> IdsForBodyField(BodyKind kind, int fieldNumber) {
    std::vector<msg::CSMsgID> ids;
    for (const BodyBinding& b : kBindings) {
        if (b.kind == kind && b.fieldNumber == fieldNumber) ids.push_back(b.id);
    }
    return ids;
}

// Groups all rows by body field and keeps the groups with more than one identifier. Response field
// 11, for example, collects RSP_DOUBLE_SNAP, RSP_SYNC_SNAP_SCORE and RSP_SYNC_NEXT_SNAP_SCORE. For
// these fields the field alone does not tell which message was meant; the identifier is needed as
// well.
std::vector<SharedBodyField> SharedBodyFields() {
    // The ordered map also sets the order of the result: request fields first, then response
    // fields, each by ascending number.
    std::map<std::pair<BodyKind, int>, std::vector<msg::CSMsgID>> byField;
    for (const BodyBinding& b : kBindings) byField[{b.kind, b.fieldNumber}].push_back(b.id);
    std::vector<SharedBodyField> shared;
    for (auto& [key, ids] : byField) {
        // The lists may be moved out because the map is local and each group is visited once; the
        // key parts are plain values and are copied.
        if (ids.size() > 1) shared.push_back({key.first, key.second, std::move(ids)});
    }
    return shared;
}

// An empty result does not tell an unknown number from a known request without a row.
// REQ_DEL_DECK, for example, has a body binding but no reply here, so code that waits for an
// answer must handle the empty case.
std::optional<msg::CSMsgID> ReplyIdOf(int requestId) {
    for (const Reply& r : kReplies) {
        if (r.request == requestId) return r.reply;
    }
    return std::nullopt;
}

// The reverse of ReplyIdOf, and not always unique: RSP_DEBUG_GM gives REQ_OUTSIDE_DEBUG_GM and
// REQ_INSIDE_DEBUG_GM. A caller that needs the one request behind a reply has to know by other
// means which of them it sent.
std::vector<msg::CSMsgID> RequestIdsAnsweredBy(int replyId) {
    std::vector<msg::CSMsgID> requests;
    for (const Reply& r : kReplies) {
        if (r.reply == replyId) requests.push_back(r.request);
    }
    return requests;
}

// A pure range test with both ends included. It also accepts the markers inside the range and
// numbers with no message assigned, so true does not mean that the identifier has a binding or may
// be sent.
bool IsRequestId(int id) {
    return id >= msg::CS_REQ_BEGIN && id <= msg::CS_REQ_END;
}

// Like IsRequestId, this includes both end markers. The ranges meet without overlap, 5000 on one
// side and 5001 on the other, so no number passes both tests.
bool IsResponseId(int id) {
    return id >= msg::CS_RSP_BEGIN && id <= msg::CS_RSP_END;
}

// Each marker is listed by name, so a marker added to the schema counts as an ordinary identifier
// until it gets a case here. As CS_REQ_BEGIN is 0, an identifier left at zero is reported as a
// marker.
bool IsRangeMarker(int id) {
    switch (id) {
        case msg::CS_REQ_BEGIN:
        case msg::CS_GATE_START:
        case msg::CS_GATE_END:
        case msg::CS_LOGIC_START:
        case msg::CS_LOGIC_END:
        case msg::CS_BATTLE_START:
        case msg::CS_BATTLE_END:
        case msg::CS_SNS_START:
        case msg::CS_SNS_END:
        case msg::CS_RANK_START:
        case msg::CS_RANK_END:
        case msg::CS_MATCH_START:
        case msg::CS_MATCH_END:
        case msg::CS_REQ_END:
        case msg::CS_RSP_BEGIN:
        case msg::CS_RSP_END:
            return true;
        default:
            return false;
    }
}

// Resolves the binding in two steps: the table gives kind and number, the schema of that body
// gives the descriptor. The field name in the table plays no part. A number that the schema does
// not declare also ends in nullptr, so callers see it like an identifier without a field. The
// result may be a scalar field; MessageFieldFor filters those out for the accessors.
const FieldDescriptor* BodyFieldOf(int id) {
    const BodyBinding* binding = FindBodyBinding(id);
    if (!binding) return nullptr;
    return BodyDescriptor(binding->kind)->FindFieldByNumber(binding->fieldNumber);
}

// The type of the body fixes the expected kind, here and in the three overloads below, so a
// response identifier used with a request body gives nullptr and leaves the body untouched.
Message* MutableBodyMessage(msg::CSReqBody& body, int id) {
    return Mutable(body, id, BodyKind::Request);
}

Message* MutableBodyMessage(msg::CSRspBody& body, int id) {
    return Mutable(body, id, BodyKind::Response);
}

// Being const, this form never creates the field: nullptr stands for an absent sub-message as well
// as for an identifier that does not fit this body.
const Message* BodyMessage(const msg::CSReqBody& body, int id) {
    return Get(body, id, BodyKind::Request);
}

// BodyOrEmpty reaches this overload through BodyAs, which has by then compared the field's message
// type with the requested one; that comparison is what makes its static_cast valid.
const Message* BodyMessage(const msg::CSRspBody& body, int id) {
    return Get(body, id, BodyKind::Response);
}

}  // namespace Protocol
