// Typing into an input field: selection starts the edit, typed text and keys change it, limits
// and content types filter it, Return submits and Escape restores.
#include "platform/ui/controls/InputField.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/events/PointerScene_testutil.h"
#include "platform/ui/graphics/Text.h"

namespace Platform {
namespace {

// Each event has its own list, so a test can tell changes, submits and ended edits apart.
class InputFieldTest : public ::testing::Test, public PointerTestScene {
  protected:
    InputFieldTest() {
        GameObject* go = Box("field", root, {0, 0}, {400, 60});
        label = GameObject::CreateUI("label")->AddComponent<Text>();
        field = go->AddComponent<InputField>();
        field->textComponent = label;
        field->onValueChanged.Add([this](const std::string& t) { changes.push_back(t); });
        field->onSubmit.Add([this](const std::string& t) { submitted.push_back(t); });
        field->onEndEdit.Add([this](const std::string& t) { ended.push_back(t); });
        Frame();
    }
    void Type(std::string_view s) {
        input.TypeText(s);
        Frame();
    }
    // Press and release go into the same frame, so the field sees a single key-down.
    void Key(KeyCode k) {
        input.PressKey(k);
        input.ReleaseKey(k);
        Frame();
    }
    Text* label = nullptr;
    InputField* field = nullptr;
    std::vector<std::string> changes, submitted, ended;
};

TEST_F(InputFieldTest, TypingEditsTheSelectedFieldAndReturnSubmits) {
    Type("ignored");  // not selected yet
    Tap({100, 30});
    ASSERT_TRUE(field->isFocused());
    Type("ab");
    Type("中");
    // Takes away all three UTF-8 bytes of the last character at once.
    Key(KeyCode::Backspace);
    Type("c");
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(label->text(), "abc");
    Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    // One entry for each frame that changed the text; Return changes nothing here and adds none.
    EXPECT_THAT(changes, ::testing::ElementsAre("ab", "ab中", "ab", "abc"));
    EXPECT_THAT(submitted, ::testing::ElementsAre("abc"));
    EXPECT_THAT(ended, ::testing::ElementsAre("abc"));
}

TEST_F(InputFieldTest, EscapeRestoresAndLeavingEndsTheEdit) {
    // Set before the edit starts, so it is the text Escape goes back to.
    field->SetTextWithoutNotify("keep");
    Tap({100, 30});
    Type("xyz");
    Key(KeyCode::Escape);
    EXPECT_EQ(field->text(), "keep");
    // Escape ended the edit without deselecting the field, so a click has to be able to start
    // another.
    Tap({100, 30});
    Type("!");
    Tap({800, 800});  // elsewhere: deselected
    EXPECT_FALSE(field->isFocused());
    // Escape reports the restored text, leaving the field reports the typed one.
    EXPECT_THAT(ended, ::testing::ElementsAre("keep", "keep!"));
}

TEST_F(InputFieldTest, LimitsAndContentTypesFilterTheText) {
    struct Case {
        InputField::ContentType type;
        int limit;
        const char* typed;
        const char* expected;
        const char* shown;
    };
    // For a😀b at limit 3, a counts 1 and the emoji 2, so b would make 4 and is cut. In -12-3x4 the
    // second minus and the x are skipped and the rest is kept.
    const Case cases[] = {
        {InputField::ContentType::Standard, 3, "abcdef", "abc", "abc"},
        {InputField::ContentType::Standard, 3, "a😀b", "a😀", "a😀"},  // the emoji counts two
        {InputField::ContentType::IntegerNumber, 0, "-12-3x4", "-1234", "-1234"},
        {InputField::ContentType::DecimalNumber, 0, "1.2.3", "1.23", "1.23"},
        {InputField::ContentType::Alphanumeric, 0, "a b_c9", "abc9", "abc9"},
        {InputField::ContentType::Password, 0, "pw中", "pw中", "***"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Type and limit are read while SetText filters, so they must be set before it.
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->SetText(c.typed);
        EXPECT_EQ(field->text(), c.expected);
        // For a password text() keeps the real characters; only the label gets the stars.
        EXPECT_EQ(label->text(), c.shown);
    }
}

}  // namespace
}  // namespace Platform
