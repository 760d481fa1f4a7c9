/*
 * Finds where each listed base lies inside a component's dynamic type and remembers it per type.
 * OffsetsOf looks the type up in a hash table; on a miss Fill runs PlainCast for every index and
 * the entry is inserted for later calls. The table is one shared static without a lock.
 */
#include "platform/ui/UICast.h"

#include <array>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "platform/ui/layout/LayoutInterfaces.h"

namespace Platform::ui_cast {

// The case numbers must match kIndex in the header: PlainUICast turns the void* back into T by
// that index alone.
void* PlainCast(Component* c, int index) {
    switch (index) {
        case 0:
            return dynamic_cast<Canvas*>(c);
        case 1:
            return dynamic_cast<CanvasGroup*>(c);
        case 2:
            return dynamic_cast<Graphic*>(c);
        case 3:
            return dynamic_cast<MaskBase*>(c);
        case 4:
            return dynamic_cast<Mask*>(c);
        case 5:
            return dynamic_cast<MeshEffect*>(c);
        case 6:
            return dynamic_cast<LayoutGroup*>(c);
        case 7:
            return dynamic_cast<ILayoutElement*>(c);
        case 8:
            return dynamic_cast<ILayoutController*>(c);
        case 9:
            return dynamic_cast<ILayoutSelfController*>(c);
        case 10:
            return dynamic_cast<ILayoutGroup*>(c);
        case 11:
            return dynamic_cast<ILayoutIgnorer*>(c);
    }
    return nullptr;
}

namespace {
struct Entry {
    const std::type_info* type = nullptr;
    std::array<std::ptrdiff_t, kCount> offsets{};
};
// Open addressing on the type_info address; grows by doubling (types are few: it settles fast).
struct Table {
    std::vector<Entry> slots = std::vector<Entry>(64);
    size_t used = 0;
};
Table& TheTable() {
    static Table t;
    return t;
}
size_t SlotOf(const std::type_info* t, size_t mask) {
    // The shift binds before the mask, so the slot comes from bits 40 and up of the product.
    return (reinterpret_cast<std::uintptr_t>(t) >> 4) * 0x9E3779B97F4A7C15ull >> 40 & mask;
}
void Insert(Table& table, const Entry& e) {
    const size_t mask = table.slots.size() - 1;
    // Ends only because a free slot exists; OffsetsOf keeps the table at most half full.
    for (size_t i = SlotOf(e.type, mask);; i = (i + 1) & mask)
        if (!table.slots[i].type) {
            table.slots[i] = e;
            ++table.used;
            return;
        }
}
bool g_plain = false;

void Fill(Entry& e, const Component* c) {
    auto* base = const_cast<Component*>(c);
    for (int k = 0; k < kCount; ++k) {
        void* p = PlainCast(base, k);
        e.offsets[k] = p ? static_cast<char*>(p) - reinterpret_cast<char*>(base) : kAbsent;
    }
}
}  // namespace

void SetPlainPathForBenchmarks(bool plain) {
    g_plain = plain;
}

const std::ptrdiff_t* OffsetsOf(const Component* c) {
    if (g_plain) {
        // Every call overwrites this one entry, so the returned offsets hold only until the next
        // call.
        static Entry scratch;
        Fill(scratch, c);
        return scratch.offsets.data();
    }
    const std::type_info* type = &typeid(*c);
    Table& table = TheTable();
    const size_t mask = table.slots.size() - 1;
    for (size_t i = SlotOf(type, mask);; i = (i + 1) & mask) {
        const Entry& e = table.slots[i];
        if (e.type == type) return e.offsets.data();
        if (!e.type) break;
    }
    Entry e;
    e.type = type;
    Fill(e, c);
    // With 64 slots the 33rd type grows the table: (32 + 1) * 2 = 66 > 64. Entries are inserted
    // anew because the mask decides their slot, and offset pointers handed out earlier end here.
    if ((table.used + 1) * 2 > table.slots.size()) {
        Table bigger;
        bigger.slots.assign(table.slots.size() * 2, Entry{});
        for (const Entry& old : table.slots)
            if (old.type) Insert(bigger, old);
        table = std::move(bigger);
    }
    Insert(table, e);
    return OffsetsOf(c);
}

}  // namespace Platform::ui_cast
