/*
 * Builds answer bodies from (id, count) pairs, adding one entry per pair in the given order, so
 * repeated ids stay separate entries and an empty list adds none.
 */
#include "testing/CountUpdateBodies.h"

namespace Testing {

msg::CSRspBody ItemsBody(IdCounts items) {
    // The explicit conversion picks the vector overload, which does the filling; passing items on
    // unchanged would call this function again without end.
    return ItemsBody(IdCountList(items));
}
msg::CSRspBody CardsBody(IdCounts cards) {
    return CardsBody(IdCountList(cards));
}

msg::CSRspBody ItemsBody(const IdCountList& items) {
    msg::CSRspBody body;
    for (auto [id, count] : items) {
        msg::Item* item = body.mutable_rspitems()->add_items();
        item->set_id(id);
        item->set_count(count);
    }
    return body;
}

msg::CSRspBody CardsBody(const IdCountList& cards) {
    msg::CSRspBody body;
    for (auto [id, count] : cards) {
        msg::PlrCard* card = body.mutable_rspcards()->add_cards();
        card->set_id(id);
        card->set_count(count);
    }
    return body;
}

msg::CSRspBody KingsBody(IdCounts kings) {
    msg::CSRspBody body;
    for (auto [id, count] : kings) {
        msg::PlrKing* king = body.mutable_rspsyncking()->add_kings();
        king->set_kingid(id);
        king->set_count(count);
    }
    return body;
}

}  // namespace Testing
