/*
 * Runs the composite formatter over tables of format texts with filled, escaped, padded and
 * malformed placeholders. A second table puts the same texts through the check and the formatter
 * to keep the two in step, and the last test enters through Format, which turns typed values into
 * text first.
 */
#include "platform/text/CompositeFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform {
namespace {

TEST(CompositeFormat, ReplacesIndexedPlaceholdersAndKeepsTheRest) {
    struct Case {
        const char* format;
        std::vector<std::string> args;
        const char* expected;
    } cases[] = {
        {"{0} of {1}", {"3", "5"}, "3 of 5"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{{0}} {0}", {"x"}, "{0} x"},
        {"missing {2}", {"a"}, "missing {2}"},
        {"bad {x} {", {"a"}, "bad {x} {"},
        {"pad {0:D3}", {"7"}, "pad 007"},
        {"pad {0:D3}", {"-7"}, "pad -007"},
        {"{0,4}", {"a"}, "a"},
        {"{-1}", {"a"}, "{-1}"},
        {"{0x}", {"a"}, "{0x}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatComposite(c.format, c.args), c.expected) << c.format;
    }
}

// The check says a text fits exactly when the formatter fills every placeholder of it: for each
// text, either the check refuses it or the filled text keeps no placeholder of its own.
TEST(CompositeFormat, CheckAndFormatterAgreeOnPlaceholders) {
    // The arguments hold no braces, so a brace in the filled text can only come from the format.
    const std::vector<std::string> args{"<a>", "<b>"};
    const struct {
        const char* format;
        bool fits;
        const char* filled;
    } cases[] = {
        {"{0 }+{1}", true, "<a>+<b>"},
        {"{1  :D3}", true, "<b>"},
        {"{0,-4}{{}}", true, "<a>{}"},
        {"{ 0}", false, "{ 0}"},
        {"{0 1}", false, "{0 1}"},
        {"{2}{0}", false, "{2}<a>"},
        {"{0", false, "{0"},
        {"}{0}", false, "}<a>"},
        {"{99999999999999999999}", false, "{99999999999999999999}"},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // With two arguments "{2}{0}" is refused as a whole, although the formatter still fills
        // its second placeholder.
        EXPECT_EQ(FitsComposite(c.format, args.size()), c.fits);
        EXPECT_EQ(FormatComposite(c.format, args), c.filled);
    }
}

// The float goes through the double overload, whose shortest form of 2.0 has no decimal point.
TEST(CompositeFormat, TextOfValuesIsLocaleIndependent) {
    EXPECT_EQ(Format("{0}|{1}|{2}|{3}", 12, -3, 0.5, true), "12|-3|0.5|True");
    EXPECT_EQ(Format("{0}", 2.0f), "2");
}

}  // namespace
}  // namespace Platform
