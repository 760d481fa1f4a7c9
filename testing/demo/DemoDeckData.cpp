/*
 * Answers the list, save and delete requests for decks from one map held in memory. The handlers
 * share that map through a shared pointer, so it lives as long as they do, and each install starts
 * a new one holding just the starter deck. Every handler takes the store's mutex before it touches
 * the map.
 */
#include "testing/demo/DemoDeckData.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "testing/demo/DemoLobbyData.h"

namespace Testing::Demo {

namespace {

using Replies = std::vector<ServerReply>;

// The session's decks by id; answers run on the server's thread.
struct DeckStore {
    std::mutex mutex;
    std::map<int64_t, msg::Deck> decks;
};

msg::Deck StarterDeck() {
    msg::Deck deck;
    deck.set_deckid(1);
    deck.set_name("新手卡组");
    deck.set_king(1201);
    // A deck lists card series (the bag shows each at its owned level).
    for (int series : {101, 102, 103, 104, 105, 107, 108, 110, 111, 113})
        deck.add_cardtypes(series);
    return deck;
}

}  // namespace

void InstallDemoDecks(ScriptedGameServer& server, SessionLog log) {
    const auto on = [&server, log](msg::CSMsgID id, const char* what, LobbyAnswer answer) {
        AnswerLogged(server, log, id, what, std::move(answer));
    };
    auto store = std::make_shared<DeckStore>();
    // The key repeats the id set inside the deck. No lock is needed yet, as no handler has the
    // store.
    store->decks[1] = StarterDeck();

    on(msg::REQ_GET_DECKS, "RSP_DECKS with the stored decks", [store](const ReceivedRequest&) {
        msg::CSRspBody body;
        std::lock_guard lock(store->mutex);
        // The map is ordered, so decks go out by ascending id. Only the decks are sent, not their
        // keys, so the id inside each deck has to be right.
        for (const auto& [id, deck] : store->decks) *body.mutable_rspdecks()->add_decks() = deck;
        return Replies{ServerReply::Of(msg::RSP_DECKS, body)};
    });
    on(msg::REQ_SET_DECK, "RSP_SET_DECK, the deck stored (DECK_NAME for an empty name)",
       [store](const ReceivedRequest& req) {
           const msg::SetDeck& set = req.body.reqsetdeck();
           msg::CSRspBody body;
           // Checked before the lock and before any change, so a refused save leaves a deck
           // already stored under that id as it was.
           if (set.deckinfo().name().empty()) {
               body.set_errcode(msg::DECK_NAME);
               return Replies{ServerReply::Of(msg::RSP_SET_DECK, body)};
           }
           // The request is read-only, so the id is set on a copy, which is then moved into the
           // map.
           msg::Deck deck = set.deckinfo();
           deck.set_deckid(set.deckid());  // the client leaves the inner id 0
           std::lock_guard lock(store->mutex);
           store->decks[set.deckid()] = std::move(deck);
           return Replies{ServerReply::Of(msg::RSP_SET_DECK, body)};
       });
    on(msg::REQ_DEL_DECK, "nothing, the deck removed", [store](const ReceivedRequest& req) {
        std::lock_guard lock(store->mutex);
        // Erasing an id that is not stored does nothing.
        store->decks.erase(req.body.reqdeldeck().deckid());
        return Replies{};
    });
}

}  // namespace Testing::Demo
