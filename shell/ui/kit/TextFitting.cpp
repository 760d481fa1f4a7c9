/*
 * Fits a text and its rect to a size cap, and swaps an image's material by index. Refresh measures
 * the text's preferred width and then either hands sizing to the content-size fitter or takes it
 * over itself, so the two never drive the rect together. Both components work through references
 * looked up on their own object, and do nothing when the text or image is absent.
 */
#include "shell/ui/kit/TextFitting.h"

#include "platform/log/Log.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "platform/ui/layout/LayoutRebuilder.h"

namespace Framework::UI {

using namespace Platform;

void DefTextSizeFitter::Find() {
    _rect = gameObject()->rectTransform();
    _txtCpn = GetComponent<Text>();
    _sizeFitter = GetComponent<ContentSizeFitter>();
    if (Text* text = _txtCpn.get()) text->SetResizeTextForBestFit(false);
}

void DefTextSizeFitter::Refresh() {
    // Looks the components up again when there is no text yet, so a text added after Awake is
    // still found.
    if (!_txtCpn) Find();
    Text* text = _txtCpn.get();
    RectTransform* rect = _rect.get();
    if (!text || !rect) return;
    ContentSizeFitter* fitter = _sizeFitter.get();
    // A text exactly MaxWidth wide still goes to the fitter.
    if (text->preferredWidth() > MaxWidth) {
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, MaxWidth);
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, MaxHeight);
        text->SetResizeTextForBestFit(true);
        // Left enabled, the fitter would size the rect back to the text's preferred size.
        if (fitter) fitter->SetEnabled(false);
    } else {
        if (fitter) {
            fitter->SetEnabled(true);
            // Run at once rather than at the next layout pass, width first, because the height of
            // a wrapped text depends on it.
            fitter->SetLayoutHorizontal();
            fitter->SetLayoutVertical();
        }
    }
    if (RefreshParentLayout) {
        auto* parent = dynamic_cast<RectTransform*>(rect->parent());
        // The rebuild comes last so that the parent's group arranges its children by the new size.
        if (parent && parent->gameObject()->GetComponent<LayoutGroup>())
            LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
    }
}

void MultiplyMaterial::ApplyMaterial(int index) {
    Image* image = uiImage.get();
    if (!image) return;
    // With two materials, indexes 0 and 1 pass; the negative test comes before the cast to size_t,
    // which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(otherMaterials.size())) {
        Debug::LogError("MultiplyMaterial " + name() + ": no material at index " +
                        std::to_string(index));
        return;
    }
    image->SetMaterial(otherMaterials[static_cast<size_t>(index)]);
}

void MultiplyMaterial::Revert() {
    if (Image* image = uiImage.get()) image->SetMaterial(nullptr);
}

}  // namespace Framework::UI
