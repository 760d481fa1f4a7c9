#pragma once
// One item of the home screen's deck picker: the deck's name, its picture (its king's art), its
// king and card count, the mark of the home deck and the mark of a deck that is not full; the
// item's button picks the deck.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Platform

namespace Lobby {

class HomeCreatDeckList : public Platform::Component {
  public:
    Platform::Ref<Platform::Text> DeckText;
    Platform::Ref<Platform::Image> DeckImage;
    Platform::Ref<Platform::GameObject> Full_Error;
    Platform::Ref<Platform::Text> DeckInfoText;
    Platform::Ref<Platform::GameObject> CurrentMark;

    void SetDeckImageText(const std::string& name);
    // Full_Error shows exactly when the deck is not full.
    void SetDeckIsFull(bool isFull);
    // The king's art on DeckImage (its sprite name; empty: a plain panel), the line
    // under the name (king and card count) and whether this deck is the home deck.
    void SetDeckDetail(const std::string& kingArt, const std::string& info, bool current);
    // The button on the item's object (none when the template has none).
    Platform::Button* button() const;

  protected:
    // The picker's items are copies of one template: each names its own children.
    void OnCloned(const Platform::CloneMap& map) override;
};

}  // namespace Lobby
