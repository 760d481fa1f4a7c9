#include "shell/ui/kit/HyperlinkText.h"

#include <optional>
#include <string_view>

#include "platform/ui/RectTransformUtility.h"
#include "shell/ui/kit/ExternalBrowser.h"
#include "shell/ui/kit/UIRootSeam.h"

namespace Framework::UI {

using namespace Platform;

namespace {
// The next link span, as s_HrefRegex with its lazy groups and a point that also matches line ends
// finds it, without a regular-expression engine: the library's matcher recurses per character
// and ran out of stack on a label of 70,000 characters. For these lazy groups the leftmost match
// is the identifier up to the first ">" that is followed by "<", the colour tag up to the next
// ">", and the label up to the first "</color></a>" after it; when one of these is missing, no
// later span exists either.
struct HrefSpan {
    size_t begin = 0, end = 0;  // the whole span
    std::string_view info, color, label;
};
std::optional<HrefSpan> FindHref(std::string_view text, size_t from) {
    static constexpr std::string_view kOpen = "<ahref=1,", kClose = "</color></a>";
    const size_t begin = text.find(kOpen, from);
    if (begin == std::string_view::npos) return std::nullopt;
    const size_t infoStart = begin + kOpen.size();
    const size_t infoEnd = text.find("><", infoStart);
    if (infoEnd == std::string_view::npos) return std::nullopt;
    const size_t colorEnd = text.find('>', infoEnd + 2);
    if (colorEnd == std::string_view::npos) return std::nullopt;
    const size_t labelEnd = text.find(kClose, colorEnd + 1);
    if (labelEnd == std::string_view::npos) return std::nullopt;
    HrefSpan span;
    span.begin = begin;
    span.end = labelEnd + kClose.size();
    span.info = text.substr(infoStart, infoEnd - infoStart);
    span.color = text.substr(infoEnd + 1, colorEnd - infoEnd);
    span.label = text.substr(colorEnd + 1, labelEnd - colorEnd - 1);
    return span;
}
}  // namespace

void HyperlinkText::OnTextChanged() {
    source_ = text();
    SetHrefInfos(source_);
}

// The shown text drops the link tags; each link remembers where its label lies in it.
void HyperlinkText::SetHrefInfos(const std::string& text) {
    m_HrefInfos.clear();
    std::string shown;
    shown.reserve(text.size());
    size_t copied = 0;
    while (auto span = FindHref(text, copied)) {
        shown.append(text, copied, span->begin - copied);
        HyperlinkInfo info;
        info.info = span->info;
        info.color = span->color;
        info.name = span->label;
        shown += span->color;
        info.startIndex = static_cast<int>(shown.size());
        info.length = static_cast<int>(span->label.size());
        shown += span->label;
        shown += "</color>";
        copied = span->end;
        m_HrefInfos.push_back(std::move(info));
    }
    shown.append(text, copied, std::string::npos);
    ReplaceText(std::move(shown));
}

void HyperlinkText::BuildBoxes() {
    const auto& chars = characters();
    for (auto& info : m_HrefInfos) {
        info.boxes.clear();
        bool open = false;
        int line = 0;
        Rect box;
        for (const auto& c : chars) {
            if (c.sourceIndex < info.startIndex || c.sourceIndex >= info.startIndex + info.length)
                continue;
            if (open && c.line != line) {
                info.boxes.push_back(box);
                open = false;
            }
            if (!open) {
                box = c.box;
                line = c.line;
                open = true;
                continue;
            }
            const float x0 = std::min(box.xMin(), c.box.xMin()),
                        y0 = std::min(box.yMin(), c.box.yMin());
            const float x1 = std::max(box.xMax(), c.box.xMax()),
                        y1 = std::max(box.yMax(), c.box.yMax());
            box = Rect{x0, y0, x1 - x0, y1 - y0};
        }
        if (open) info.boxes.push_back(box);
    }
}

const std::vector<HyperlinkText::HyperlinkInfo>& HyperlinkText::hrefInfos() {
    BuildBoxes();
    return m_HrefInfos;
}

const HyperlinkText::HyperlinkInfo* HyperlinkText::LinkAt(glm::vec2 local) {
    for (const auto& info : hrefInfos())
        for (const auto& box : info.boxes)
            if (box.Contains(local)) return &info;
    return nullptr;
}

void HyperlinkText::OnPointerClick(PointerEventData& eventData) {
    RectTransform* rt = rectTransform();
    glm::vec2 local;
    if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(
                   *rt, eventData.position, eventData.pressEventCamera(), local))
        return;
    if (LinkAt(local)) onHrefClick.Invoke();
}

// ---- HyperlinkRichText -------------------------------------------------------------------------

void HyperlinkRichText::Awake() {
    UiCamera = Ref<Camera>(UIRootSeam::uiCamera());
    label_ = GetComponent<HyperlinkText>();
}

void HyperlinkRichText::OnPointerClick(PointerEventData& eventData) {
    HyperlinkText* label = label_.get();
    RectTransform* rt = label ? label->rectTransform() : nullptr;
    glm::vec2 local;
    if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, eventData.position,
                                                                         UiCamera.get(), local))
        return;
    if (const auto* link = label->LinkAt(local)) ExternalBrowser::OpenURL(link->info);
}

}  // namespace Framework::UI
