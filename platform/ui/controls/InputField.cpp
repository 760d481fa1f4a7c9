/*
 * Edits a UTF-8 string from typed input. Gaining the selection, a left click or a submit starts an
 * edit and saves the text for Escape; each update-selected step then applies Backspace, typed
 * characters and Return to text_, refreshes the label and raises onValueChanged at most once. Text
 * that is typed or passed to a setter goes through Append, which filters and limits it one
 * character at a time. Submitting, Escape or deselection ends the edit with onEndEdit, while
 * disabling drops the focus without it.
 */
#include "platform/ui/controls/InputField.h"

#include "platform/input/Input.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/Text.h"

namespace Platform {
namespace {

// Decodes one UTF-8 character at `i` (advancing it); invalid bytes decode as U+FFFD.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    // The lead byte tells how many bytes follow, and the mask below keeps its payload: E4 B8 AD
    // has two more and builds up 4, then 0x138, then 0x4E2D.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (b >= 0x80 && b < 0xC0) return 0xFFFD;
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The offending byte is not consumed, so the next call starts on it and a good character
        // after a cut one survives.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void RemoveLastCodePoint(std::string& s) {
    // Pops continuation bytes until the lead byte goes too, so a three-byte character leaves in
    // one call.
    while (!s.empty()) {
        const auto b = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((b & 0xC0) != 0x80) return;
    }
}

}  // namespace

int Utf16Length(std::string_view utf8) {
    int n = 0;
    for (size_t i = 0; i < utf8.size();) n += NextCodePoint(utf8, i) >= 0x10000 ? 2 : 1;
    return n;
}

// Listeners, focus and the saved original stay behind, so a copy starts with the text but no edit
// under way.
InputField::InputField(const InputField& other)
    : Selectable(other),
      textComponent(other.textComponent),
      placeholder(other.placeholder),
      characterLimit(other.characterLimit),
      contentType(other.contentType),
      lineType(other.lineType),
      text_(other.text_) {}

void InputField::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    textComponent = map.Map(textComponent);
    placeholder = map.Map(placeholder);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Dropped before the base call, so a deselect arising there would find no edit to end.
    focused_ = false;
    Selectable::OnDisable();
}

bool InputField::Accepts(char32_t c) const {
    // Control characters and undecodable bytes are refused under every content type; a newline
    // passes only in MultiLineNewline.
    if (c == 0xFFFD || c < 0x20) return c == '\n' && lineType == LineType::MultiLineNewline;
    switch (contentType) {
        case ContentType::IntegerNumber:
            return (c >= '0' && c <= '9') || c == '-';
        case ContentType::DecimalNumber:
            return (c >= '0' && c <= '9') || c == '-' || c == '.';
        case ContentType::Alphanumeric:
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        default:
            return true;
    }
}

bool InputField::Append(std::string_view typed) {
    bool changed = false;
    int length = Utf16Length(text_);
    for (size_t i = 0; i < typed.size();) {
        const char32_t c = NextCodePoint(typed, i);
        if (!Accepts(c)) continue;
        // A sign only leads a number, and a number has one decimal point.
        if (c == '-' &&
            (contentType == ContentType::IntegerNumber ||
             contentType == ContentType::DecimalNumber) &&
            !text_.empty())
            continue;
        if (c == '.' && contentType == ContentType::DecimalNumber &&
            text_.find('.') != std::string::npos)
            continue;
        const int units = c >= 0x10000 ? 2 : 1;
        // Stops instead of skipping, so nothing later slips into the gap: with limit 2, a😀b keeps
        // just a.
        if (characterLimit > 0 && length + units > characterLimit) break;
        AppendUtf8(text_, c);
        length += units;
        changed = true;
    }
    return changed;
}

void InputField::Set(std::string value, bool notify) {
    // The old text is kept aside to compare with the filtered result: setting abcdef at limit 3
    // over abc raises nothing.
    std::string old = std::move(text_);
    text_.clear();
    Append(value);
    UpdateLabel();
    if (notify && text_ != old) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string value) {
    Set(std::move(value), true);
}
void InputField::SetTextWithoutNotify(std::string value) {
    Set(std::move(value), false);
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.get()) {
        if (contentType == ContentType::Password)
            label->SetText(std::string(static_cast<size_t>(Utf16Length(text_)), '*'));
        else
            label->SetText(text_);
    }
    if (Graphic* ph = placeholder.get()) ph->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    // A press can arrive both as a selection and as a click; the second call must not overwrite
    // the saved original during the edit.
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    original_ = text_;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that ends the edit again gets no second onEndEdit.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
    ActivateInputField();
}

void InputField::OnUpdateSelected(BaseEventData& eventData) {
    if (!focused_) return;
    bool changed = false;
    if (Input::GetKeyDown(KeyCode::Escape)) {
        changed = text_ != original_;
        text_ = original_;
        if (changed) {
            UpdateLabel();
            onValueChanged.Invoke(text_);
        }
        DeactivateInputField();
        eventData.Use();
        return;
    }
    if (Input::GetKeyDown(KeyCode::Backspace) && !text_.empty()) {
        RemoveLastCodePoint(text_);
        changed = true;
    }
    // Append stands first so that it runs even when Backspace already changed the text; with the
    // operands swapped the typed characters would be lost.
    changed = Append(Input::inputString()) || changed;
    const bool enter =
        Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter);
    if (enter && lineType == LineType::MultiLineNewline) changed = Append("\n") || changed;
    if (changed) {
        UpdateLabel();
        onValueChanged.Invoke(text_);
    }
    // Listeners hear the change first, then onSubmit, then onEndEdit.
    if (enter && lineType != LineType::MultiLineNewline) {
        onSubmit.Invoke(text_);
        DeactivateInputField();
    }
    eventData.Use();
}

}  // namespace Platform
