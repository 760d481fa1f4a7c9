#pragma once
// Names of the stored preferences kept per player: a fixed prefix followed by the player
// identifier that the player record held when the names were first needed. They are formed once
// and never change for the rest of the process, whoever logs in later.
#include <memory>
#include <string>

namespace UtilitySet {

class PlayerPrefsKey {
  public:
    static const std::string& PlayerUID() { return keys().playerUID; }
    static const std::string& CurrSelectDeck() { return keys().currSelectDeck; }
    static const std::string& ServiceToggle() { return keys().serviceToggle; }
    static const std::string& PrivacyToggle() { return keys().privacyToggle; }
    static const std::string& RedPointItems() { return keys().redPointItems; }
    static const std::string& RedPointCards() { return keys().redPointCards; }
    static const std::string& RedPointKings() { return keys().redPointKings; }
    static const std::string& RedPointKingShows() { return keys().redPointKingShows; }
    static const std::string& RedPointHeadIcons() { return keys().redPointHeadIcons; }
    static const std::string& RedPointHeadFrames() { return keys().redPointHeadFrames; }
    static const std::string& FunctionRecord() { return keys().functionRecord; }

    // Forgets the names so that the next use forms them again (tests).
    static void ResetForTests();

  private:
    struct Keys {
        std::string playerUID, currSelectDeck, serviceToggle, privacyToggle, redPointItems,
            redPointCards, redPointKings, redPointKingShows, redPointHeadIcons, redPointHeadFrames,
            functionRecord;
    };
    static const Keys& keys();
    static std::unique_ptr<Keys>& formed();
};

}  // namespace UtilitySet
