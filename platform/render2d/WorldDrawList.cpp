// Sections: sorting and projection helpers; the collector (sprites, planes, texts, lines); the
// views placed under panels; one camera's quads; the frame camera by camera (ComposeFrame).
#include "platform/render2d/WorldDrawList.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/font/Font.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraTags.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Renderer.h"
#include "platform/render/SortingLayer.h"
#include "platform/render2d/LineRenderer.h"
#include "platform/render2d/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UISystem.h"

namespace Platform {

namespace {

struct Keyed {
    int slot;  // views under a panel: the canvas rank they draw at (0 for the cameras' views)
    int layerValue;
    int order;
    int innerOrder;
    float distance;
    size_t sequence;
    DrawQuad quad;
};

// The sorting of a renderer: its group's when a SortingGroup sits on its object or above.
void SortingOf(const Renderer& r, int& layerValue, int& order, int& inner) {
    inner = 0;
    for (Transform* t = r.transform(); t; t = t->parent()) {
        if (auto* g = t->gameObject()->GetComponent<SortingGroup>(); g && g->enabled()) {
            layerValue = SortingLayer::GetLayerValueFromID(g->sortingLayerID());
            order = g->sortingOrder();
            inner = r.sortingOrder();
            return;
        }
    }
    layerValue = SortingLayer::GetLayerValueFromID(r.sortingLayerID());
    order = r.sortingOrder();
}

// A world point on the screen: through the camera, or (no camera: a view under a screen-space
// overlay canvas, whose world units are screen pixels) as it is, z being its depth.
glm::vec3 ToScreen(const Camera* cam, const glm::vec3& p) {
    return cam ? cam->WorldToScreenPoint(p) : p;
}

// Projects four world corners (bl, tl, tr, br); false when any lies behind the camera.
bool Project(const Camera* cam, const std::array<glm::vec3, 4>& world, DrawQuad& q,
             float& distance) {
    float sum = 0;
    for (int i = 0; i < 4; ++i) {
        glm::vec3 s = ToScreen(cam, world[i]);
        if (cam && (s.z <= cam->nearClipPlane() || s.z > cam->farClipPlane())) return false;
        q.corners[i] = glm::vec2(s.x, s.y);
        sum += s.z;
    }
    distance = sum * 0.25f;
    glm::vec2 lo = q.corners[0], hi = q.corners[0];
    for (const auto& c : q.corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    q.rect = Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

std::array<glm::vec3, 4> LocalRect(const Transform& t, glm::vec2 min, glm::vec2 max) {
    return {t.TransformPoint({min.x, min.y, 0}), t.TransformPoint({min.x, max.y, 0}),
            t.TransformPoint({max.x, max.y, 0}), t.TransformPoint({max.x, min.y, 0})};
}

// A property from the block, else the shared material.
template <typename Get>
auto Prop(const Renderer& r, std::string_view name, Get get) {
    if (r.propertyBlock().HasProperty(name)) return get(r.propertyBlock());
    if (r.sharedMaterial() && r.sharedMaterial()->HasProperty(name))
        return get(r.sharedMaterial()->properties());
    return get(MaterialProperties{});
}

// Decodes one UTF-8 code point at `i` (advancing it); bad bytes give U+FFFD.
char32_t NextCode(const std::string& s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return c;
}

class Collector {
  public:
    // `cam` null: views under an overlay canvas (see ToScreen).
    Collector(const Camera* cam, std::vector<Keyed>& out) : cam_(cam), out_(out) {}

    void Add(const Renderer& r, size_t seq, int slot = 0) {
        SortingOf(r, layer_, order_, inner_);
        seq_ = seq;
        slot_ = slot;
        if (auto* s = dynamic_cast<const SpriteRenderer*>(&r)) return AddSprite(*s);
        if (auto* m = dynamic_cast<const MeshRenderer*>(&r)) return AddPlane(*m);
        if (auto* t = dynamic_cast<const TextMesh*>(&r)) return AddText(*t);
        if (auto* l = dynamic_cast<const LineRenderer*>(&r)) return AddLine(*l);
    }

  private:
    void Push(DrawQuad& q, const std::array<glm::vec3, 4>& world, const Object* source) {
        float distance = 0;
        if (!Project(cam_, world, q, distance)) return;
        q.sortingLayerValue = layer_;
        q.sortingOrder = order_;
        q.canvasRank = slot_;
        q.source = source;
        out_.push_back(Keyed{slot_, layer_, order_, inner_, distance, seq_, q});
    }

    void AddSprite(const SpriteRenderer& r) {
        const Sprite* sprite = r.sprite().get();
        if (!sprite) return;
        const glm::vec2 size = sprite->worldSize();
        const glm::vec2 min = -sprite->pivot() * size;
        DrawQuad q;
        q.uv = sprite->uv();
        if (r.flipX()) {
            std::swap(q.uv[0], q.uv[3]);
            std::swap(q.uv[1], q.uv[2]);
        }
        if (r.flipY()) {
            std::swap(q.uv[0], q.uv[1]);
            std::swap(q.uv[2], q.uv[3]);
        }
        q.color = r.color();
        q.texture = sprite->texture().get();
        q.material = r.sharedMaterial().get();
        Push(q, LocalRect(*r.transform(), min, min + size), &r);
    }

    void AddPlane(const MeshRenderer& r) {
        const Transform& t = *r.transform();
        const glm::vec2 h = r.planeSize() * 0.5f;
        // The plane lies in local x-z; its texture's v runs along +z.
        const std::array<glm::vec3, 4> world = {
            t.TransformPoint({-h.x, 0, -h.y}), t.TransformPoint({-h.x, 0, h.y}),
            t.TransformPoint({h.x, 0, h.y}), t.TransformPoint({h.x, 0, -h.y})};
        DrawQuad q;
        auto texture = Prop(r, "_MainTex",
                            [](const MaterialProperties& p) { return p.GetTexture("_MainTex"); });
        glm::vec4 st = Prop(r, "_MainTex_ST", [](const MaterialProperties& p) {
            return p.HasProperty("_MainTex_ST") ? p.GetVector("_MainTex_ST")
                                                : glm::vec4(1, 1, 0, 0);
        });
        const std::array<glm::vec2, 4> unit = {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1),
                                               glm::vec2(1, 0)};
        for (int i = 0; i < 4; ++i)
            q.uv[i] = unit[i] * glm::vec2(st.x, st.y) + glm::vec2(st.z, st.w);
        q.color =
            Prop(r, "_Color", [](const MaterialProperties& p) { return p.GetColor("_Color"); });
        q.texture = texture.get();
        q.material = r.sharedMaterial().get();
        Push(q, world, &r);
    }

    // Each line broken before the glyph that would take it past `maxPixels`: at the line's last
    // space when it has one (the space is dropped), else between two glyphs.
    static std::vector<std::string> Wrapped(const std::vector<std::string>& lines,
                                            const FontSize& face, float maxPixels) {
        std::vector<std::string> out;
        for (const std::string& line : lines) {
            size_t start = 0, lastSpace = std::string::npos;
            float width = 0, widthAtSpace = 0;
            for (size_t i = 0; i < line.size();) {
                const size_t at = i;
                const char32_t code = NextCode(line, i);
                const float advance = face.Glyph(code).advance;
                if (width + advance > maxPixels && at > start) {
                    if (lastSpace != std::string::npos) {
                        out.push_back(line.substr(start, lastSpace - start));
                        start = lastSpace + 1;
                        width -= widthAtSpace;
                    } else {
                        out.push_back(line.substr(start, at - start));
                        start = at;
                        width = 0;
                    }
                    lastSpace = std::string::npos;
                }
                if (code == U' ') {
                    lastSpace = at;
                    widthAtSpace = width + advance;
                }
                width += advance;
            }
            out.push_back(line.substr(start));
        }
        return out;
    }

    void AddText(const TextMesh& r) {
        if (r.text().empty()) return;
        const Transform& t = *r.transform();
        // The face whose line height is the projected height of one line, so that its glyphs
        // are drawn one texel per screen pixel (a face's line height is some 1.2 times its
        // pixel size).
        const glm::vec3 a = ToScreen(cam_, t.TransformPoint({0, 0, 0}));
        const glm::vec3 b = ToScreen(cam_, t.TransformPoint({0, r.characterSize(), 0}));
        const float shownLine = glm::length(glm::vec2(b - a));
        const FontSize& probe =
            Font::Default()->AtSize(std::clamp(int(std::lround(shownLine)), 4, 256));
        const float perPixel = probe.lineHeight() / float(probe.pixelSize());
        const int px =
            std::clamp(int(std::lround(shownLine / (perPixel > 0.0f ? perPixel : 1.0f))), 4, 256);
        const FontSize& face = Font::Default()->AtSize(px);
        const float unit = r.characterSize() / face.lineHeight();  // world units per pixel
        std::vector<std::string> lines(1);
        for (char c : r.text()) {
            if (c == '\n')
                lines.emplace_back();
            else
                lines.back() += c;
        }
        if (r.maxWidth() > 0) lines = Wrapped(lines, face, r.maxWidth() / unit);
        float baseline = (float(lines.size()) * face.lineHeight()) * 0.5f - face.ascender();
        for (const std::string& line : lines) {
            float width = 0;
            for (size_t i = 0; i < line.size();) width += face.Glyph(NextCode(line, i)).advance;
            float pen = r.alignment() == TextMeshAlignment::Left     ? 0.0f
                        : r.alignment() == TextMeshAlignment::Center ? -width * 0.5f
                                                                     : -width;
            for (size_t i = 0; i < line.size();) {
                const char32_t code = NextCode(line, i);
                const GlyphMetrics& g = face.Glyph(code);
                if (g.width > 0 && g.height > 0) {
                    const glm::vec2 min((pen + g.bearingX) * unit,
                                        (baseline + g.bearingY - g.height) * unit);
                    const glm::vec2 max(min.x + g.width * unit, min.y + g.height * unit);
                    DrawQuad q;
                    q.uv = {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)};
                    q.color = r.color();
                    q.glyphFont = &face;
                    q.glyph = code;
                    Push(q, LocalRect(t, min, max), &r);
                }
                pen += g.advance;
            }
            baseline -= face.lineHeight();
        }
    }

    void AddLine(const LineRenderer& r) {
        const auto& pts = r.positions();
        if (pts.size() < 2) return;
        const Transform& t = *r.transform();
        const float total = float(pts.size() - 1);
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const glm::vec3 p0 = r.useWorldSpace() ? pts[i] : t.TransformPoint(pts[i]);
            const glm::vec3 p1 = r.useWorldSpace() ? pts[i + 1] : t.TransformPoint(pts[i + 1]);
            const glm::vec3 along = p1 - p0;
            if (glm::length(along) <= 0) continue;
            // Widen across the segment, in the plane facing the camera.
            const glm::vec3 forward = cam_ ? cam_->transform()->forward() : glm::vec3(0, 0, 1);
            glm::vec3 side = glm::cross(along, forward);
            if (glm::length(side) <= 0) continue;
            side = glm::normalize(side);
            const float w0 = glm::mix(r.startWidth(), r.endWidth(), float(i) / total) * 0.5f;
            const float w1 = glm::mix(r.startWidth(), r.endWidth(), float(i + 1) / total) * 0.5f;
            DrawQuad q;
            q.color = r.color();
            q.material = r.sharedMaterial().get();
            Push(q, {p0 - side * w0, p1 - side * w1, p1 + side * w1, p0 + side * w0}, &r);
        }
    }

    const Camera* cam_;
    std::vector<Keyed>& out_;
    int slot_ = 0, layer_ = 0, order_ = 0, inner_ = 0;
    size_t seq_ = 0;
};

}  // namespace

namespace {

// The renderers of the frame that are views placed under a panel (see WorldDrawList.h), by their
// index in Renderer::Enabled(), with the canvas rank they draw at and the camera of their canvas
// (null: an overlay canvas).
struct PanelViews {
    std::vector<int> slot;  // -1: drawn by the cameras
    std::vector<const Camera*> camera;
    size_t count = 0;
};

// The nearest enabled canvas on the object or above it.
const Canvas* OwningCanvas(const Transform* t) {
    for (; t; t = t->parent())
        if (const auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled())
            return c;
    return nullptr;
}

void FindPanelViews(PanelViews& views) {
    const auto& renderers = Renderer::Enabled();
    views.slot.assign(renderers.size(), -1);
    views.camera.assign(renderers.size(), nullptr);
    views.count = 0;
    const UISystem* ui = UISystem::TryCurrent();
    if (!ui) return;
    for (size_t i = 0; i < renderers.size(); ++i) {
        const Renderer* r = renderers[i];
        const GameObject* go = r->gameObject();
        if (!go || !go->activeInHierarchy()) continue;
        const Canvas* canvas = OwningCanvas(r->transform());
        // Only a view moved into its panel's layer belongs to the panel.
        if (!canvas || canvas->gameObject()->layer() != go->layer()) continue;
        const Canvas* root = canvas->rootCanvas();
        const Camera* cam = root && root->renderMode() != RenderMode::ScreenSpaceOverlay
                                ? root->eventCamera()
                                : nullptr;
        if (cam && !(cam->cullingMask() & (1 << go->layer()))) continue;
        int layerValue = 0, order = 0, inner = 0;
        SortingOf(*r, layerValue, order, inner);
        const int slot = ui->RendererSlot(*canvas, layerValue, order);
        if (slot < 0) continue;
        views.slot[i] = slot;
        views.camera[i] = cam;
        ++views.count;
    }
}

bool KeyedBefore(const Keyed& a, const Keyed& b) {
    if (a.slot != b.slot) return a.slot < b.slot;
    if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
    if (a.order != b.order) return a.order < b.order;
    if (a.innerOrder != b.innerOrder) return a.innerOrder < b.innerOrder;
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.sequence < b.sequence;
}

void CollectForCamera(const Camera& camera, const PanelViews* views, DrawList& out) {
    static thread_local std::vector<Keyed> keyed;
    keyed.clear();
    Collector collect(&camera, keyed);
    const auto& renderers = Renderer::Enabled();
    for (size_t i = 0; i < renderers.size(); ++i) {
        const Renderer* r = renderers[i];
        const GameObject* go = r->gameObject();
        if (!go || !go->activeInHierarchy()) continue;
        if (views && i < views->slot.size() && views->slot[i] >= 0) continue;
        if (!(camera.cullingMask() & (1 << go->layer()))) continue;
        collect.Add(*r, i);
    }
    std::stable_sort(keyed.begin(), keyed.end(), KeyedBefore);
    for (const Keyed& k : keyed) out.Add() = k.quad;
}

}  // namespace

void WorldDrawList::BuildForCamera(const Camera& camera, DrawList& out) {
    CollectForCamera(camera, nullptr, out);
}

void WorldDrawList::Build(DrawList& out) {
    out.Clear();
    for (const Camera* cam : Camera::allCameras()) {
        if (cam->targetTexture()) continue;
        BuildForCamera(*cam, out);
    }
}

namespace {

// Whether the camera's picture goes through an image effect this frame.
bool HasImageEffect(const Camera& camera) {
    if (!ImageEffect::supportsImageEffects) return false;
    for (const auto& c : camera.gameObject()->components())
        if (auto* e = dynamic_cast<const ImageEffect*>(c.get()); e && e->isActiveAndEnabled())
            return true;
    return false;
}

// The layer of the object that made a quad; -1 when unknown.
int LayerOf(const Object* source) {
    const auto* component = dynamic_cast<const Component*>(source);
    return component && component->gameObject() ? component->gameObject()->layer() : -1;
}

// The interface's quads with the panels' views slotted in: each view after the interface quads
// of the canvases drawn before its slot.
void MergeInterface(const DrawList& ui, const PanelViews& views, std::vector<DrawQuad>& merged) {
    merged.clear();
    if (views.count == 0) {
        merged.assign(ui.quads().begin(), ui.quads().end());
        return;
    }
    static thread_local std::vector<Keyed> keyed;
    keyed.clear();
    const auto& renderers = Renderer::Enabled();
    for (size_t i = 0; i < renderers.size(); ++i) {
        if (views.slot[i] < 0) continue;
        Collector collect(views.camera[i], keyed);
        collect.Add(*renderers[i], i, views.slot[i]);
    }
    std::stable_sort(keyed.begin(), keyed.end(), KeyedBefore);
    size_t next = 0;
    for (const DrawQuad& q : ui.quads()) {
        while (next < keyed.size() && keyed[next].slot <= q.canvasRank)
            merged.push_back(keyed[next++].quad);
        merged.push_back(q);
    }
    while (next < keyed.size()) merged.push_back(keyed[next++].quad);
}

}  // namespace

void WorldDrawList::ComposeFrame(const DrawList& ui, DrawList& out) {
    static thread_local PanelViews views;
    static thread_local std::vector<DrawQuad> merged;
    static thread_local std::vector<int> drawer;  // per merged quad: its camera's turn, -1: last
    static thread_local std::vector<const Camera*> cameras;
    FindPanelViews(views);
    MergeInterface(ui, views, merged);
    out.Clear();
    cameras.clear();
    for (const Camera* cam : Camera::allCameras())
        if (!cam->targetTexture()) cameras.push_back(cam);
    int interfaceTurn = -1;
    for (size_t i = 0; i < cameras.size() && interfaceTurn < 0; ++i)
        if (cameras[i]->gameObject()->CompareTag(kUICameraTag)) interfaceTurn = int(i);
    // The interface is drawn in the interface camera's turn, except what lies on a layer that
    // camera does not see and a later camera does: that camera draws it over the interface.
    drawer.assign(merged.size(), interfaceTurn);
    if (interfaceTurn >= 0) {
        const int seen = cameras[size_t(interfaceTurn)]->cullingMask();
        const Object* lastSource = nullptr;
        int lastTurn = interfaceTurn;
        for (size_t q = 0; q < merged.size(); ++q) {
            if (merged[q].source != lastSource || q == 0) {
                lastSource = merged[q].source;
                lastTurn = interfaceTurn;
                const int layer = LayerOf(lastSource);
                if (layer >= 0 && !(seen & (1 << layer)))
                    for (size_t c = size_t(interfaceTurn) + 1; c < cameras.size(); ++c)
                        if (cameras[c]->cullingMask() & (1 << layer)) {
                            lastTurn = int(c);
                            break;
                        }
            }
            drawer[q] = lastTurn;
        }
    }
    for (size_t c = 0; c < cameras.size(); ++c) {
        CollectForCamera(*cameras[c], &views, out);
        if (interfaceTurn >= 0 && int(c) >= interfaceTurn)
            for (size_t q = 0; q < merged.size(); ++q)
                if (drawer[q] == int(c)) out.Add() = merged[q];
        // A picture with nothing drawn yet is the clear colour, which no effect changes.
        if (!out.empty() && HasImageEffect(*cameras[c])) out.AddImagePass(cameras[c]);
    }
    if (interfaceTurn < 0)
        for (const DrawQuad& q : merged) out.Add() = q;
}

}  // namespace Platform
