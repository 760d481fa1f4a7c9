// The schemas checked against a table of their messages and enumerations: every name, field
// number, field name, type and label, as the protocol defines them. One line per message or
// enumeration ("Name: field; field" or "Name: VALUE=number, ..."); indented lines continue it.
// A map field reads map<key,value>; the order-sensitive ones may be declared as lists of entry
// messages with the key in field 1 and the value in field 2.
//
// Sections: The table: messages of common and csprotocol; The table: row schemas of res; Reading
// the table and the descriptors; Checks.
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.pb.h>

#include <algorithm>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/Messages.h"

namespace {

// The enumerations in the order in which they are declared, CSMsgID excepted, whose order is not
// compared. Names are those of the schema, which can differ from the C++ constants: BATTLE_RESULT
// has NULL here, while the generated code calls it NULL_. An item ends with a comma and a space,
// and a line broken after a comma continues with four spaces, from which ParseTable restores that
// separator. A value added to a schema must be added at the same place in its row, or the
// comparison fails.
constexpr const char* kEnumerations = R"(
CSMsgID: CS_REQ_BEGIN=0, CS_GATE_START=1, CS_GATE_END=99, CS_LOGIC_START=100, CS_LOGIC_END=999,
    CS_BATTLE_START=1000, CS_BATTLE_END=1999, CS_SNS_START=2000, CS_SNS_END=2999, CS_RANK_START=3000,
    CS_RANK_END=3999, CS_MATCH_START=4000, CS_MATCH_END=4999, CS_REQ_END=5000, CS_RSP_BEGIN=5001,
    CS_RSP_END=9999, REQ_VERSION_CHECK=2, RESOURCE_VERSION_CHECK=3, REQ_GDCOMMON_BIN=4, REQ_GDCOMMONBIN_DATA=5,
    REQ_LOGIN=101, REQ_HEART=102, REQ_MATCH=103, REQ_GET_DECKS=104, REQ_SET_DECK=105, REQ_EXTRA_DATAS=106,
    REQ_OUTSIDE_DEBUG_GM=107, REQ_OUTSIDE_GM_LIST=108, REQ_MAIL_PROFILE=109, REQ_MAIL_LIST=110,
    REQ_MAIL_READ=111, REQ_MAIL_RECEIVE=112, REQ_MAIL_DELETE=113, REQ_MAIL_RECEIVE_ALL=114,
    REQ_MAIL_DELETE_ALL=115, REQ_USE_ITEM=116, REQ_CHANGE_NAME=117, REQ_DEL_DECK=118, REQ_GET_ITEMS=119,
    REQ_GET_CARDS=120, REQ_GET_KINGS=121, REQ_MATCH_CANCEL=122, REQ_ACT_STATE=123, REQ_ACT_BOX_INFO=124,
    REQ_ACT_BOX_RECEIVE=125, REQ_SHOP_LIST=126, REQ_SHOP_BUY=127, REQ_GUIDE_ACTION=128, REQ_GET_GUIDE=129,
    REQ_ORDER_ID=130, REQ_TASK_LIST=131, REQ_TASK_REWARD=132, REQ_BATTLE_PASS_INFO=133,
    REQ_BATTLE_PASS_REWARD=134, REQ_TASK_REFRESH=135, REQ_DRAW_CARD_PACKAGE=136, REQ_UPGRADE_CARD=137,
    REQ_CHANGE_ORNAMENT=138, REQ_CHECK_IN_DATA=139, REQ_DO_CHECK_IN=140, REQ_VIP_CARD_INFO=141,
    REQ_CANCEL_ACCOUNT=142, REQ_SEASON_EVAL=143, REQ_SEASON_AWARD_INFO=144, REQ_TAKE_SEASON_AWARD=145,
    REQ_TEMP_BUY_VIP_CARD=146, REQ_READY=1001, REQ_PLAYER_ROUND_END=1002, REQ_DOUBLE_SNAP=1003,
    REQ_CAPITULATE=1004, REQ_INSIDE_DEBUG_GM=1005, REQ_INSIDE_GM_LIST=1006, REQ_USE_KING=1007,
    REQ_ATTR_DATAS=1008, REQ_SHOW_END=1009, RSP_LOGIN=5002, RSP_HEART=5003, RSP_VERSION_CHECK=5004,
    RSP_RESOURCE_VERSION_CHECK=5005, RSP_GDCOMMON_BIN=5006, RSP_MATCH=5007, RSP_MATCH_SUCCESS=5008,
    RSP_MATCH_CANCEL=5009, RSP_GAME_START=5010, RSP_ROUND_START=5011, RSP_GAME_OVER=5012, RSP_DOUBLE_SNAP=5013,
    RSP_SYNC_GRIDS_PLACE=5014, RSP_SYNC_SKILL_INIT=5015, RSP_SYNC_BUFF_INIT=5016, RSP_SYNC_CMD=5017,
    RSP_KICK_OFFLINE=5018, RSP_SYNC_HAND_CARDS=5019, RSP_SYNC_PUSH_CARDS=5020, RSP_SYNC_DESTROY_CARDS=5021,
    RSP_SYNC_SHOW_FLAG=5022, RSP_SYNC_WAR_ZONE_POWER=5023, RSP_SYNC_CHANGE_WAR_ZONE=5024,
    RSP_SYNC_GAME_CARD_ALL=5025, RSP_SYNC_CARD_DIE=5026, RSP_SYNC_CARD_MOVE=5027, RSP_SYNC_KING_STATE=5028,
    RSP_SYNC_KING_SKILL_START=5029, RSP_SYNC_RECONNECT=5030, RSP_DRAW_CARDS=5031, RSP_RECONNECT_FINISH=5032,
    RSP_SYNC_SNAP_SCORE=5033, RSP_SYNC_NEXT_SNAP_SCORE=5034, RSP_SYNC_PLAYER_SNAP=5035,
    RSP_SYNC_GAME_INFO=5036, RSP_SYNC_ATTR_DATAS=5037, RSP_SYNC_REMOVE_CARDS=5038, RSP_SYNC_DISCARD_CARDS=5039,
    RSP_SYNC_MOVE_CARDS=5040, RSP_SYNC_STEAL_SKILL=5041, RSP_SYNC_REPLACE_CARD=5042, RSP_SKILL_INVALID=5043,
    RSP_BACK_DECK=5044, RSP_NEW_CARD_BACK_DECK=5045, RSP_MOVE_ASSIGN_CARDS=5046, RSP_EXCHANGE_WARZONE=5047,
    RSP_DESTROY_WARZONE=5048, RSP_REMOVE_NOT_OPEN_CARD=5049, RSP_SYNC_LOOK_OP=5050, RSP_EXCHANGE_CARD=5051,
    RSP_READY=5052, RSP_ROUND_END=5053, RSP_SYNC_ROUND_END=5054, RSP_SYNC_ITEMS=6001, RSP_SYNC_CARDS=6002,
    RSP_DECKS=6003, RSP_SET_DECK=6004, RSP_DEBUG_GM=6006, RSP_SYNC_GM_List=6007, RSP_MAIL_PROFILE=6008,
    RSP_MAIL_LIST=6009, RSP_MAIL_READ=6010, RSP_MAIL_RECEIVE=6011, RSP_MAIL_RECEIVE_ALL=6012,
    RSP_MAIL_DELETE=6013, RSP_MAIL_DELETE_ALL=6014, RSP_MAIL_NEW_MAIL=6015, RSP_MAIL_DEL_MAIL=6016,
    RSP_MAIL_READY=6017, RSP_USE_ITEM=6018, RSP_SYNC_KING=6019, RSP_CHANGE_NAME=6020, RSP_GAME_OVER_AWARD=6021,
    RSP_ACT_STATE=6022, RSP_ACT_CHANGE_STATE=6023, RSP_ACT_BOX_INFO=6024, RSP_ACT_BOX_RECV=6025,
    RSP_SHOP_LIST=6026, RSP_SHOP_BUY=6027, RSP_REFRESH_SHOP=6028, RSP_SYNC_GUIDE=6029,
    RSP_SYNC_LV_AND_EXP=6030, RSP_SYNC_MMR=6031, RSP_SYNC_ADD_GUIDE=6032, RSP_RE_CONNECT_STATE=6033,
    RSP_SELF_REPEAT=6034, RSP_ORDER_ID=6035, RSP_TASK_LIST=6036, RSP_DEL_TASK_LIST=6037, RSP_TASK_REWARD=6038,
    RSP_UPDATE_TASK=6039, RSP_SYNC_BLT_PASS_INFO=6040, RSP_BLT_PASS_LV_UPDATE=6041, RSP_BLT_PASS_REWARD=6042,
    RSP_TASK_REFRESH=6043, RSP_DRAW_CARD_PACKAGE=6044, RSP_UPGRADE_CARD=6045, RSP_CHANGE_ORNAMENT=6046,
    RSP_CHECK_IN_DATA=6047, RSP_DO_CHECK_IN=6048, RSP_NEXT_MUST_PUSH_CARD=6049, RSP_VIP_CARD_INFO=6050,
    RSP_PAR_RESULT=6051, RSP_CANCEL_ACCOUNT=6052, RSP_NOTICE_INFO=6053, RSP_SEASON_CHANGE=6054,
    RSP_SEASON_EVAL=6055, RSP_SEASON_AWARD_INFO=6056, RSP_TAKE_SEASON_AWARD=6057, RSP_UPDATE_ITEMS=6068,
    RSP_UPDATE_CARDS=6069, RSP_UPDATE_KING=6070, RSP_TEMP_BUY_VIP_CARD=6071
RESULT: SUCCESS=0, FAIL=1, ERR_PARAMS=2, ERR_SDK_VERIFY=3, REPEATED_LOGIN=4, FORBID=5, MAX_LOGIN_LIMIT=6,
    WHITELIST_LIMIT=7, MULTIPLE_LOGIN=8, MEMORY_NOT_DATA=9, LOAD_DATA_FAILED=10, CHECK_VERSION_FAILED=11,
    ROOM_ININ_FAILED=12, DIRTY_WORD=13, VERSION_JUMP_ADDR=14, MATCH_DECK=202001, NOT_MATCH_SVR=202002,
    MATCH_STATUS=202003, BATTLE_STATUS=202004, DECK_MAX_NUM=2040001, DECK_CARD_INFO=2040002, DECK_NAME=2040003,
    USE_ITEM_NUM=2050001, NAME_MAX_LEN=2050002, CHANGE_NAME_CD=2050003, CHANGE_NAME_ITEM_LIMIT=2050004,
    ACT_NOT_OPEN=2060001, CHECK_IN_COMPLETE=2060002, VIP_CARD_ALREADY_ACTIVE=2060003,
    SHOP_GOODS_NOT_OPEN=2070001, SHOP_ID_ERR=2070002, SHOP_GOODS_NUM_LIMIT=2070003,
    SHOP_GOODS_MAX_LIMIT=2070004, SHOP_GOODS_NOT_REFRESH=2070005, SHOP_CONSUME_LIMIT=2070006,
    TASK_REFRESH_NUM=2070007, TASK_REFRESH_ID=2070008, TASK_REWARD_NOT_OPEN=2070009, TASK_REWARD_ERR=2070010,
    BATTLE_PASS_RECV_ID=2070011, BATTLE_PASS_RECV_LV=2070012, BATTLE_PASS_REWARD_GOT=2070013,
    BATTLE_PASS_NOT_PAY=2080014, ITEM_NOT_OWN=2080001, CARD_UPGRADE_MAX_LEVEL=2090001,
    CARD_UPGRADE_CONSUME_LIMIT=2090002, CARD_UPGRADE_LEVEL_NOT_HIGHEST=2090003, RANK_CONDITION_LIMIT=2100001,
    RANK_AWARD_RECEIVED=2100002
SOURCE: SOURCE_NULL=0, SOURCE_GM=1, SOURCE_USE_ITEM=2, SOURCE_TASK=3, SOURCE_BUY_GOODS=4,
    SOURCE_DRAW_CARD_PACKAGE=5, SOURCE_UPGRADE_CARD=6, SOURCE_ACT_DAILY_BOX=7, SOURCE_ACT_CHECK_IN=8,
    SOURCE_ACT_VIP_CARD=9, SOURCE_BATTLE_PASS=10, SOURCE_PVP_EVAL=11, SOURCE_ACCOUNT_INIT=12, SOURCE_PAY=13,
    SOURCE_MAIL_SENDER=14, SOURCE_RANK_SEASON=15, SOURCE_CHANGE_NAME=16
PLATFORMTYPE: PLATFORMTYPE_OTHER=0, PLATFORMTYPE_ANDROID=1, PLATFORMTYPE_IOS=2, PLATFORMTYPE_PC=3,
    PLATFORMTYPE_END=4
VERSIONUPGRADETYPE: VERSIONUPGRADETYPE_NULL=0, VERSIONUPGRADETYPE_FORCE=1, VERSIONUPGRADETYPE_OPTIONAL=2
GDBinType: BinNull=0, CommonFile=1
CHANNELTYPE: CHANNELTYPE_NULL=0, CHANNEL_QZ_AGGREGATE=1, CHANNEL_DEVELOP=2
BATTLE_RESULT: NULL=0, WIN=1, LOSE=2, DRAW=3
CAPITULATETYPE: TYPE_NULL=0, IMMEDIATELY=1, ROUND_END=2
CMD_TYPE: CMD_NULL=0, BUFF_START=1, BUFF_TRIGGER=2, BUFF_STOP=3, SKILL_EXECUTE=4, CARD_OPEN=5
KICK_TYPE: KICK_NULL=0, BATTLE_MSG_ERR=1
TARGET_TYPE: CARD=0, PLAYER=1, GRID=2, WAR_ZONE=3
GRID_PARAMS: MAX_PUSH_NUM=0, GRID_POWER=1, PUSH_COST=2
CARD_PARAMS: POWER=0, COST=1, IMMUNE=2
PLAYER_PARAMS: ENERGY=0, ROUND_MAX_PUSH_NUM=1
HAND_CARD_PARAM: ADD=0, DISCARD=1, BACK=2
GUID_TYPE: INIT_NULL=0, INIT_WARZONE=1, INIT_CARD=2, INIT_KING=3, INIT_PLAYER=4
ACT_TYPE: ACT_NULL=0, DAILY_BOX=1
ITEM_EFFECT_TYPE: ITEM_EFFECT_TYPE_NULL=0, ITEM_EFFECT_TYPE_BONUS_POOL=1, ITEM_EFFECT_TYPE_BONUS_POOL_RANK=2
)";

// ---------------------------------------------------------------------------------------------
// The table: messages of common and csprotocol

constexpr const char* kWireMessages = R"(
CSHead: 1 MsgID CSMsgID; 2 BodyLen int32; 3 Compress bool; 4 ServerID int32
Login: 1 UID string; 2 ChannelUid string; 3 ChannelType CHANNELTYPE; 4 AuthSDKCode map<string,string>;
    5 PlatformType PLATFORMTYPE; 6 IsAdult bool; 7 Version string; 8 ReLogin bool; 9 DevId string;
    10 Country string; 11 Language string; 12 ChannelId string; 13 PackageId string; 14 UploadIp string;
    15 Manufacturer string; 16 Brand string; 17 Network string; 18 Resolution string
LoginResp: 1 UserId string; 2 PlayerId string; 3 NickName string; 5 GMEnable bool; 6 Lv int32; 7 Exp int32;
    9 LoginFailed LoginFailed; 10 OrnamentInfo OrnamentInfo; 11 StatInfo PlayerStatInfo;
    12 LastChangeNameTime int64
LoginFailed: 1 Addr string; 2 Port int32
PlayerStatInfo: 1 Mmr int32; 2 MaxMmr int32; 3 RegisterTime int64; 4 WinRankCount int32;
    5 TotalRankCount int32; 6 RankSeason int32
OrnamentInfo: 1 Head int32; 2 HeadFrame int32; 3 KanBan int32
CSReqHeart: 1 time int64
CSRspHeart: 1 time int64; 2 NowServerTime int64
ReqCancelAccount:
RspCancelAccount:
KickOffline: 1 Result KICK_TYPE
Items: 1 Type int32; 2 Items repeated Item
RegLogin: 1 PlrId string; 2 UserId string; 3 LogicId int32; 4 LoginT int64
CommonStr: 1 Value string
CommonN32: 1 Value int32
VersionCheck: 1 PlatformType PLATFORMTYPE; 2 ApkVersion string; 3 ChannelID string
CSRspVersionCheck: 1 UpgradeType VERSIONUPGRADETYPE; 2 UpgradeAddress string; 3 NewApkVersion string;
    4 ApkCdnUrl string; 5 UpgradeContent string; 6 VerifyGateAddr string; 7 LanMd5List map<string,string>;
    8 ZoneCdn string; 9 ZoneSlaveCdn string; 10 StatisticsAppID string; 11 GameCommData string
CSReqResourceVersionCheck: 1 ApkVersion string
CSRspResourceVersionCheck: 1 ApkVersion string; 2 ResourceVersion string; 3 Cdn string; 4 SlaveCdn string;
    5 UpgradeContent string; 6 SAResourceVersion string
CSReqGDCommonBinData: 1 FileNames string; 2 BinTyp GDBinType
CSRspGDCommonBin: 1 Bins repeated CSDTGDCommonBin; 2 PvpResourceVersion string
CSDTGDCommonBin: 1 Name string; 2 Md5Sum string; 3 ConfTyp GDBinType; 4 Datas bytes
CSReqMatch: 1 DeckId int64; 2 StageId int32
RspCreateRoom: 1 ErrCode RESULT; 2 RoomId string
SCRspMatchSuccess: 1 RoomId string; 2 Enemy EnemyInfo; 3 CardIds repeated int32; 4 King repeated int32;
    5 MapId int32; 6 IsReconnect bool
EnemyInfo: 1 EnemyName string; 2 EnemyHead int32
CSReqRoomReady: 1 RoomId string
SCRspGameStart: 1 Players map<string,BltPlr>; 2 Snap int32; 3 WarZoneCount int32; 4 ShowRound repeated int32;
    5 ResidueSnap int32
BltPlr: 1 Head int32; 2 NickName string; 3 Energy int32; 4 King King
King: 1 Id int32; 2 Guid int32
Card: 1 Guid int32; 2 CardId int32; 3 Cost int32; 4 Power int32; 5 WarZoneGuid int32
WarZone: 1 WarZoneGuid int32; 2 WarZoneId int32
SCRspRoundStart: 1 ShowWarZone WarZone; 2 Energy int32; 3 RoundTime int64; 4 MaxPushCount int32; 5 OpLock bool
SCRspGameOver: 1 Result BATTLE_RESULT
GameAward: 1 Items Items; 2 Exp int32; 3 Score int32
CSReqCapitulate: 1 Type CAPITULATETYPE
UseKing: 1 KingId int32; 2 WzGuid int32
SCDoubleSnap: 1 Snap int32
Reconnect: 1 Round int32; 2 Snap int32; 3 CardGuids repeated int32; 4 Cards repeated CardPlace;
    5 Grids repeated Grid; 6 WarZones repeated Warzone; 7 Players map<string,ReconnPlayer>;
    8 ResidueSnap int32; 9 SnapRound int32
ReconnPlayer: 1 MaxPushNum int32; 2 Handcards repeated Card; 3 RoundTime int64; 4 info BltPlr
Grid: 1 MaxPushNum int32
Warzone: 1 Id int32; 2 Round int32; 3 IsDestroy int32
WarZoneCards: 1 WarZones repeated Grid
GameCardAll: 1 Cards repeated int32
GameInfo: 1 Energy int32; 2 HandCard repeated RobotHandCard; 3 WarZones repeated BltWarZone; 4 PlrMaxNum int32;
    5 Round int32; 6 FixPushWz int32
BltWarZone: 1 Num int32; 2 Assign repeated int32
RobotHandCard: 1 Guid int32; 2 Cost int32
CSReqRoundEnd: 1 Round int32; 2 Cmds repeated BltCommand
BltCommand: 1 CardGuid int32; 2 WarZoneIdx int32
CSRspSyncCardsPlace: 1 Cards repeated CardPlace
CardPlace: 1 WarZoneIdx int32; 2 CardGuid int32; 3 CardId int32; 4 Power int32; 5 Cost int32; 6 PlrId string
BltSkillInfo: 1 SkillGuid int32; 2 SkillId int32; 3 Type GUID_TYPE; 4 Guid int32
BltBuffInfo: 1 BuffGuid int32; 2 BuffId int32; 3 Type GUID_TYPE; 4 Guid int32; 5 PlayerId string
WarZonePowers: 1 WarZone map<string,WarZonePower>
WarZonePower: 1 Power repeated int32
KingState: 1 KingGuid int32; 2 State int32
KingSkillStart: 1 KingGuid int32
ChangeWarZone: 1 Guid int32; 2 NewId int32
CardMoveState: 1 CardGuid int32; 2 State bool
DrawCards: 1 Card Card
CardDie: 1 CardGuid int32
RemoveNotOpenCard: 1 CardGuid repeated int32
SyncLookOp: 1 Type int32; 2 RoundTIme int64
GetAttrDatas: 1 GUID int32
AttrDatas: 1 SelfDatas repeated AttrData; 2 EnemyDatas repeated AttrData; 3 CostArray repeated AttrData;
    4 guid int32
AttrData: 1 SrcId int32; 2 Value int32; 3 Multi bool; 4 IsWarZone bool
Cmd: 2 Type CMD_TYPE; 3 Guid int32; 4 Target repeated TargetInfo; 5 Section int32
TargetInfo: 1 TargetType TARGET_TYPE; 2 Guid int32; 3 PlayerId string; 4 Card TargetCard;
    5 Player TargetPlayer; 6 Grid TargetGrid
TargetCard: 1 BitMap int32; 2 Power int32; 3 Cost int32; 4 Immune int32; 5 UnablePush bool
TargetPlayer: 1 BitMap int32; 2 Energy int32; 3 MaxPushNum int32
TargetGrid: 1 BitMap int32; 2 MaxPushNum int32; 3 Power int32; 4 PushCost repeated int32
TargetGame:
CmdHandCards: 1 Type CMD_TYPE; 2 Guid int32; 3 PlayerId string; 4 Status HAND_CARD_PARAM;
    5 Cards repeated HandCard; 6 Section int32
HandCard: 1 Id int32; 2 Guid int32; 3 Power int32; 4 Cost int32; 5 Immune bool; 6 Result bool; 7 Source int32
CmdPushCards: 1 Type CMD_TYPE; 2 Guid int32; 3 PlayerId string; 4 NewCards repeated PushCard; 5 Section int32
PushCard: 1 Id int32; 2 Guid int32; 3 Power int32; 4 Cost int32; 5 WarZoneGuid int32; 6 Source int32
CmdNewCardBackDeck: 1 Type CMD_TYPE; 2 Guid int32; 3 PlayerId string; 4 Cards repeated HandCard;
    5 Section int32
CmdBackDeck: 1 Type CMD_TYPE; 2 Guid int32; 3 PlayerId string; 4 CardGuid repeated int32; 5 Section int32
CmdDiscardCards: 1 Type CMD_TYPE; 2 Guid int32; 3 PlayerId string; 4 Cards repeated DiscardDeckCard;
    5 Section int32
DiscardDeckCard: 1 Id int32; 2 Guid int32; 3 Power int32; 4 Cost int32; 5 PlrId string; 6 Behavior int32
CmdRemoveCards: 1 Type CMD_TYPE; 2 Guid int32; 3 PlayerId string; 4 RemoveGuid repeated int32; 5 Section int32
CmdDestroyCards: 1 Type CMD_TYPE; 2 Guid int32; 3 PlayerId string; 4 Cards repeated DestroyCard;
    5 Section int32
DestroyCard: 1 Guid int32; 2 Immune bool
CmdReplaceCard: 1 Type CMD_TYPE; 2 Guid int32; 3 PlayerId string; 4 Cards repeated ReplaceCard;
    5 Section int32
ReplaceCard: 1 ReplaceGuid int32; 2 CardId int32; 3 Power int32; 4 Cost int32
CmdExchangeCard: 1 Type CMD_TYPE; 2 Guid int32; 3 PlayerId string; 4 Cards repeated ExchangeCard;
    5 Section int32
ExchangeCard: 1 BackCardGuid int32; 2 PushCard PushCard
CmdMoveCards: 1 Type CMD_TYPE; 2 Guid int32; 3 PlayerId string; 4 Cards repeated int32; 5 Section int32
CmdMoveAssignCards: 1 Type CMD_TYPE; 2 Guid int32; 3 PlayerId string; 4 Cards repeated AssignMove;
    5 Section int32
AssignMove: 1 CardGuid int32; 2 WarGuid int32
CmdMustPushCard: 1 Type CMD_TYPE; 2 Guid int32; 3 PlayerId string; 4 WarZoneGuid int32; 5 Section int32
CmdDestroyWarZone: 1 Type CMD_TYPE; 2 Guid int32; 3 PlayerId string; 4 WarZones repeated int32;
    5 Section int32
CmdExchangeWarZone: 1 Type CMD_TYPE; 2 Guid int32; 3 PlayerId string; 4 WarZones repeated int32;
    5 Section int32
CmdSkillInvalid: 1 Type CMD_TYPE; 2 Guid int32; 3 PlayerId string; 4 CardGuid repeated int32; 5 Section int32
CmdStealSkill: 1 Type CMD_TYPE; 2 Guid int32; 3 PlayerId string; 4 Skills repeated StealSkill; 5 Section int32
StealSkill: 1 Source int32; 2 SkillId int32
CSReqBody: 1 Login Login; 2 VersionCheck VersionCheck; 3 ResVerCheck CSReqResourceVersionCheck;
    4 GDBinData CSReqGDCommonBinData; 5 Heart CSReqHeart; 6 ReqMatch CSReqMatch; 7 ReqRoomReady CSReqRoomReady;
    8 ReqRoundEnd CSReqRoundEnd; 9 ReqCapitulate CSReqCapitulate; 10 ReqSetDeck SetDeck; 11 ReqDegbuGM DebugGM;
    12 ReqMailSet MailSet; 13 ReqMailOp MailOp; 14 ReqUseItem UseItem; 15 ReqChangeName ChangeName;
    16 ReqDelDeck DelDeck; 17 ReqActBoxRecv ActBoxRecv; 18 ReqBuyGoods BuyGoods; 19 ReqGuideAction Action;
    20 ReqTaskReward TaskReward; 21 ReqAttrDatas GetAttrDatas; 22 ReqBltPassReward BltPassReward;
    23 ReqTaskRefresh TaskRefresh; 24 DrawCardPackage ReqDrawCardPackage; 25 UpgradeCard ReqUpgradeCard;
    26 ChangeOrnament ReqChangeOrnament; 27 CheckInData ReqCheckInData; 28 DoCheckIn ReqDoCheckIn;
    29 VipCardInfo ReqVipCardInfo; 30 CancelAccount ReqCancelAccount; 31 SeasonEval ReqSeasonEval;
    33 TakeSeasonAward ReqTakeSeasonAward; 34 ReqOrderId ReqOrderId; 35 ReqBuyVipCard ReqBuyVipCard
CSRspBody: 1 ErrCode RESULT; 2 Heart CSRspHeart; 3 LoginResp LoginResp; 4 VersionCheck CSRspVersionCheck;
    5 ResVerCheck CSRspResourceVersionCheck; 6 CommonBin CSRspGDCommonBin; 7 RspMatchSuccess SCRspMatchSuccess;
    8 RspGameStart SCRspGameStart; 9 RspRoundStart SCRspRoundStart; 10 RspGameOver SCRspGameOver;
    11 RspDoubleSnap SCDoubleSnap; 12 RspSyncCardsPlace CSRspSyncCardsPlace; 13 RspSyncSkillInfo BltSkillInfo;
    14 RspSyncBuffInfo BltBuffInfo; 15 RspSyncCmd Cmd; 16 RspKickOffline KickOffline;
    17 RspCmdHandCards CmdHandCards; 18 RspCmdPushCards CmdPushCards; 19 RspCmdDestroyCards CmdDestroyCards;
    20 RspShowFlag bool; 21 RspWarZonePower WarZonePowers; 22 RspDecks Decks; 23 RspItems Items;
    24 RspCards PlrCards; 25 RspDrawCards DrawCards; 26 RspGameCardAll GameCardAll; 27 RspCardDie CardDie;
    28 RspSyncGMList GMList; 29 RspMailProfile MailProfile; 30 RspMailList MailList;
    31 RspMailReceive MailReceive; 32 RspMailDeleteAll MailDeleteAll; 33 RspMailItem MailItem;
    34 RspSyncDelMail SyncDelMail; 35 RspChangeWarZone ChangeWarZone; 36 RspCardMoveState CardMoveState;
    37 RspSyncKing SyncKing; 38 RspKingState KingState; 39 RspKingSkillStart KingSkillStart;
    40 RspChangeName ChangeName; 41 RspReconnect Reconnect; 42 RspGameAward GameAward; 43 RspActState ActState;
    44 RspActChangeState ActChangeState; 45 RspActBoxInfo ActBoxInfo; 46 RspActBoxAward ActBoxAward;
    47 RspShopList ShopList; 48 RspShopRefresh ShopRefresh; 49 RspBuyGoods RspBuyGoods;
    50 RspGuideList GuideList; 51 RspLvAndExp SyncLvAndExp; 52 RspMmr SyncMmr; 53 RspSyncGuide SyncGuide;
    54 RspGameInfo GameInfo; 55 RspOrderId OrderId; 56 RspTaskList TaskList; 57 RspDelTaskList DelTaskList;
    58 RspAttrDatas AttrDatas; 59 RspBltPassLvAndExp BltPassLvAndExp; 60 RspBltPassInfo BltPassInfo;
    61 RspTaskInfo RspTaskInfo; 62 RspRemoveCards CmdRemoveCards; 63 DrawCardPackage RspDrawCardPackage;
    64 UpgradeCard RspUpgradeCard; 65 ChangeOrnament RspChangeOrnament; 66 RspCmdDiscardCards CmdDiscardCards;
    67 RspCmdMoveCards CmdMoveCards; 68 RspCmdStealSkill CmdStealSkill; 69 CheckInData RspCheckInData;
    70 DoCheckIn RspDoCheckIn; 71 RspCmdMustPushCard CmdMustPushCard; 72 RspCmdReplaceCard CmdReplaceCard;
    73 VipCardInfo RspVipCardInfo; 74 PayResult RspPayResult; 75 RspCmdSkillInvalid CmdSkillInvalid;
    76 RspCmdBackDeck CmdBackDeck; 77 RspCmdNewCardBackDeck CmdNewCardBackDeck;
    78 RspCmdMoveAssignCards CmdMoveAssignCards; 79 RspCmdExchangeWarZone CmdExchangeWarZone;
    80 RspCmdDestroyWarZone CmdDestroyWarZone; 81 RspRemoveNotOpenCard RemoveNotOpenCard;
    82 RspSyncLookOp SyncLookOp; 83 RspCmdExchangeCard CmdExchangeCard; 84 CancelAccount RspCancelAccount;
    85 NoticeInfo RspNoticeInfo; 86 SeasonChange RspSeasonChange; 87 SeasonEval RspSeasonEval;
    88 SeasonAwardInfo RspSeasonAwardInfo; 89 TakeSeasonAward RspTakeSeasonAward;
    90 RspBltPassAward RspBltPassAward; 91 RspBltTaskAward RspBltTaskAward; 92 RspRoundEnd CSReqRoundEnd;
    93 RspBuyVipCard RspBuyVipCard
Item: 1 Id int32; 2 Count int32
Deck: 1 DeckId int64; 2 Name string; 3 CardTypes repeated int32; 4 King int32
Decks: 1 Decks repeated Deck
SetDeck: 1 DeckId int64; 2 DeckInfo Deck
DelDeck: 1 DeckId int64
PlrCard: 1 Id int32; 2 Count int32
PlrCards: 1 Cards repeated PlrCard
PlrKing: 1 KingId int32; 2 Count int32
SyncKing: 1 Kings repeated PlrKing
UseItem: 1 Type int32; 2 Item Item
ReqDrawCardPackage: 1 Consume Item
RspDrawCardPackage: 1 Awards repeated CardPackageAward
CardPackageAward: 1 MustAwards repeated Item; 2 RandomAwards repeated RandomAward
RandomAward: 1 Awards repeated Item
ReqUpgradeCard: 1 ItemId int32
RspUpgradeCard: 1 Item Item
ChangeName: 1 Name string; 2 ChangeTime int64
ReqChangeOrnament: 1 Info OrnamentInfo
RspChangeOrnament: 1 Info OrnamentInfo
SyncLvAndExp: 1 Lv int32; 2 Exp int32
SyncMmr: 1 Mmr int32
DebugGM: 1 Value string
GMList: 1 List repeated GMInfo
GMInfo: 1 CMD string; 2 Desc string
GuideList: 1 OpenList repeated int32
SyncGuide: 1 Type int32; 2 List repeated int32
Action: 1 ActionId int32
MailProfItem: 1 MailId string; 2 SendSec int64; 3 IsRead bool; 4 IsGet bool; 5 TableId int32; 6 Attach bool;
    7 AutoRead bool; 8 Title string; 9 Sender string
MailProfile: 1 MailIds repeated MailProfItem
MailSet: 1 MailIds repeated string
MailList: 1 MailList repeated MailItem
MailItem: 1 MailId string; 2 Base MailBase; 3 Status MailStatus
MailBase: 1 Sender string; 2 Recver string; 3 TableID int32; 4 ExtInfo MailExt; 5 CltParam MailCltParam;
    6 Dict map<string,string>; 7 SendSec int64; 8 EndSec int64; 9 Source string; 10 AwardSource SOURCE
MailExt: 1 Title string; 2 Content string; 3 Attachment repeated MailAttach
MailAttach: 1 ItemId int32; 2 ItemNum int32
MailCltParam: 1 AutoRead bool; 2 Params string
MailStatus: 1 IsGMail bool; 2 IsRead bool; 3 IsGet bool; 4 IsDel bool; 5 IsStat bool
MailOp: 1 MailId string
MailReceive: 1 Items Items; 2 MailIds repeated string
MailDeleteAll: 1 MailIds repeated string
SyncDelMail: 1 MailIds repeated string
MailObj: 1 MailId string; 2 Base MailBase; 3 Cond MailCond; 4 SvrParam MailSvrParam; 5 GmExt GmExt
MailCond: 1 Channel repeated string; 2 Platform int32; 3 MinLvl int32; 4 MaxLvl int32; 5 LvlFlag int32;
    6 StartT int64
MailSvrParam: 1 Module int32; 2 Params string
GmExt: 1 Comment string; 2 EffectiveTime int64; 3 SurviveTime int64; 4 MustWaitTime int64;
    5 TrriggerStartTime int64; 6 TrriggerEndTime int64; 7 Version string; 8 DownloadChannel repeated string;
    9 userIds repeated string; 10 Sorce string
GetMails: 1 PlrId string; 2 MailIds repeated string; 3 GMails repeated string; 4 CreateT int64; 5 Level int32;
    6 Channel string; 7 Platform int32
RemoveMails: 1 PlrId string; 2 MailIds repeated string; 3 IgnoreDB bool
Notice: 1 Id string; 2 Title string; 3 Label string; 4 Content string; 5 TitlePic string; 6 ContentPic string;
    7 StartTime int64; 8 EndTime int64; 9 Sort int32; 10 ChannelType repeated int32;
    11 DownloadList repeated string; 13 AuditStatus int32
RspNoticeInfo: 1 Update repeated Notice; 2 Remove repeated string
ShopList: 1 Shops map<int32,ShopInfo>
ShopInfo: 1 BuyLimit map<int32,int32>; 2 RandomGoods map<int32,Goods>
Goods: 1 ObjectId int32; 2 ConsumeType int32; 3 ConsumeId int32; 4 ConsumeNum int32
ShopRefresh: 1 ShopId int32; 2 State int32
BuyGoods: 1 ShopId int32; 2 GoodsId int32; 3 Num int32
RspBuyGoods: 1 Items repeated Item; 2 BuyLimit map<int32,int32>
ReqOrderId: 1 ChannelType int32
OrderId: 1 OrderId string; 2 CallBack string
RspPayResult: 1 ChargeId int32; 2 OrderId string; 3 Items repeated Item
ActState: 1 States map<int32,int32>
ActChangeState: 1 ActId int32; 2 State int32
ActBoxInfo: 1 Recv repeated int32; 2 Items map<int32,int32>
ActBoxRecv: 1 Id int32
ActBoxAward: 1 Items repeated Item
ReqVipCardInfo: 1 Ids repeated int32
VipCardData: 1 Id int32; 2 Active bool; 3 EndTime int64
RspVipCardInfo: 1 Infos repeated VipCardData
ReqBuyVipCard: 1 Id int32
RspBuyVipCard: 1 Awards repeated Item
ReqCheckInData:
RspCheckInData: 1 PlanID int32; 2 CurCount int32; 3 Complete bool
ReqDoCheckIn: 1 PlanID int32; 2 TargetCount int32
RspDoCheckIn: 1 TargetCount int32; 2 Items repeated Item
TaskInfo: 1 TaskId int32; 2 CurVal int32; 3 MaxVal int32; 4 IsPrize bool
RspTaskInfo: 1 Tasks repeated TaskInfo; 2 RefreshNum int32; 3 RefreshTime int64
TaskList: 1 Tasks repeated TaskInfo
TaskReward: 1 TaskId int32
RspBltTaskAward: 1 Awards repeated Item
TaskRefresh: 1 TaskId int32
DelTaskList: 1 TaskIds repeated int32
BltPassInfo: 1 Season int32; 2 Lv int32; 3 Exp int32; 4 Receive repeated int32
BltPassLvAndExp: 1 Lv int32; 2 Exp int32
BltPassReward: 1 ReceiveId repeated int32
RspBltPassAward: 1 Awards repeated Item
RspSeasonChange: 1 OldSeason int32; 2 NewSeason int32
ReqSeasonEval: 1 Season int32
RspSeasonEval: 1 OldSeason int32; 2 OldMmr int32; 3 NewSeason int32; 4 NewMmr int32
RspSeasonAwardInfo: 1 Status map<int32,bool>
ReqTakeSeasonAward: 1 RankId int32
RspTakeSeasonAward: 1 Awards repeated Item
)";

// ---------------------------------------------------------------------------------------------
// The table: row schemas of res

constexpr const char* kRowMessages = R"(
GlobalInfo: 1 RefreshTimeDaily string; 2 RefreshTimeWeekly uint32; 3 DefaultUseHeadIcon int32;
    4 DefaultUseHeadFrame int32; 5 MatchSystemMatchProtectionTime int32; 6 LogoutCountDown int64;
    7 DefaultGuideID int32; 8 MatchSystemTeamParameter1 float; 9 MatchSystemTeamParameter2 float;
    10 MatchSystemTeamParameter3 float; 11 MatchSystemTeamParameter4 float; 12 MatchSystemTeamParameter5 float;
    13 MatchSystemOccupationparameter1 float; 14 MatchSystemOccupationparameter2 float;
    15 MatchSystemOccupationparameter3 float; 16 AIRoleHeadPool string; 17 AIRoleHeadFramePool string;
    18 AIDefaultHeadProbability float; 19 AIDefaultHeadFrameProbability float; 20 CupAddPressureScore string;
    21 PressureScoreLimitMax int32; 22 PressureScoreAddAI int32; 23 pingSublevel string;
    24 TeamGameRequirdeHeroNumber int32
CommonInfo:
StageTemplate: 1 Stages repeated StageInfo
StageInfo: 1 ID int32; 2 MapID int32; 3 WinBonusID int32; 4 LoseBonusID int32; 5 IsGetRoleExp int32;
    6 RankScoreBase int32; 7 LoseRankScore int32; 8 IsReconnect int32
MapTemplate: 1 Maps repeated MapInfo
MapInfo: 1 ID int32; 2 WarZoneCount int32; 3 WarZonePoolID int32; 4 CardPoolID int32; 5 RoundCountTotal int32;
    6 HandCardCountMax int32; 7 HandCardCountInit int32; 8 GetCardPerRound int32; 9 GetEnergyPerRound int32;
    10 DoubleCountMaxPerPlayer int32; 11 DoubleCountBattle int32; 12 DoubleCountBattleCondition int32;
    13 PlayCardTimeBasic string; 14 PlayCardTimeExtraMax int32; 15 PlayCardTimeExtraPerRound int32;
    16 PlayerDeckID int32; 17 IsPlayerDeckRandom int32; 18 EnemyDeckID int32; 19 IsEnemyDeckRandom int32;
    20 IsAIThink int32
WarZoneTemplate: 1 WarZones repeated WarZoneInfo
WarZoneInfo: 1 ID int32; 2 SkillID repeated int32; 3 Name string; 4 ArtResource string
SkillTemplate: 1 Skills repeated SkillInfo
SkillInfo: 1 ID int32; 2 Type int32; 3 SkillEffectID int32; 4 SkillEffectPara repeated int32; 5 Desc string;
    6 ArtResource string; 7 CardOpenDisplay int32
CardTemplate: 1 Cards repeated CardInfo
CardInfo: 1 ID int32; 2 SeriesID int32; 3 Race int32; 4 Type int32; 5 Level int32; 6 Cost int32; 7 Power int32;
    8 SkillID repeated int32; 9 Name string; 10 Desc string; 11 ArtResource string; 12 Quality int32
BuffTemplate: 1 Buffs repeated BuffInfo
BuffInfo: 1 ID int32; 2 DurationType int32; 3 DurationPara string; 4 BuffEffectID int32;
    5 BuffEffectPara repeated int32; 6 ArtResource string; 7 CardOpenDisplay int32; 8 BuffType int32;
    9 BuffDurationTime int32
WarZonePool: 1 WarZones repeated WarZonePoolInfo
WarZonePoolInfo: 1 ID int32; 2 IsRandom int32; 3 CommonWarZoneID string; 4 SpecialWarZoneID int32;
    5 WeightModify int32; 6 WarZoneID repeated int32; 7 WarZoneOpenTurn repeated int32
CardPoll: 1 CardPools repeated CardPoolInfo
CardPoolInfo: 1 ID int32; 2 IsRandom int32; 3 CardID string
CardLevelInfo: 1 Datas repeated CardLevelData
ConsumeItem: 1 ItemID int32; 2 ItemCount int32
CardLevelData: 1 ID int32; 2 Level int32; 3 ConsumeCardLevel int32; 4 ConsumeCardCount int32;
    5 Consume repeated ConsumeItem
ItemTemplate: 1 Items repeated ItemInfo
ItemInfo: 1 ID int32; 2 Type1 int32; 3 Type2 int32; 4 Quality int32; 5 OwnMax int32; 6 IsStack int32;
    7 ItemEffectID ITEM_EFFECT_TYPE; 8 ItemEffectPara repeated int32; 9 Name string
RoleInit: 1 RoleInits repeated RoleInitInfo
RoleInitInfo: 1 ID int32; 2 ObjectType int32; 3 ObjectID int32; 4 ObjectPara repeated int32
DeckTemplate: 1 Decks repeated DeckInfo
DeckInfo: 1 ID int32; 2 DeckID int32; 3 DeckType int32; 4 ObjectType int32; 5 ObjectID int32
PublicGlobalConfig: 1 Datas repeated PublicGlobalInfo
PublicGlobalInfo: 1 ID int32; 2 Data int32
MailTemplate: 1 Datas repeated MailInfo
MailInfo: 1 ID int32; 2 Title string; 3 Content string; 4 ValidTime int32; 5 AttachmentType repeated int32;
    6 AttachmentID repeated int32; 7 AttachmentPara repeated int32
BonusRandomData: 1 Group string; 2 Num int32; 3 Type int32; 4 Consume string
BonusInfo: 1 ID int32; 2 MustBonus string; 3 RandomBonus repeated BonusRandomData; 4 RandomType int32
BonusTemplate: 1 Datas repeated BonusInfo
MailSender: 1 Datas repeated Sender
Sender: 1 ID int32; 2 StartDate string; 3 EndDate string; 4 MailID int32
KingTemplate: 1 Kings repeated KingInfo
KingInfo: 1 ID int32; 2 Race int32; 3 Type int32; 4 SkillID repeated int32; 5 Name string
PublicGlobalConfigServer: 1 Datas repeated SvrPublicGobalInfo
SvrPublicGobalInfo: 1 ID int32; 2 Data string
RankTemplate: 1 Datas repeated RankInfo
RankInfo: 1 ID int32; 2 Tiers int32; 3 MinScore int32; 4 MaxScore int32; 5 SeasonResetScore int32;
    6 StageID int32; 7 AddPressureScore int32; 8 AITypeWeight int32; 9 AIRankGroup string; 10 AIDeck string;
    11 RewardItemID int32; 12 RewardItemCount int32; 13 EasyAI string; 14 RankProtect bool
SeasonTemplate: 1 Datas repeated SeasonData
SeasonData: 1 ID int32; 2 Name string; 3 OpenTime string; 4 CloseTime string
RankRewardInfo: 1 Datas repeated RankRewardData
RankRewardData: 1 ID int32; 2 SeasonID int32; 3 RankID int32; 4 Reward repeated Item
MatchQueueTemplate: 1 Datas repeated MatchQueueInfo
MatchQueueInfo: 1 ID int32; 2 Mode int32; 3 QueueID int32; 4 ScoreMin int32; 5 ScoreMax int32; 6 StageID int32;
    7 AIAddTimeMin int32; 8 AIAddTimeMax int32
ActivityTemplate: 1 Datas repeated ActivityData
ActivityData: 1 ID int32; 2 Type int32; 3 OpenTime string; 4 CloseTime string; 5 RefreshType int32;
    6 RefreshTime int64; 7 ActivityContentID int32; 8 ActivityContentPara int32; 9 ActivateState int32
ActDailyBox: 1 Datas repeated DailyBoxData
DailyBoxData: 1 ID int32; 2 NeedItemID int32; 3 NeedItemCount int32; 4 AwardItemID int32;
    5 AwardItemCount int32
ShopTemplate: 1 Datas repeated ShopData
ShopData: 1 ID int32; 2 Type int32; 3 OpenTime string; 4 CloseTime string; 5 RefreshType int32;
    6 RefreshTime int64; 7 ActivateState int32
GoodsTemplate: 1 Datas repeated GoodsData
GoodsData: 1 ID int32; 2 ShopID int32; 3 Type int32; 4 ObjectID int32; 5 StackCount int32; 6 IsBuyInBulk int32;
    7 BuyInBulkLimited int32; 8 BuyCountLimited int32; 9 ConsumeType int32; 10 ConsumeID int32;
    11 ConsumeCount int32; 12 ActivateState int32
RoleLevel: 1 Datas repeated RoleLevelInfo
RoleLevelInfo: 1 Level int32; 2 LevelExp int32
GuideTrigger: 1 Datas repeated GuideTriggerInfo
GuideTriggerInfo: 1 ID int32; 2 SeriesID int32; 3 EventType int32; 4 CheckType int32;
    5 EventPara repeated int32; 6 ActionID int32; 7 InitState int32
GuideAction: 1 Datas repeated GuideActionInfo
GuideActionInfo: 1 ID int32; 2 ActionType int32; 3 CheckType int32; 4 ActionPara repeated string;
    5 NextActionID int32
LanguageZhCN: 1 Datas repeated LanguageInfo
LanguageInfo: 1 ID int32; 2 Key string; 3 Text string
TaskTemplate: 1 Datas repeated RofTaskInfo
RofTaskInfo: 1 ID int32; 2 Class1 int32; 3 Class2 int32; 4 LogicType int32; 5 UnlockType int32;
    6 UnlockCondition int32; 7 UnlockPara string; 8 GoalID int32; 9 GoalConditionPara int32; 10 GoalPara int32;
    11 Reward repeated RewardItem; 12 IsDestroy int32; 13 ActivateState int32
RewardItem: 1 ItemID int32; 2 ItemCount int32
BattlePassTemplate: 1 Datas repeated BattlePassInfo
BattlePassInfo: 1 ID int32; 2 LvRewardPlanID int32; 3 OpenTime string; 4 CloseTime string;
    5 TaskSeries repeated TaskSeries
TaskSeries: 1 Class2ID int32; 2 UnlockTime int32
BattlePassLvReward: 1 Datas repeated BattlePassLvInfo
BattlePassLvInfo: 1 ID int32; 2 PlanID int32; 3 Level int32; 4 LevelExp int32; 5 IsPayReward int32;
    6 RewardItemID int32; 7 RewardItemCount int32; 8 IsKeyReward int32
ChargeTemplate: 1 Datas repeated ChargeInfo
ChargeInfo: 1 ID int32; 2 ChannelType int32; 3 ChannelInfo string; 4 Type int32; 5 Price int32; 6 Unit int32;
    7 Currency string; 8 Object repeated ChargeObject; 9 Name string; 10 ChargeGoodsID int32
ChargeObject: 1 Type int32; 2 ID int32; 3 Count int32
ActivityCheckInInfo: 1 Datas repeated ActivityCheckInData
ActivityCheckInData: 1 ID int32; 2 PlanID int32; 3 Type int32; 4 CheckInTimes int32;
    5 RewardItem repeated Item; 6 Unlock int32
ActivityVipCardInfo: 1 Datas repeated ActivityVipCardData
ActivityVipCardData: 1 ID int32; 2 Duration int32; 3 BuyRewardItem repeated Item;
    4 DailyRewardItem repeated Item; 5 DailyRewardMailId int32
FunctionUnlockTemplate: 1 Datas repeated FunctionUnlockData
FunctionUnlockData: 1 ID int32; 2 FunctionID int32; 3 UnlockType int32; 4 UnlockPara int32;
    5 UnlockLevel int32
RoleName: 1 Datas repeated RoleNameData
RoleNameData: 1 ID int32; 2 Prefix string; 3 Name string
ActCollection: 1 Datas repeated ActCollectionData
ActCollectionData: 1 ID int32; 2 PlanID int32; 3 TaskID int32
)";

using google::protobuf::Descriptor;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

// ---------------------------------------------------------------------------------------------
// Reading the table and the descriptors

// "Name: a; b" lines, continuation lines joined; items split at sep.
std::vector<std::pair<std::string, std::vector<std::string>>> ParseTable(const char* text,
                                                                         const std::string& sep) {
    // First pass: physical lines become logical ones, one per message or enumeration, so the
    // second pass can split without caring where the table was wrapped.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // The raw strings open with a line break right after the parenthesis, which gives an empty
        // first line.
        if (line.empty()) continue;
        // Searching backwards from position 0 can match nowhere but at the start, so this is a
        // prefix test. A table must begin with an unindented line, because a continuation is
        // appended to the line before it.
        if (line.rfind("    ", 0) == 0) {
            // One of the four spaces is put back, and that is what keeps the split working: a line
            // ending in "FORBID=5," followed by "MAX_LOGIN_LIMIT=6" becomes "FORBID=5,
            // MAX_LOGIN_LIMIT=6". Without the space the separator ", " would be missing and the
            // two would stay one item. The same holds for "; " in the message tables.
            lines.back() += " " + line.substr(4);
        } else {
            lines.push_back(line);
        }
    }
    // A list of pairs rather than a map, so the rows keep the order of the table and the callers
    // can compare their number with the schema.
    std::vector<std::pair<std::string, std::vector<std::string>>> rows;
    for (const std::string& line : lines) {
        // The first colon ends the name. Each logical line needs one; without it the whole line
        // would be taken as the name, and the descriptor lookup of the callers would not find it.
        const size_t colon = line.find(':');
        std::string rest = line.substr(colon + 1);
        std::vector<std::string> items;
        size_t start = 0;
        // Cuts the rest at each separator. For " SUCCESS=0, FAIL=1" the first item runs from 0 to
        // 10, and start moves to 12; no further separator is found, so the second item runs to the
        // end at 18, and start becomes 20, which ends the loop. After "CommonInfo:" nothing is
        // left, the loop does not run and the row has no items, which is how a message without
        // fields is written.
        while (start < rest.size()) {
            size_t end = rest.find(sep, start);
            // The last item has no separator after it, so it ends with the text.
            if (end == std::string::npos) end = rest.size();
            std::string item = rest.substr(start, end - start);
            while (!item.empty() && item.front() == ' ') item.erase(0, 1);
            while (!item.empty() && item.back() == ' ') item.pop_back();
            // The items were trimmed first, so one made of spaces alone is empty by now and is
            // left out instead of being compared with a field.
            if (!item.empty()) items.push_back(item);
            // Skips the full separator, two characters for both forms in use. The comma inside
            // map<string,string> has no space after it and the message tables are split at "; ",
            // so a map type stays in one piece.
            start = end + sep.size();
        }
        // An empty item list is kept as a row, so messages without fields are still counted and
        // looked up.
        rows.emplace_back(line.substr(0, colon), items);
    }
    return rows;
}

// Finds the schema file through a type it declares. The descriptor belongs to the generated pool,
// which holds one per file, so the tests may compare these pointers directly and must not delete
// them.
const FileDescriptor* EnumFile() {
    return msg::RESULT_descriptor()->file();
}
// Item is declared in the common schema, which both the wire and the row schema import; that makes
// it a fitting way in.
const FileDescriptor* CommonFile() {
    return msg::Item::descriptor()->file();
}
// CSHead leads to the file with the wire messages and with the one enumeration that is declared
// outside the enumeration file, CSMsgID.
const FileDescriptor* WireFile() {
    return msg::CSHead::descriptor()->file();
}
// GlobalInfo leads to the file with the row schemas and is expected to be its first message.
const FileDescriptor* RowFile() {
    return msg::GlobalInfo::descriptor()->file();
}

// Gives the type as the table writes it: the short name without the package for messages and
// enumerations, the schema keyword for scalars. A field of type msg.Item reads Item, and a 32-bit
// integer reads int32. The short name does not tell which file a type comes from.
std::string TypeName(const FieldDescriptor* f) {
    // Messages and enumerations are handled first because type_name() gives just the general words
    // "message" and "enum" for them.
    if (f->type() == FieldDescriptor::TYPE_MESSAGE) return f->message_type()->name();
    if (f->type() == FieldDescriptor::TYPE_ENUM) return f->enum_type()->name();
    return f->type_name();
}

// The declared shape of a field in the table's notation.
std::string Shape(const FieldDescriptor* f) {
    // Number and name come first, so a field given another number yields another string even if
    // nothing else changed.
    std::string shape = std::to_string(f->number()) + " " + f->name() + " ";
    // Stays null for fields that are not messages; the tests below must look at it before they
    // read anything from the entry.
    const Descriptor* entry =
        f->type() == FieldDescriptor::TYPE_MESSAGE ? f->message_type() : nullptr;
    // Recognises a list that has the form of a map: a repeated field whose message is nested in
    // the same message, is named after the field with Entry added, and has exactly key as field 1
    // and value as field 2. SCRspGameStart.Players with its PlayersEntry passes. A field like
    // StageTemplate.Stages fails at the second condition, because StageInfo is not nested in it.
    // The order of the conditions matters: entry is tested before it is used, and the field count
    // before fields 0 and 1 are read.
    const bool entryList = f->is_repeated() && entry &&
                           entry->containing_type() == f->containing_type() &&
                           entry->name() == f->name() + "Entry" && entry->field_count() == 2 &&
                           entry->field(0)->name() == "key" && entry->field(0)->number() == 1 &&
                           entry->field(1)->name() == "value" && entry->field(1)->number() == 2;
    // A real map is also a repeated message for the descriptor, so it has to be caught before the
    // last line, which would otherwise print it as repeated with its generated entry type.
    if (f->is_map() || entryList) {
        // Both forms give the same text, for instance "1 Players map<string,BltPlr>". The table
        // therefore cannot tell a map from an entry list; the last test of the file does that.
        return shape + "map<" + TypeName(entry->field(0)) + "," + TypeName(entry->field(1)) + ">";
    }
    // The rest are single fields, such as "1 UID string", and lists, such as "1 Stages repeated
    // StageInfo". A single field gets no label, as in the table.
    return shape + (f->is_repeated() ? "repeated " : "") + TypeName(f);
}

// ---------------------------------------------------------------------------------------------
// Checks

TEST(Schema, FilesImportsAndCounts) {
    // The names are those under which the files are registered, and import statements use them as
    // well, so moving a schema into a folder would show up here.
    EXPECT_EQ(EnumFile()->name(), "enum.proto");
    EXPECT_EQ(CommonFile()->name(), "common.proto");
    EXPECT_EQ(WireFile()->name(), "csprotocol.proto");
    EXPECT_EQ(RowFile()->name(), "res.proto");
    for (const FileDescriptor* file : {EnumFile(), CommonFile(), WireFile(), RowFile()}) {
        // Names the schema in a failure message, since the checks in the loop are the same for the
        // four files.
        SCOPED_TRACE(file->name());
        EXPECT_EQ(file->package(), "msg");
        // Other checks build on proto3: plain fields have no presence, and enumerations accept
        // undefined numbers.
        EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO3);
        // Options are measured by their encoded size, which is 0 when none is set, so an option of
        // whatever kind is noticed without being named here.
        EXPECT_EQ(file->options().ByteSizeLong(), 0u);  // no file options
        EXPECT_EQ(file->service_count(), 0);
        EXPECT_EQ(file->extension_count(), 0);
    }
    // The imports form layers: the enumerations depend on nothing, the common messages on the
    // enumerations, and the wire and row schemas on both but not on each other.
    EXPECT_EQ(EnumFile()->dependency_count(), 0);
    // Together with CSMsgID in the wire schema this makes the 19 rows that the enumeration test
    // expects.
    EXPECT_EQ(EnumFile()->enum_type_count(), 18);
    EXPECT_EQ(EnumFile()->message_type_count(), 0);
    // Stops the test if the number is wrong, because dependency(0) on the next line must not be
    // read with an index out of range.
    ASSERT_EQ(CommonFile()->dependency_count(), 1);
    EXPECT_EQ(CommonFile()->dependency(0), EnumFile());
    // Messages declared at the top of the file; nested types are not part of this count.
    EXPECT_EQ(CommonFile()->message_type_count(), 4);
    ASSERT_EQ(WireFile()->dependency_count(), 2);
    // The order of the import lines is fixed too, enumerations before common messages. Swapping
    // them would fail here even though the messages stay the same.
    EXPECT_EQ(WireFile()->dependency(0), EnumFile());
    EXPECT_EQ(WireFile()->dependency(1), CommonFile());
    // The one enumeration is CSMsgID; the enumeration test relies on its being in this file.
    EXPECT_EQ(WireFile()->enum_type_count(), 1);
    // The 13 entry types nested in wire messages are not included, as they belong to their
    // enclosing messages. RoundTrip_test.cpp adds them separately because it walks nested types.
    EXPECT_EQ(WireFile()->message_type_count(), 183);
    ASSERT_EQ(RowFile()->dependency_count(), 2);
    EXPECT_EQ(RowFile()->dependency(0), EnumFile());
    EXPECT_EQ(RowFile()->dependency(1), CommonFile());
    EXPECT_EQ(RowFile()->enum_type_count(), 0);
    EXPECT_EQ(RowFile()->message_type_count(), 85);
    // index() counts from 0 in the order of declaration, so LanguageZhCN is the 63rd message.
    // CheckMessages finds messages by name and would not notice one that had moved, which leaves
    // it to these three lines to fix positions at the start and in the middle of the file. A
    // message inserted before LanguageZhCN shifts two of the numbers.
    EXPECT_EQ(RowFile()->FindMessageTypeByName("LanguageZhCN")->index(), 62);
    EXPECT_EQ(RowFile()->FindMessageTypeByName("LanguageInfo")->index(), 63);
    EXPECT_EQ(RowFile()->FindMessageTypeByName("GlobalInfo")->index(), 0);

    // The row schema's serialized file descriptor is 8,704 bytes: names, order and types all count.
    google::protobuf::FileDescriptorProto rows;
    // Rebuilds the definition from the loaded descriptor, so the size can be measured without
    // reading the schema source. Comments in the source are not part of the result.
    RowFile()->CopyTo(&rows);
    // A total for the whole file: a new field or a longer name changes it, so a deliberate change
    // of the row schemas usually means updating this number along with the table.
    EXPECT_EQ(rows.ByteSizeLong(), 8704u);
}

TEST(Schema, EnumerationsMatchTheTable) {
    // The enumeration table separates its items with a comma and a space, unlike the message
    // tables.
    const auto rows = ParseTable(kEnumerations, ", ");
    // Checks the table itself: 18 enumerations of the enumeration file and CSMsgID. The loop
    // visits just what the table lists, so a row lost from the table would go unnoticed without
    // this count.
    EXPECT_EQ(rows.size(), 19u);
    for (const auto& [name, values] : rows) {
        SCOPED_TRACE(name);
        // The pool wants the full name, so the package is put in front, for example msg.RESULT. It
        // searches all registered files, which is why the file is checked separately below.
        const EnumDescriptor* e =
            google::protobuf::DescriptorPool::generated_pool()->FindEnumTypeByName("msg." + name);
        // Ends the test at the first unknown name, since the pointer is used right after; the rows
        // behind it are then not looked at.
        ASSERT_NE(e, nullptr);
        // CSMsgID is the exception because it is declared beside the wire messages. The pointers
        // can be compared because both sides come from the same pool.
        EXPECT_EQ(e->file(), name == "CSMsgID" ? WireFile() : EnumFile());
        // Reports a missing or extra value as a difference in number before the lists are
        // compared. The cast is there because value_count() is a signed int and size() is not.
        ASSERT_EQ(e->value_count(), static_cast<int>(values.size()));
        std::vector<std::string> declared;
        // Builds the notation of the table, such as "DIRTY_WORD=13", so name and number are
        // compared in one step. A name that got another number fails just like a renamed one.
        for (int i = 0; i < e->value_count(); ++i)
            declared.push_back(e->value(i)->name() + "=" + std::to_string(e->value(i)->number()));
        // The table lists the range markers first, from CS_REQ_BEGIN=0 to CS_RSP_END=9999, and
        // then the requests and replies, so its order need not be that of the schema.
        if (name == "CSMsgID") {  // identifiers: the set counts, not the order of declaration
            std::vector<std::string> expected = values;
            // Sorting goes by text and not by number. That is enough here, as both lists are
            // sorted by the same rule and end up in the same order when their contents are equal.
            std::sort(expected.begin(), expected.end());
            std::sort(declared.begin(), declared.end());
            EXPECT_EQ(declared, expected);
        } else {
            // For the other enumerations the order counts as well, so two values that changed
            // places are reported even though their numbers are right.
            EXPECT_EQ(declared, values);
        }
    }
}

// Compares a table with the messages of the given files in both directions: the counts must agree,
// and each row must name a message in one of these files with exactly the listed fields. The fatal
// assertion inside leaves this function alone and not the calling test, and such assertions need a
// function that returns void. The files passed in must be those that the table covers together,
// since their message counts are added up.
void CheckMessages(const char* table, const std::vector<const FileDescriptor*>& files) {
    // Items are split at a semicolon and a space, because the comma is taken by the map notation.
    const auto rows = ParseTable(table, "; ");
    size_t declared = 0;
    // Adds up top-level messages, which is what the rows of the table stand for. The wire table
    // covers two files, so 4 and 183 give 187; the row table covers one with 85.
    for (const FileDescriptor* file : files)
        declared += static_cast<size_t>(file->message_type_count());
    // A message added to a schema without a row raises the right-hand number, which the loop below
    // could not notice, because it starts from the rows.
    EXPECT_EQ(rows.size(), declared);
    for (const auto& [name, fields] : rows) {
        SCOPED_TRACE(name);
        const Descriptor* type =
            google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName("msg." +
                                                                                      name);
        // A row with a misspelt name ends the check here, before the null pointer is used. The
        // trace above tells which row it was.
        ASSERT_NE(type, nullptr);
        // The pool knows the messages of all registered schemas, so a row placed in the wrong
        // table would be found by name; this condition reports it.
        EXPECT_NE(std::find(files.begin(), files.end(), type->file()), files.end());
        // A proto3 field marked optional is represented by a oneof of its own, so 0 rules out both
        // forms.
        EXPECT_EQ(type->oneof_decl_count(), 0);
        // Looks at the options of the message itself. The option that marks a map entry sits on
        // the nested type and does not count here.
        EXPECT_EQ(type->options().ByteSizeLong(), 0u);
        std::vector<std::string> shapes;
        for (int i = 0; i < type->field_count(); ++i) {
            const FieldDescriptor* f = type->field(i);
            // A single message field has presence by nature and is excepted. For other fields
            // presence would mean that a value of 0 or an empty text is told apart from an unset
            // one, which the plain fields of these schemas do not do.
            EXPECT_FALSE(f->has_presence() && f->type() != FieldDescriptor::TYPE_MESSAGE)
                << f->name();  // no optional
            // Field options can change the encoding: packed=false, for instance, would write a
            // repeated number with one tag per element. An encoded size of 0 shows that the
            // defaults of proto3 apply.
            EXPECT_EQ(f->options().ByteSizeLong(), 0u) << f->name();
            shapes.push_back(Shape(f));
        }
        // The schema may declare its fields in another order than their numbers, so both sides are
        // sorted before they are compared. The order is that of text: in Login, "10 Country
        // string" comes before "2 ChannelUid string". This does not matter for the result, since
        // the expected list is sorted the same way.
        std::sort(shapes.begin(), shapes.end());
        // Copied because the rows are read through a const reference and cannot be sorted in
        // place.
        std::vector<std::string> expected = fields;
        std::sort(expected.begin(), expected.end());
        // Number, name, label and type must match at once. A field missing on one side appears in
        // the printed lists, where it can be read directly.
        EXPECT_EQ(shapes, expected);
        // Nested types are only the entries of maps and entry lists.
        for (int i = 0; i < type->nested_type_count(); ++i) {
            // The length is tested first because size() is unsigned: for a shorter name, size() -
            // 5 would wrap to a huge position and substr would throw. The test for more than 5
            // characters also refuses a type called just Entry. PlayersEntry passes, as its last
            // five characters are the suffix.
            EXPECT_TRUE(type->nested_type(i)->name().size() > 5 &&
                        type->nested_type(i)->name().substr(type->nested_type(i)->name().size() -
                                                            5) == "Entry");
        }
    }
}

// The wire table also holds the common messages, such as Item and Deck, so both files are passed.
// With the wire file alone the count would be off by 4, and the rows of the common messages would
// fail the check of their file.
TEST(Schema, WireMessagesMatchTheTable) {
    CheckMessages(kWireMessages, {CommonFile(), WireFile()});
}

// The row schemas stand alone in their table. Messages they borrow from the common schema, such as
// Item in RankRewardData, appear here as field types and have their own row in the wire table.
TEST(Schema, RowMessagesMatchTheTable) {
    CheckMessages(kRowMessages, {RowFile()});
}

// Tells real maps from entry lists, which Shape prints alike. A repeated field keeps its entries
// in the order they were written, while a protobuf map promises no order when it is read, so
// changing one form into the other would alter what readers can rely on without changing the
// table. Just the wire file is scanned; the row table contains no map notation.
TEST(Schema, OnlyTheOrderSensitiveMapsAreEntryLists) {
    int maps = 0;
    std::vector<std::string> lists;
    for (int i = 0; i < WireFile()->message_type_count(); ++i) {
        const Descriptor* type = WireFile()->message_type(i);
        for (int j = 0; j < type->field_count(); ++j) {
            const FieldDescriptor* f = type->field(j);
            // Map fields are counted and not listed, since the table check already covers their
            // names and types.
            if (f->is_map()) ++maps;
            // A field counts as an entry list if its message is nested in the message that uses
            // it. The entry type of a map is nested in the same way, so maps are excluded
            // explicitly. A type declared at the top of a file has no containing type and does not
            // match.
            if (!f->is_map() && f->type() == FieldDescriptor::TYPE_MESSAGE &&
                f->message_type()->containing_type() == type) {
                // Joined as message and field, so a failure names the place directly.
                lists.push_back(type->name() + "." + f->name());
            }
        }
    }
    // Ten maps and three lists make the 13 entry types that RoundTrip_test.cpp counts. Turning a
    // map into a list lowers this number and lengthens the list below, so both have to be changed
    // together.
    EXPECT_EQ(maps, 10);
    // The list is filled in the order of declaration, so the three names stand in the order in
    // which their messages appear in the schema; moving one of these messages past another means
    // reordering them here.
    EXPECT_EQ(lists, (std::vector<std::string>{"SCRspGameStart.Players", "Reconnect.Players",
                                               "WarZonePowers.WarZone"}));
}

}  // namespace
