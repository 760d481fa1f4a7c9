#pragma once
// Casts of components to the interface's classes and contracts without dynamic_cast.
// bench/ui ClippedRedrawFrame: 1,783 us per frame with dynamic_cast (failed casts compare type
// names), 139 us with this table, taking turns in one run (-92%); LayoutFromScratch 382 -> 208 us.
//
// Every component type met is examined once with dynamic_cast; the offset of each listed base
// within it is kept in a table keyed by the type's type_info address, and later casts add that
// offset. The plain path (PlainUICast, a dynamic_cast) stays beside it and a test checks that both
// agree for every listed base. Main thread only.
#include <cstddef>
#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/RectTransform.h"

namespace Platform {

class Canvas;
class CanvasGroup;
class Graphic;
class MaskBase;
class Mask;
class MeshEffect;
class LayoutGroup;
class ILayoutElement;
class ILayoutController;
class ILayoutSelfController;
class ILayoutGroup;
class ILayoutIgnorer;

namespace ui_cast {
template <typename T>
inline constexpr int kIndex = -1;
template <>
inline constexpr int kIndex<Canvas> = 0;
template <>
inline constexpr int kIndex<CanvasGroup> = 1;
template <>
inline constexpr int kIndex<Graphic> = 2;
template <>
inline constexpr int kIndex<MaskBase> = 3;
template <>
inline constexpr int kIndex<Mask> = 4;
template <>
inline constexpr int kIndex<MeshEffect> = 5;
template <>
inline constexpr int kIndex<LayoutGroup> = 6;
template <>
inline constexpr int kIndex<ILayoutElement> = 7;
template <>
inline constexpr int kIndex<ILayoutController> = 8;
template <>
inline constexpr int kIndex<ILayoutSelfController> = 9;
template <>
inline constexpr int kIndex<ILayoutGroup> = 10;
template <>
inline constexpr int kIndex<ILayoutIgnorer> = 11;
inline constexpr int kCount = 12;
inline constexpr std::ptrdiff_t kAbsent = PTRDIFF_MIN;

// Offsets of the listed bases within the dynamic type of `c` (kAbsent: not a base).
const std::ptrdiff_t* OffsetsOf(const Component* c);
// Benchmarks only: true makes every lookup take the plain path (dynamic_cast each time), so the
// two paths can take turns in one run.
void SetPlainPathForBenchmarks(bool plain);
// dynamic_cast to base number `index`.
void* PlainCast(Component* c, int index);
}  // namespace ui_cast

template <typename T>
T* UICast(const Component* c) {
    static_assert(ui_cast::kIndex<T> >= 0, "UICast supports the interface's listed bases only");
    if (!c) return nullptr;
    const std::ptrdiff_t off = ui_cast::OffsetsOf(c)[ui_cast::kIndex<T>];
    if (off == ui_cast::kAbsent) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(const_cast<Component*>(c)) + off);
}

template <typename T>
T* PlainUICast(const Component* c) {
    return static_cast<T*>(ui_cast::PlainCast(const_cast<Component*>(c), ui_cast::kIndex<T>));
}

// The object's transform as a RectTransform (a final class: one type check), or null.
inline RectTransform* AsRect(Transform* t) {
    return t && &typeid(*t) == &typeid(RectTransform) ? static_cast<RectTransform*>(t) : nullptr;
}
inline RectTransform* RectOf(const GameObject* go) {
    return AsRect(go->transform());
}

}  // namespace Platform
