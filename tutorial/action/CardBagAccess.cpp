/*
 * Keeps one process-wide set of readers through which the guide looks at the card bag window
 * without knowing its type. Install replaces the whole set, and Reset goes back to the default
 * name with no readers. Both reads give an empty optional while their reader is not installed.
 */
#include "tutorial/action/CardBagAccess.h"

namespace Tutorial {
namespace {

struct Readers {
    std::string panelName = CardBagAccess::kDefaultPanelName;
    CardBagAccess::PartsReader parts;
    CardBagAccess::CardIdReader cardId;
};
Readers& TheReaders() {
    static Readers readers;
    return readers;
}

}  // namespace

void CardBagAccess::Install(std::string panelName, PartsReader parts, CardIdReader cardId) {
    Readers& r = TheReaders();
    r.panelName = std::move(panelName);
    r.parts = std::move(parts);
    r.cardId = std::move(cardId);
}

void CardBagAccess::Reset() {
    TheReaders() = Readers{};
}

const std::string& CardBagAccess::panelName() {
    return TheReaders().panelName;
}

std::optional<CardBagPanelParts> CardBagAccess::ReadParts(Platform::Transform& panel) {
    const Readers& r = TheReaders();
    // Calling an empty std::function throws, so it is tested first.
    return r.parts ? r.parts(panel) : std::nullopt;
}

std::optional<int32_t> CardBagAccess::ReadCardId(Platform::Transform& slot) {
    const Readers& r = TheReaders();
    return r.cardId ? r.cardId(slot) : std::nullopt;
}

}  // namespace Tutorial
