#pragma once
// The client's input module: the standalone pointer-and-touch module, plus the object clicked in
// the current frame.
#include "platform/ui/events/InputModule.h"

namespace Framework::UI {

class QuillInputModule : public Platform::StandaloneInputModule {
  public:
    QuillInputModule() = default;
    QuillInputModule(const QuillInputModule& other) : StandaloneInputModule(other) {}

    // Only in the frame in which the primary button (or touch 0) is released: the event system's
    // selection when the object under the pointer is it or lies below it; with nothing selected,
    // the object under the pointer. Null otherwise.
    [[nodiscard]] Platform::GameObject* GetCurrentClickedObject();

    // The client's event system ("EventSystem", kept across scene loads) with this module, made
    // when there is no current event system yet.
    static void EnsureEventSystem();
};

}  // namespace Framework::UI
