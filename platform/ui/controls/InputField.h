#pragma once
// A text entry field. Selecting it (a press, or Select()) starts editing; while editing it takes
// the frame's typed text and keys in the update-selected step: characters are appended (checked
// against the content type and the character limit, counted in UTF-16 units), Backspace removes
// the last character, Return ends a single-line edit with onSubmit, Escape restores the text the
// edit began with. Leaving the field ends the edit with onEndEdit. The shown text goes to
// textComponent (stars for a password); the placeholder shows while the text is empty.
#include <string>

#include "platform/core/Event.h"
#include "platform/ui/controls/Selectable.h"

namespace Platform {

class Text;
class Graphic;

class InputField : public Selectable,
                   public IUpdateSelectedHandler,
                   public IPointerClickHandler,
                   public ISubmitHandler {
  public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    InputField() = default;
    InputField(const InputField& other);

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    // 0: no limit.
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Event<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    // Replaces the text (cut to the limit and the content type) and notifies a change.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

  private:
    void Set(std::string value, bool notify);
    // Appends the characters of `typed` that the field accepts; true when the text changed.
    bool Append(std::string_view typed);
    bool Accepts(char32_t c) const;
    void UpdateLabel();

    std::string text_;
    std::string original_;
    bool focused_ = false;
};

// UTF-16 code units of a UTF-8 text (a character outside the basic plane counts two).
[[nodiscard]] int Utf16Length(std::string_view utf8);

}  // namespace Platform
