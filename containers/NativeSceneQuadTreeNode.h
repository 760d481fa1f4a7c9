#pragma once
// The node of a quad tree over integer rectangles: its member objects (a doubly linked list,
// newest first), the number of objects in it and below it, and the rectangle tests. Records are
// plain and linked by address; the tree that owns them allocates them.
#include <cstdint>
#include <stdexcept>

#include "containers/Errors.h"

namespace Qk {

struct NativeSceneQuadTreeNode;

struct NativeSceneQuadTreeNodeObject {
    NativeSceneQuadTreeNode* quadTreeNode = nullptr;  // the node it belongs to, or none
    void* userData = nullptr;
    int32_t beginX = 0, endX = 0, beginY = 0, endY = 0;  // ends included
    NativeSceneQuadTreeNodeObject* next = nullptr;
    NativeSceneQuadTreeNodeObject* forward = nullptr;  // previous member; none for the first
};

struct NativeSceneQuadTreeNode {
    NativeSceneQuadTreeNode* parent = nullptr;
    int32_t objectCount = 0;  // members of this node and of every node below it
    NativeSceneQuadTreeNodeObject* headNode = nullptr;

    // Makes `nodeObject` the first member. It must belong to no node (checked in debug builds:
    // adding an object twice would corrupt both lists and the counts).
    void AddMember(NativeSceneQuadTreeNodeObject* nodeObject) {
        Check(nodeObject->quadTreeNode == nullptr, "Quad tree object already belongs to a node");
        nodeObject->quadTreeNode = this;
        nodeObject->next = headNode;
        nodeObject->forward = nullptr;
        if (headNode) headNode->forward = nodeObject;
        headNode = nodeObject;
        for (NativeSceneQuadTreeNode* n = this; n; n = n->parent) ++n->objectCount;
    }

    // Takes a member of this node out of it (checked in debug builds). The object's own links are
    // left as they were.
    void RemoveMember(NativeSceneQuadTreeNodeObject* nodeObject) {
        Check(nodeObject->quadTreeNode == this, "Quad tree object is not a member of this node");
        if (nodeObject->forward)
            nodeObject->forward->next = nodeObject->next;
        else
            headNode = nodeObject->next;
        if (nodeObject->next) nodeObject->next->forward = nodeObject->forward;
        for (NativeSceneQuadTreeNode* n = this; n; n = n->parent) --n->objectCount;
        nodeObject->quadTreeNode = nullptr;
    }

    // Whether the two rectangles (ends included) overlap or touch. Computed in 64 bits so that
    // extreme coordinates cannot overflow.
    static bool TestRectangleIntersect(int32_t sourceBeginX, int32_t sourceBeginY,
                                       int32_t sourceEndX, int32_t sourceEndY,
                                       int32_t destinationBeginX, int32_t destinationBeginY,
                                       int32_t destinationEndX, int32_t destinationEndY) {
        return AxisIntersect(sourceBeginX, sourceEndX, destinationBeginX, destinationEndX) &&
               AxisIntersect(sourceBeginY, sourceEndY, destinationBeginY, destinationEndY);
    }

    // Whether the destination lies inside the source.
    static bool TestRectangleContain(int32_t sourceBeginX, int32_t sourceBeginY, int32_t sourceEndX,
                                     int32_t sourceEndY, int32_t destinationBeginX,
                                     int32_t destinationBeginY, int32_t destinationEndX,
                                     int32_t destinationEndY) {
        return sourceBeginX <= destinationBeginX && sourceBeginY <= destinationBeginY &&
               sourceEndX >= destinationEndX && sourceEndY >= destinationEndY;
    }

  private:
    static bool AxisIntersect(int64_t sb, int64_t se, int64_t db, int64_t de) {
        const int64_t centres = (sb + se) - (db + de);
        return (centres < 0 ? -centres : centres) <= (se - sb) + (de - db);
    }
    static void Check(bool ok, const char* text) {
#if QK_DEBUG_CHECKS
        if (!ok) throw std::logic_error(text);
#else
        (void)ok;
        (void)text;
#endif
    }
};

}  // namespace Qk
