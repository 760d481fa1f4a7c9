/*
 * Checks the quads, sizes and hit-free geometry of Image by building one on a test canvas and
 * reading its mesh back. A parameterised suite covers the draw types with one probed quad per
 * case, and a separate test covers native size, effects and mesh reuse. Rects are centred on the
 * pivot, so a 200x100 image runs from (-100, -50) to (100, 50).
 */
#include "platform/ui/graphics/Image.h"

#include <gtest/gtest.h>

#include "platform/ui/UITestFixture_testutil.h"

namespace Platform {
namespace {

using testing::ExpectRect;

// Corners 0 and 2 are diagonal opposites, lowest and highest, so these two give the whole rect.
// QuadUv relies on the same order.
Rect QuadRect(const UIQuad& q) {
    return Rect{q.pos[0].x, q.pos[0].y, q.pos[2].x - q.pos[0].x, q.pos[2].y - q.pos[0].y};
}
glm::vec4 QuadUv(const UIQuad& q) {
    return {q.uv[0].x, q.uv[0].y, q.uv[2].x, q.uv[2].y};
}

class ImageTest : public testing::UITest {
  protected:
    // The four borders all differ (left 10, bottom 20, right 30, top 40), so a mixed-up side or
    // axis shows in the expected numbers. The 100x100 texture makes a border of 10 pixels equal
    // 0.1 in uv.
    Image* MakeImage(glm::vec2 size) {
        canvas_ = MakeCanvas();
        Image* img = Child(canvas_->transform(), "Img", size)->gameObject()->AddComponent<Image>();
        auto tex = Texture2D::Create(100, 100);
        img->SetSprite(Sprite::Create(tex, Rect{0, 0, 100, 100}, glm::vec2(0.5f), 100.0f,
                                      glm::vec4(10, 20, 30, 40)));
        return img;
    }
    Canvas* canvas_ = nullptr;
};

// One image setup with its expected quad count, plus the rect and uv of the quad at index probe.
struct MeshCase {
    const char* name;
    glm::vec2 size;
    Image::Type type;
    bool fillCenter;
    Image::FillMethod fillMethod;
    int fillOrigin;
    float fillAmount;
    bool preserveAspect;
    size_t quads;
    int probe;  // quad to check
    Rect rect;
    glm::vec4 uv;
};

class ImageMeshTest : public ImageTest, public ::testing::WithParamInterface<MeshCase> {};

TEST_P(ImageMeshTest, QuadsFollowTheImageType) {
    const MeshCase& c = GetParam();
    Image* img = MakeImage(c.size);
    img->SetType(c.type);
    img->SetFillCenter(c.fillCenter);
    img->SetFillMethod(c.fillMethod);
    img->SetFillOrigin(c.fillOrigin);
    img->SetFillAmount(c.fillAmount);
    img->SetPreserveAspect(c.preserveAspect);
    const auto& mesh = img->mesh();
    // Must be an ASSERT: a shorter mesh would make the probe index below run out of range.
    ASSERT_EQ(mesh.size(), c.quads);
    ExpectRect(QuadRect(mesh[c.probe]), c.rect);
    const glm::vec4 uv = QuadUv(mesh[c.probe]);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(uv[i], c.uv[i], 1e-5f) << i;
}

using T = Image::Type;
using F = Image::FillMethod;
// Sliced quads run row by row from the bottom left, so index 4 of nine is the centre: x from -100
// + 10 to 100 - 30, y from -50 + 20 to 50 - 40. The hollow case omits that quad, which moves the
// top right one from index 8 to 7. In the narrow case each row keeps two quads, so index 1 is the
// bottom right corner, 15 wide, with its uv still starting at 0.7.
INSTANTIATE_TEST_SUITE_P(
    Types, ImageMeshTest,
    ::testing::Values(
        MeshCase{"simple",
                 {200, 100},
                 T::Simple,
                 true,
                 F::Horizontal,
                 0,
                 1,
                 false,
                 1,
                 0,
                 {-100, -50, 200, 100},
                 {0, 0, 1, 1}},
        MeshCase{"aspect",
                 {200, 100},
                 T::Simple,
                 true,
                 F::Horizontal,
                 0,
                 1,
                 true,
                 1,
                 0,
                 {-50, -50, 100, 100},
                 {0, 0, 1, 1}},
        // Nine slices; the centre one spans the inner borders in place and in the texture.
        MeshCase{"sliced centre",
                 {200, 100},
                 T::Sliced,
                 true,
                 F::Horizontal,
                 0,
                 1,
                 false,
                 9,
                 4,
                 {-90, -30, 160, 40},
                 {0.1f, 0.2f, 0.7f, 0.6f}},
        MeshCase{"sliced hollow",
                 {200, 100},
                 T::Sliced,
                 false,
                 F::Horizontal,
                 0,
                 1,
                 false,
                 8,
                 7,
                 {70, 10, 30, 40},
                 {0.7f, 0.6f, 1, 1}},
        // 20 wide cannot hold borders of 10 + 30: both halve, the middle column vanishes.
        MeshCase{"sliced narrow",
                 {20, 100},
                 T::Sliced,
                 true,
                 F::Horizontal,
                 0,
                 1,
                 false,
                 6,
                 1,
                 {-5, -50, 15, 20},
                 {0.7f, 0, 1, 0.2f}},
        MeshCase{"fill left",
                 {200, 100},
                 T::Filled,
                 true,
                 F::Horizontal,
                 0,
                 0.25f,
                 false,
                 1,
                 0,
                 {-100, -50, 50, 100},
                 {0, 0, 0.25f, 1}},
        MeshCase{"fill right",
                 {200, 100},
                 T::Filled,
                 true,
                 F::Horizontal,
                 1,
                 0.25f,
                 false,
                 1,
                 0,
                 {50, -50, 50, 100},
                 {0.75f, 0, 1, 1}},
        MeshCase{"fill top",
                 {200, 100},
                 T::Filled,
                 true,
                 F::Vertical,
                 1,
                 0.5f,
                 false,
                 1,
                 0,
                 {-100, 0, 200, 50},
                 {0, 0.5f, 1, 1}}),
    [](const auto& info) {
        // GoogleTest accepts just letters, digits and underscores in parameterised test names, so
        // spaces are replaced.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(ImageTest, NativeSizeAndEffectsDrawBehindTheImage) {
    Image* img = MakeImage({10, 10});
    img->SetNativeSize();
    // The 10x10 start size shows that the rect really was resized to the sprite's 100 pixels.
    EXPECT_EQ(img->rectTransform()->rect().size(), glm::vec2(100, 100));
    EXPECT_FLOAT_EQ(img->preferredWidth(), 100.0f);
    img->SetType(Image::Type::Sliced);
    EXPECT_FLOAT_EQ(img->preferredWidth(), 40.0f);  // the borders 10 + 30
    img->SetType(Image::Type::Simple);
    img->SetColor({1, 1, 1, 0.5f});

    auto* shadow = img->gameObject()->AddComponent<Shadow>();
    const auto& shadowed = img->mesh();
    // Quads draw in list order, so the shadow must come before the image to lie behind it. Its
    // corner is moved by (1, -1) from (-50, -50), and its alpha is half the image's 0.5.
    ASSERT_EQ(shadowed.size(), 2u);
    EXPECT_EQ(shadowed[0].pos[0], glm::vec2(-49, -51));
    EXPECT_EQ(shadowed[0].color, Color(0, 0, 0, 0.25f));
    EXPECT_EQ(shadowed[1].pos[0], glm::vec2(-50, -50));
    // Removed before the outline is added, so that the next count holds outline copies and the
    // image alone.
    DestroyImmediate(shadow);
    auto* outline = img->gameObject()->AddComponent<Outline>();
    outline->SetEffectDistance({2, 3});
    const auto& outlined = img->mesh();
    // Four outline copies and then the image. The first is offset by (2, 3) and the fourth by (-2,
    // -3), while the image keeps its own place and colour.
    ASSERT_EQ(outlined.size(), 5u);
    EXPECT_EQ(outlined[0].pos[0], glm::vec2(-48, -47));
    EXPECT_EQ(outlined[3].pos[0], glm::vec2(-52, -53));
    EXPECT_EQ(outlined[4].pos[0], glm::vec2(-50, -50));
    EXPECT_EQ(outlined[4].color, Color(1, 1, 1, 0.5f));
    // Read after the mesh was built, so a further mesh() call with nothing changed must leave the
    // count equal.
    const unsigned builds = img->meshBuilds();
    (void)img->mesh();
    EXPECT_EQ(img->meshBuilds(), builds);  // unchanged: the mesh is reused
}

}  // namespace
}  // namespace Platform
