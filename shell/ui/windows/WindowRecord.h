#pragma once
// What the three window managers share: the record of one window type (its template key, the
// pooled instance, the window), the ordered table of records, and the allocation of a window
// instance through the resource pool.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "shell/framework/ClassRegistry.h"
#include "shell/ui/pools/PoolResProcessor.h"
#include "shell/ui/windows/SimpleModeUI.h"

namespace UI {

struct WindowRecord {
    const Framework::Core::ClassInfo* type = nullptr;
    int uiResConfig = 0;
    PoolGameNode resNode;
    Platform::Ref<SimpleModeUI> ui;
    // Set when the last allocation ended without a window (the template failed to load).
    bool failed = false;

    // The instance back to its pool; both parts and the window cleared.
    void Release();
};

using WindowRecordPtr = std::shared_ptr<WindowRecord>;

// Window records by type, in registration order (records are shared, so a routine that holds
// one keeps it while the table changes).
class WindowTable {
  public:
    WindowTable() { records_.reserve(16); }
    WindowRecordPtr Find(const Framework::Core::ClassInfo* type) const;
    // A new record for the type, its template key interned from the type's template path; null
    // (with an error logged) when the type has no template path.
    WindowRecordPtr Add(const Framework::Core::ClassInfo* type);
    // Removes the type's record when it is `record` (any record when null).
    void Remove(const Framework::Core::ClassInfo* type, const WindowRecordPtr& record = nullptr);
    void Clear() { records_.clear(); }
    const std::vector<std::pair<const Framework::Core::ClassInfo*, WindowRecordPtr>>& records()
        const {
        return records_;
    }

  private:
    std::vector<std::pair<const Framework::Core::ClassInfo*, WindowRecordPtr>> records_;
};

// Asks the pool for the record's instance each frame until it comes; then the record holds it
// and its window. A template that fails to load, or whose root has no SimpleModeUI, ends the
// allocation with one error line and `failed` set.
Platform::Routine AllocateWindow(WindowRecordPtr record);

// Puts a newly allocated fixed or single-mode window under its manager's layer, keeping the
// template's own anchors, size and position. Window templates carry no canvas: only under the
// interface root's canvas is the window drawn and reached by that canvas's raycaster.
void PlaceUnderLayer(SimpleModeUI& ui, Platform::Transform& layer);

}  // namespace UI
