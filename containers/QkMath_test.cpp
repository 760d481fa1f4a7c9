/*
 * Checks the math helpers on small values worked out by hand and against direct calls of
 * glm::simplex, then the quad tree node's rectangle tests and its member list. The list test sets
 * parent pointers by hand, so a change at a leaf shows in the counts of the nodes above. Its steps
 * build on each other and depend on their order.
 */
#include "containers/QkMath.h"

#include <gtest/gtest.h>

#include <glm/gtc/noise.hpp>

#include "containers/NativeSceneQuadTreeNode.h"

namespace {

using Qk::QkMath;

TEST(QkMath, BitPositions) {
    const std::pair<uint32_t, int> high[] = {
        {0, 0}, {1, 1}, {3, 2}, {12, 4}, {2147483648u, 32}, {4294967295u, 32}};
    for (auto [value, expected] : high) EXPECT_EQ(QkMath::GetHighBit(value), expected) << value;
    // value ^ (value - 1) leaves the lowest set bit and the bits below it: 12 ^ 11 is 1100 ^ 1011
    // = 0111, whose width is 3. For 0 the subtraction wraps to all ones, hence 32.
    const std::pair<uint32_t, int> low[] = {
        {0, 32}, {1, 1}, {12, 3}, {4294967295u, 1}, {2147483648u, 32}};
    for (auto [value, expected] : low) EXPECT_EQ(QkMath::GetLowBit(value), expected) << value;
}

TEST(QkMath, Geometry) {
    EXPECT_EQ(QkMath::square(-3.0f), 9.0f);
    EXPECT_EQ(QkMath::det({1, 2}, {3, 4}), -2.0f);
    EXPECT_EQ(QkMath::leftOf({0, 0}, {1, 0}, {0, 1}), 1.0f);
    EXPECT_EQ(QkMath::leftOf({0, 0}, {1, 0}, {5, 0}), 0.0f);
    EXPECT_LT(QkMath::leftOf({0, 0}, {1, 0}, {0, -1}), 0.0f);
}

TEST(QkMath, LayeredNoise) {
    const glm::vec2 xy(0.37f, 1.9f);
    EXPECT_EQ(QkMath::GetNoiseValue(xy, 0, 2, 0.5f, 1, 1), 0.0f);
    EXPECT_EQ(QkMath::GetNoiseValue(xy, -3, 2, 0.5f, 1, 1), 0.0f);
    EXPECT_FLOAT_EQ(QkMath::GetNoiseValue(xy, 1, 2, 0.5f, 3, 0.25f), 3 * glm::simplex(xy * 0.25f));
    // The second layer runs at frequency 0.25 * 2 = 0.5 and amplitude 3 * 0.5 = 1.5.
    EXPECT_FLOAT_EQ(QkMath::GetNoiseValue(xy, 2, 2, 0.5f, 3, 0.25f),
                    3 * glm::simplex(xy * 0.25f) + 1.5f * glm::simplex(xy * 0.5f));
}

using Node = Qk::NativeSceneQuadTreeNode;
using Object = Qk::NativeSceneQuadTreeNodeObject;

TEST(QuadTreeNode, RectangleTests) {
    struct Case {
        int sbx, sby, sex, sey, dbx, dby, dex, dey;
        bool intersect, contain;
    };
    // Contain asks whether the second rectangle lies in the first, so it is not symmetric. In the
    // last row a width, INT32_MAX - INT32_MIN, would overflow an int; comparing edges does not.
    const Case cases[] = {
        {0, 0, 2, 1, 2, 0, 5, 1, true, false},   // touching edges intersect
        {0, 0, 2, 1, 3, 0, 5, 1, false, false},  // gap
        {0, 0, 2, 1, 0, 0, 2, 1, true, true},    // itself
        {0, 0, 9, 9, 2, 3, 4, 5, true, true},    // inside
        {2, 3, 4, 5, 0, 0, 9, 9, true, false},   // around
        {0, 0, 2, 2, 0, 3, 2, 5, false, false},  // gap on y only
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 0, 1, 1, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            Node::TestRectangleIntersect(c.sbx, c.sby, c.sex, c.sey, c.dbx, c.dby, c.dex, c.dey),
            c.intersect)
            << c.sbx << "," << c.dbx;
        EXPECT_EQ(
            Node::TestRectangleContain(c.sbx, c.sby, c.sex, c.sey, c.dbx, c.dby, c.dex, c.dey),
            c.contain)
            << c.sbx << "," << c.dbx;
    }
}

TEST(QuadTreeNode, MembersNewestFirstAndCountsUpTheTree) {
    Node top, mid, leaf, other;
    mid.parent = &top;
    leaf.parent = &mid;
    other.parent = &top;
    Object a, b;
    leaf.AddMember(&a);
    leaf.AddMember(&b);
    // New members go in at the head: next leads to older ones, forward back to newer ones.
    EXPECT_EQ(leaf.headNode, &b);
    EXPECT_EQ(b.next, &a);
    EXPECT_EQ(a.forward, &b);
    EXPECT_EQ(b.forward, nullptr);
    EXPECT_EQ(leaf.objectCount, 2);
    EXPECT_EQ(mid.objectCount, 2);
    EXPECT_EQ(top.objectCount, 2);

    leaf.RemoveMember(&b);
    EXPECT_EQ(leaf.headNode, &a);
    EXPECT_EQ(a.forward, nullptr);
    EXPECT_EQ(b.quadTreeNode, nullptr);
    EXPECT_EQ(top.objectCount, 1);

    // b's next pointed at a while both were in leaf; nothing of that may remain in the new list.
    other.AddMember(&b);
    EXPECT_EQ(other.headNode, &b);
    EXPECT_EQ(b.next, nullptr);
    EXPECT_EQ(b.forward, nullptr);
    EXPECT_EQ(top.objectCount, 2);
    EXPECT_EQ(mid.objectCount, 1);

    // Removing from the middle of a list relinks both neighbours.
    Object c;
    leaf.AddMember(&c);  // c, a
    Object d;
    leaf.AddMember(&d);  // d, c, a
    leaf.RemoveMember(&c);
    EXPECT_EQ(d.next, &a);
    EXPECT_EQ(a.forward, &d);
    other.RemoveMember(&b);
    EXPECT_EQ(other.headNode, nullptr);
    EXPECT_EQ(top.objectCount, 2);
#if QK_DEBUG_CHECKS
    // a is still in leaf, so other may neither remove nor take it, and the refusal must leave the
    // counts unchanged.
    EXPECT_THROW(other.RemoveMember(&a), std::logic_error);
    EXPECT_THROW(other.AddMember(&a), std::logic_error);
    EXPECT_EQ(top.objectCount, 2);
#endif
}

}  // namespace
