/*
 * Text becomes positioned characters in three stages: Parse strips the tags and gives each
 * character a style index, BreakLines measures those characters and cuts them into index ranges,
 * and Generate walks the ranges with a pen to place boxes. Items and measurements share one index,
 * so a range from BreakLines is meaningful only with the Parsed value it was made from. Best fit
 * parses once and repeats BreakLines at trial sizes. The preferred-size functions stop after
 * BreakLines and read its totals. Nothing is kept between calls, and y grows upward, so lines are
 * placed from the rect's top down.
 */
#include "platform/ui/graphics/TextGenerator.h"

// Sections: rich-text parsing; line breaking; placing; best fit.

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Platform {

namespace {

// ---- rich-text parsing -----------------------------------------------------------------------

struct Style {
    int size;  // 0: the text's own (or best-fit) size
    FontStyle fontStyle;
    Color color;
};

// One character left after tags are removed. The style is an index into Parsed::styles because
// that vector grows during parsing, which would leave pointers into it dangling.
struct Item {
    char32_t code;
    int sourceIndex;
    int style;
};

// styles[0] is the text's own style, present even for empty text. Styles are not removed when a
// tag closes, since earlier items still refer to them.
struct Parsed {
    std::vector<Item> items;
    std::vector<Style> styles;
};

enum class TagKind { Bold, Italic, Color, Size };

// Reads two hex digits per channel, with alpha staying 255 for the six-digit form: ff000080 gives
// (1, 0, 0, 128/255). On failure out is left untouched.
bool ParseHexColor(std::string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        auto r = std::from_chars(hex.data() + i * 2, hex.data() + i * 2 + 2, v[i], 16);
        // The end pointer is checked too, because from_chars accepts a valid prefix: "1g" converts
        // the 1 without an error but stops one character short.
        if (r.ec != std::errc() || r.ptr != hex.data() + i * 2 + 2) return false;
    }
    out = Color(v[0], v[1], v[2], v[3]) / 255.0f;
    return true;
}

// Accepts a '#' value or a name from the table, optionally inside one pair of matching quotes.
// Names are compared exactly, so "Red" is not found and its tag stays plain text.
bool ParseColorValue(std::string_view value, Color& out) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') return ParseHexColor(value.substr(1), out);
    static const std::pair<std::string_view, Color> kNamed[] = {
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.502f, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"grey", {0.502f, 0.502f, 0.502f, 1}},
        {"gray", {0.502f, 0.502f, 0.502f, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"purple", {0.502f, 0, 0.502f, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"lime", {0, 1, 0, 1}},
    };
    for (const auto& [name, c] : kNamed)
        if (name == value) {
            out = c;
            return true;
        }
    return false;
}

// A recognised tag is consumed whole. Otherwise just its '<' is emitted as a character and
// scanning resumes right after it, so a valid tag that follows a stray '<' is still found even
// though the first search for '>' ran past it.
Parsed Parse(std::string_view text, const TextSettings& s) {
    Parsed p;
    p.styles.push_back({0, s.fontStyle, s.color});
    std::vector<std::pair<TagKind, int>> open;  // kind and the style before it
    int current = 0;
    for (size_t pos = 0; pos < text.size();) {
        if (s.richText && text[pos] == '<') {
            const size_t end = text.find('>', pos + 1);
            if (end != std::string_view::npos) {
                const std::string_view tag = text.substr(pos + 1, end - pos - 1);
                bool ok = false;
                if (!tag.empty() && tag[0] == '/') {
                    const std::string_view name = tag.substr(1);
                    TagKind kind{};
                    bool known = true;
                    if (name == "b")
                        kind = TagKind::Bold;
                    else if (name == "i")
                        kind = TagKind::Italic;
                    else if (name == "color")
                        kind = TagKind::Color;
                    else if (name == "size")
                        kind = TagKind::Size;
                    else
                        known = false;
                    // Closing restores the style index saved at opening, which undoes exactly one
                    // tag and leaves the outer ones in force.
                    if (known && !open.empty() && open.back().first == kind) {
                        current = open.back().second;
                        open.pop_back();
                        ok = true;
                    }
                } else {
                    // Starting from a copy of the current style lets a nested tag inherit what it
                    // does not set: a size inside a colour keeps the colour.
                    Style next = p.styles[current];
                    TagKind kind{};
                    if (tag == "b") {
                        kind = TagKind::Bold;
                        next.fontStyle = static_cast<FontStyle>(static_cast<int>(next.fontStyle) |
                                                                static_cast<int>(FontStyle::Bold));
                        ok = true;
                    } else if (tag == "i") {
                        kind = TagKind::Italic;
                        next.fontStyle = static_cast<FontStyle>(
                            static_cast<int>(next.fontStyle) | static_cast<int>(FontStyle::Italic));
                        ok = true;
                    } else if (tag.starts_with("color=")) {
                        kind = TagKind::Color;
                        Color c;
                        if (ParseColorValue(tag.substr(6), c)) {
                            next.color = c;
                            ok = true;
                        }
                    } else if (tag.starts_with("size=")) {
                        kind = TagKind::Size;
                        const std::string_view v = tag.substr(5);
                        int n = 0;
                        auto r = std::from_chars(v.data(), v.data() + v.size(), n);
                        // The whole value must be a number, so "20px" is refused. Zero is refused
                        // as well, because a Style size of 0 means that no tag set one.
                        if (r.ec == std::errc() && r.ptr == v.data() + v.size() && n > 0 &&
                            n <= 1000) {
                            next.size = n;
                            ok = true;
                        }
                    }
                    if (ok) {
                        open.emplace_back(kind, current);
                        p.styles.push_back(next);
                        current = static_cast<int>(p.styles.size()) - 1;
                    }
                }
                if (ok) {
                    pos = end + 1;
                    continue;
                }
            }
        }
        // Taken before decoding, because DecodeUtf8 moves pos past the character.
        const int source = static_cast<int>(pos);
        const char32_t code = DecodeUtf8(text, pos);
        // Dropping '\r' makes "\r\n" a single break. Later source indices still count its byte.
        if (code == '\r') continue;
        p.items.push_back({code, source, current});
    }
    return p;
}

// ---- line breaking ---------------------------------------------------------------------------

bool IsSpace(char32_t c) {
    // A no-break space (U+00A0) is not in this set, so it gives no break opportunity. U+3000 also
    // lies in the IsCjk range, which is why breakBefore tests for spaces first.
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Characters that may start or end a line on their own (Han, kana, Hangul, full-width forms).
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing punctuation never starts a line and opening punctuation never ends one: a break there
// moves the neighbouring character along with it.
bool NoLineStart(char32_t c) {
    static constexpr char32_t kChars[] = {U'，', U'。', U'、', U'：', U'；', U'！', U'？', U'）',
                                          U'」', U'』', U'】', U'》', U'〉', U'…',  U'·',  U'～',
                                          U',',  U'.',  U':',  U';',  U'!',  U'?',  U')',  U']'};
    for (char32_t k : kChars)
        if (k == c) return true;
    return false;
}
bool NoLineEnd(char32_t c) {
    static constexpr char32_t kChars[] = {U'（', U'「', U'『', U'【', U'《', U'〈', U'(', U'['};
    for (char32_t k : kChars)
        if (k == c) return true;
    return false;
}

// Measurement of the item at the same index. The face pointer is passed on to TextCharacter, so
// the font's faces must outlive the layout.
struct Measured {
    const FontSize* face;
    float advance;
};

// At a wrap, one range ends where the next begins; at a '\n', one item lies between them. An empty
// range is a blank line.
struct LineRange {
    size_t begin, end;  // items [begin, end), the '\n' excluded
    float width;        // trailing spaces excluded
    float height;       // line height times spacing
    float ascender;
};

// Scales a tag's size by the ratio of the trial size to the text's size: with text at 20, a tag of
// 40 and a trial size of 30, the result is 60. Results are rounded and kept at 1 or more, and a
// text size of 0 or less skips the division.
int SizeFor(const Style& st, int baseSize, int textSize) {
    if (st.size <= 0) return baseSize;
    if (baseSize == textSize || textSize <= 0) return st.size;
    return std::max(
        1, static_cast<int>(std::lround(st.size * static_cast<double>(baseSize) / textSize)));
}

struct Lines {
    std::vector<Measured> measured;
    std::vector<LineRange> lines;
    float width = 0.0f;
    float height = 0.0f;
};

// Greedy breaking in one pass over the items. There is at least one line even for empty text, and
// a final '\n' adds a blank one. maxWidth is ignored when wrap is false, and s.font must not be
// null.
Lines BreakLines(const Parsed& p, const TextSettings& s, int size, bool wrap, float maxWidth) {
    Lines out;
    const size_t n = p.items.size();
    out.measured.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Style& st = p.styles[p.items[i].style];
        const FontSize& face = s.font->AtSize(SizeFor(st, size, s.fontSize), st.fontStyle);
        const char32_t c = p.items[i].code;
        out.measured[i] = {&face, c == '\n' ? 0.0f : face.Glyph(c).advance};
    }
    // A blank line has no item to take a height from, so it uses the text's own style at the trial
    // size.
    const FontSize& baseFace = s.font->AtSize(size, s.fontStyle);
    // Closes a line and adds it to the block totals. Trailing spaces are left out of the width but
    // still count for height. The ascender is not multiplied by lineSpacing, so extra spacing
    // falls below the baseline.
    const auto finish = [&](size_t begin, size_t end) {
        LineRange line{begin, end, 0.0f, 0.0f, 0.0f};
        size_t last = end;
        while (last > begin && IsSpace(p.items[last - 1].code)) --last;
        float lh = 0.0f, asc = 0.0f;
        for (size_t i = begin; i < end; ++i) {
            if (i < last) line.width += out.measured[i].advance;
            lh = std::max(lh, out.measured[i].face->lineHeight());
            asc = std::max(asc, out.measured[i].face->ascender());
        }
        if (begin == end) {
            lh = baseFace.lineHeight();
            asc = baseFace.ascender();
        }
        line.height = lh * s.lineSpacing;
        line.ascender = asc;
        out.width = std::max(out.width, line.width);
        out.height += line.height;
        out.lines.push_back(line);
    };

    // A line may break before item k (k inside the line): after a space, or next to a CJK
    // character, unless punctuation forbids it there.
    const auto breakBefore = [&](size_t k, size_t begin) {
        // The first test also guards the read of item k - 1. Refusing a break before a space keeps
        // spaces at the end of the line they follow.
        if (k <= begin || IsSpace(p.items[k].code)) return false;
        const char32_t c = p.items[k].code, prev = p.items[k - 1].code;
        // Must come before the permissive test below, since full-width punctuation also counts as
        // CJK. It outranks spaces too: "a !" does not break.
        if (NoLineStart(c) || NoLineEnd(prev)) return false;
        return IsSpace(prev) || IsCjk(c) || IsCjk(prev);
    };
    size_t lineStart = 0, i = 0;
    float x = 0.0f;
    size_t lastBreak = 0;  // the latest break opportunity inside this line (0: none)
    while (i < n) {
        const char32_t c = p.items[i].code;
        if (c == '\n') {
            finish(lineStart, i);
            lineStart = ++i;
            x = 0.0f;
            lastBreak = 0;
            continue;
        }
        const float adv = out.measured[i].advance;
        // Spaces may run past the edge without causing a wrap. Requiring i > lineStart puts at
        // least one item on each line, so the loop advances even at width 0. The small tolerance
        // absorbs float rounding.
        if (wrap && !IsSpace(c) && i > lineStart && x + adv > maxWidth + 0.001f) {
            // Break as late as possible: before this character, else at the last opportunity,
            // else between characters here (a word wider than the line).
            const size_t at =
                breakBefore(i, lineStart) ? i : (lastBreak > lineStart ? lastBreak : i);
            finish(lineStart, at);
            lineStart = at;
            x = 0.0f;
            lastBreak = 0;
            // Items between the break and i move to the new line, so their advances and break
            // opportunities are recomputed from its start. Item i is then tested again without
            // being consumed. Each wrap moves lineStart forward, so this ends.
            for (size_t k = lineStart; k < i; ++k) {
                x += out.measured[k].advance;
                if (breakBefore(k, lineStart)) lastBreak = k;
            }
            continue;
        }
        if (breakBefore(i, lineStart)) lastBreak = i;
        x += adv;
        ++i;
    }
    finish(lineStart, n);
    return out;
}

// Every line inside the height and the width (a wrapped line is wider than the rect only when
// a single character does not fit).
bool Fits(const Lines& l, const Rect& rect) {
    return l.height <= rect.height + 0.001f && l.width <= rect.width + 0.001f;
}

}  // namespace

// ---- placing ---------------------------------------------------------------------------------

TextLayout TextGenerator::Generate(std::string_view text, const TextSettings& s, const Rect& rect) {
    TextLayout out;
    // Set before the early return, so a layout without a font still reports the requested size.
    out.fontSizeUsed = s.fontSize;
    if (!s.font) return out;
    const Parsed parsed = Parse(text, s);
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;

    int size = s.fontSize;
    if (s.bestFit) {
        // ---- best fit: the largest size that fits, by bisection over [minSize, maxSize].
        int lo = std::max(1, std::min(s.minSize, s.maxSize)), hi = std::max(lo, s.maxSize);
        // Starting from the lower bound means the smallest size is used when nothing fits.
        // Reversed limits such as 40 and 10 collapse to the single size 10.
        int best = lo;
        // Relies on a size fitting whenever a larger one does. Over 10 to 40 the first trial is
        // 25; if it fits, the next is 33, so 31 sizes take at most five trials.
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            if (Fits(BreakLines(parsed, s, mid, wrap, rect.width), rect)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = best;
    }
    out.fontSizeUsed = size;
    // Laid out again because the last trial may not have been the winning size.
    const Lines lines = BreakLines(parsed, s, size, wrap, rect.width);
    out.width = lines.width;
    out.height = lines.height;

    // Lines kept: all, or those entirely inside the height (the first always).
    size_t kept = lines.lines.size();
    // Kept apart from out.height, which reports the whole block; alignment uses the height of the
    // lines actually shown.
    float keptHeight = lines.height;
    if (s.verticalOverflow == VerticalWrapMode::Truncate) {
        float h = 0.0f;
        kept = 0;
        for (const LineRange& l : lines.lines) {
            // Stops at the first line that does not fit, so a shorter line after it is not kept
            // either.
            if (kept > 0 && h + l.height > rect.height + 0.001f) break;
            h += l.height;
            ++kept;
        }
        keptHeight = h;
        out.truncated = kept < lines.lines.size();
    }

    // Relies on TextAnchor listing left, center, right within each row from the top: MiddleRight
    // is 5, giving 5 % 3 = 2, so alignX is 1, and 5 / 3 = 1, so alignY is 0.5.
    const int a = static_cast<int>(s.alignment);
    const float alignX = (a % 3) * 0.5f, alignY = (a / 3) * 0.5f;
    // The leftover height may be negative: a 140-high block centred in a 100-high rect starts 20
    // above its top and overflows equally at both ends.
    float top = rect.yMax() - (rect.height - keptHeight) * alignY;
    int visible = 0;
    for (size_t li = 0; li < kept; ++li) {
        const LineRange& l = lines.lines[li];
        TextLine line;
        line.firstCharacter = static_cast<int>(out.characters.size());
        line.width = l.width;
        line.height = l.height;
        line.top = top;
        line.baseline = top - l.ascender;
        const float bottom = top - l.height;
        // Uses the width without trailing spaces, so in a right-aligned line those spaces lie
        // beyond the right edge.
        float x = rect.x + (rect.width - l.width) * alignX;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Item& item = parsed.items[i];
            const Measured& m = lines.measured[i];
            const GlyphMetrics& g = m.face->Glyph(item.code);
            TextCharacter ch;
            ch.code = item.code;
            ch.sourceIndex = item.sourceIndex;
            // Counts spaces but not '\n', and matches the character's position in out.characters.
            ch.visibleIndex = visible++;
            ch.line = static_cast<int>(li);
            ch.box = Rect{x, bottom, m.advance, l.height};
            // bearingY reaches from the baseline up to the bitmap's top, so subtracting the height
            // gives its lower edge: 15 - 20 puts it 5 below the baseline.
            ch.glyphBox = Rect{x + g.bearingX, line.baseline + g.bearingY - g.height,
                               static_cast<float>(g.width), static_cast<float>(g.height)};
            ch.color = parsed.styles[item.style].color;
            ch.face = m.face;
            out.characters.push_back(ch);
            x += m.advance;
        }
        line.characterCount = static_cast<int>(out.characters.size()) - line.firstCharacter;
        out.lines.push_back(line);
        top = bottom;
    }
    return out;
}

// Explicit newlines still split the text, so this is the widest paragraph and not the sum of them.
float TextGenerator::PreferredWidth(std::string_view text, const TextSettings& settings) {
    if (!settings.font) return 0.0f;
    return BreakLines(Parse(text, settings), settings, settings.fontSize, false, 0.0f).width;
}

// Matches the height Generate reports for the same width without best fit. Empty text gives one
// line's height, not 0.
float TextGenerator::PreferredHeight(std::string_view text, const TextSettings& settings,
                                     float width) {
    if (!settings.font) return 0.0f;
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    return BreakLines(Parse(text, settings), settings, settings.fontSize, wrap, width).height;
}

}  // namespace Platform
