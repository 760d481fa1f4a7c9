#include "shell/ui/kit/HyperlinkText.h"

#include <regex>

#include "platform/ui/RectTransformUtility.h"
#include "shell/ui/kit/ExternalBrowser.h"
#include "shell/ui/kit/UIRootSeam.h"

namespace Framework::UI {

using namespace Platform;

namespace {
// A link span: the link tag with its identifier, the opening colour tag, the label, the closing
// colour tag and the closing link tag; labels may run over line ends.
const std::regex& HrefRegex() {
    static const std::regex re(R"(<ahref=1,([\s\S]*?)>(<[\s\S]*?>)([\s\S]*?)(</color>)(</a>))");
    return re;
}
}  // namespace

void HyperlinkText::SetText(std::string value) {
    source_ = std::move(value);
    SetHrefInfos(source_);
}

// The shown text drops the link tags; each link remembers where its label lies in it.
void HyperlinkText::SetHrefInfos(const std::string& text) {
    m_HrefInfos.clear();
    std::string shown;
    shown.reserve(text.size());
    size_t copied = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), HrefRegex());
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        shown.append(text, copied, static_cast<size_t>(m.position(0)) - copied);
        HyperlinkInfo info;
        info.info = m.str(1);
        info.color = m.str(2);
        info.name = m.str(3);
        shown += m.str(2);
        info.startIndex = static_cast<int>(shown.size());
        info.length = static_cast<int>(m.length(3));
        shown += m.str(3);
        shown += m.str(4);
        copied = static_cast<size_t>(m.position(0) + m.length(0));
        m_HrefInfos.push_back(std::move(info));
    }
    shown.append(text, copied, std::string::npos);
    DefText::SetText(std::move(shown));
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
    UiCamera = UIRootSeam::uiCamera();
    label_ = GetComponent<HyperlinkText>();
}

void HyperlinkRichText::OnPointerClick(PointerEventData& eventData) {
    HyperlinkText* label = label_.get();
    RectTransform* rt = label ? label->rectTransform() : nullptr;
    glm::vec2 local;
    if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, eventData.position,
                                                                         UiCamera, local))
        return;
    if (const auto* link = label->LinkAt(local)) ExternalBrowser::OpenURL(link->info);
}

}  // namespace Framework::UI
