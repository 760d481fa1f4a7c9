#pragma once
// Texts with links. HyperlinkText shows a text whose link spans look like
//   <ahref=1,ID><color=#RRGGBB>label</color></a>
// with the link tags removed (the label keeps its colour) and raises onHrefClick once when a tap
// lands inside a link's boxes: one box per line the link's label occupies, in the text's local
// space, taken from the laid-out characters of the label. HyperlinkRichText, beside a
// HyperlinkText, opens the identifier of the tapped link as an address in the external browser
// (https addresses only, see ExternalBrowser).
//
// The links are found however the text is set (this class's, the kit text's or the platform
// text's SetText, a template or a binding): the text-changed hook scans every new text.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/render/Camera.h"
#include "platform/ui/events/EventHandlers.h"
#include "shell/ui/kit/DefWidgets.h"

namespace Framework::UI {

class HyperlinkText : public DefText, public Platform::IPointerClickHandler {
  public:
    static constexpr int CharVerts = 4;
    // A link span as a regular pattern, its point matching line ends too; groups: 1 the link's
    // identifier, 2 the opening colour tag, 3 the label, 4 the closing colour tag, 5 the closing
    // link tag. The scan finds its matches without a regular-expression engine.
    static constexpr const char* s_HrefRegex = "<ahref=1,(.*?)>(<.*?>)(.*?)(</color>)(</a>)";

    struct HyperlinkInfo {
        // The label's bytes in the shown text.
        int startIndex = 0;
        int length = 0;
        std::string color;
        std::string info;  // the link's identifier
        std::string name;  // the label
        std::vector<Platform::Rect> boxes;
    };

    HyperlinkText() = default;
    HyperlinkText(const HyperlinkText& other)
        : DefText(other), source_(other.source_), m_HrefInfos(other.m_HrefInfos) {}

    Platform::Event<> onHrefClick;

    // The text as given, link tags included (text() is what is shown).
    const std::string& sourceText() const { return source_; }
    // The links of the current text with their boxes for the current layout.
    const std::vector<HyperlinkInfo>& hrefInfos();
    // The link under a point of the text's local space, or null.
    const HyperlinkInfo* LinkAt(glm::vec2 local);

    void OnPointerClick(Platform::PointerEventData& eventData) override;
    void OnHyperlinkTextInfo() {}

  protected:
    void OnTextChanged() override;

  private:
    void SetHrefInfos(const std::string& text);
    void BuildBoxes();
    std::string source_;
    std::vector<HyperlinkInfo> m_HrefInfos;
};

class HyperlinkRichText : public Platform::Component, public Platform::IPointerClickHandler {
  public:
    HyperlinkRichText() = default;
    HyperlinkRichText(const HyperlinkRichText& other)
        : Component(other), UiCamera(other.UiCamera) {}

    // The user-interface camera of the root when made; a template may name another.
    Platform::Ref<Platform::Camera> UiCamera;

    void OnPointerClick(Platform::PointerEventData& eventData) override;

  protected:
    void Awake() override;

  private:
    Platform::Ref<HyperlinkText> label_;
};

}  // namespace Framework::UI
