// Sections: colour helpers; texture uploads and glyph atlases; batches and clips; axis-aligned
// copies; dropping unused uploads; image passes; drawing the list.
#include "platform/sdl/DrawListRenderer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/font/Font.h"
#include "platform/log/Log.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/ImagePasses.h"
#include "platform/render/Texture.h"
#include "platform/sdl/OpaqueCopy.h"

namespace Platform {

namespace {

// Longest side, in output pixels, of the triangles handed to SDL_RenderGeometry.
constexpr float kMaxTriangleSpan = 256.0f;

// Uploaded textures not drawn for this many frames are released.
constexpr long kUnusedFrames = 600;

// Rounds to the nearest step and clamps what lies outside 0..1: 0.5 gives 127.5 and so 128, and
// 1.7 gives 255.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(const Color& c) {
    return SDL_Color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    // Room for 1024 quads of a single cell, at 4 vertices and 6 indices each; larger batches still
    // grow the vectors.
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

// Must run while the SDL renderer still exists, because destroying a renderer also frees the
// textures made from it.
DrawListRenderer::~DrawListRenderer() {
    if (passTexture_) SDL_DestroyTexture(passTexture_);
    atlases_.clear();
    for (auto& [id, u] : textures_) {
        if (u.texture) SDL_DestroyTexture(u.texture);
        if (u.grey) SDL_DestroyTexture(u.grey);
    }
}

// Returns the SDL copy of a texture, uploading it on first use or after its content or size
// changed. The colour and grey versions are separate uploads, each made when it is first asked
// for. Null means the quad cannot be drawn; entry is left untouched when the texture has no
// readable pixels.
SDL_Texture* DrawListRenderer::TextureFor(const Texture& texture, bool grey, Uploaded** entry) {
    const auto* pixels = dynamic_cast<const Texture2D*>(&texture);
    if (!pixels) {
        // Render textures have no readable pixels in this renderer.
        if (reportedTextures_.emplace(texture.id(), true).second)
            Debug::LogWarning("renderer: texture \"" + texture.name() +
                              "\" has no pixels to draw; its quads are skipped");
        return nullptr;
    }
    Uploaded& u = textures_[texture.id()];
    // Marks the upload as drawn in this frame, which keeps DropUnused from releasing it.
    u.lastUsed = drawCount_;
    const bool stale = u.version != texture.contentVersion() || u.width != texture.width() ||
                       u.height != texture.height();
    if (stale) {
        if (u.texture) SDL_DestroyTexture(u.texture);
        if (u.grey) SDL_DestroyTexture(u.grey);
        // The reset also forgets the cached opacity of regions, which described the old pixels. It
        // clears lastUsed too, so that is written again.
        u = Uploaded{};
        u.lastUsed = drawCount_;
        u.version = texture.contentVersion();
        u.width = texture.width();
        u.height = texture.height();
        u.opaque = AllOpaque(pixels->rgba());
    }
    // Opaque reads the pixels through this pointer later in the same draw, so it is renewed on
    // every call.
    u.pixels = pixels;
    if (entry) *entry = &u;
    // A reference into the cache entry: assigning slot below stores the new upload. If creation
    // fails it stays null, and the next draw tries again.
    SDL_Texture*& slot = grey ? u.grey : u.texture;
    if (slot) return slot;
    const int w = texture.width(), h = texture.height();
    const std::vector<std::uint8_t>& rgba = pixels->rgba();
    // The row copies below trust this size; a shorter buffer would be read past its end.
    if (rgba.size() != size_t(w) * h * 4) return nullptr;
    slot = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!slot) {
        Debug::LogError(std::string("renderer: texture not uploaded: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(slot, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(slot, texture.filterMode() == FilterMode::Point ? SDL_ScaleModeNearest
                                                                            : SDL_ScaleModeLinear);
    // Texture2D rows run bottom-up; SDL's run top-down.
    scratch_.resize(rgba.size());
    const size_t row = size_t(w) * 4;
    // With h = 4, destination row 0 takes source row 3 and row 3 takes row 0.
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = rgba.data() + size_t(h - 1 - y) * row;
        std::uint8_t* dst = scratch_.data() + size_t(y) * row;
        if (!grey) {
            std::copy(src, src + row, dst);
            continue;
        }
        // The three colour channels get the same luminance and alpha is kept, so a grey picture
        // has the same outline as the coloured one.
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = src + x * 4;
            const auto l = static_cast<std::uint8_t>(
                std::lround(ImagePasses::Luminance(float(p[0]), float(p[1]), float(p[2]))));
            dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = l;
            dst[x * 4 + 3] = p[3];
        }
    }
    SDL_UpdateTexture(slot, nullptr, scratch_.data(), int(row));
    return slot;
}

// Finds or makes the atlas of one font size, keyed by its address, and stamps it with the current
// frame. If all atlases are in use this frame, the map grows past kMaxAtlases.
GlyphAtlas& DrawListRenderer::AtlasFor(const FontSize& font) {
    auto found = atlases_.find(&font);
    if (found == atlases_.end()) {
        // Full: the atlas drawn longest ago goes, unless every one is in this frame.
        if (atlases_.size() >= kMaxAtlases) {
            auto oldest = atlases_.end();
            // An atlas already used this frame is not a candidate, because the pending batch may
            // still refer to one of its pages.
            for (auto it = atlases_.begin(); it != atlases_.end(); ++it)
                if (it->second.lastUsed < drawCount_ &&
                    (oldest == atlases_.end() || it->second.lastUsed < oldest->second.lastUsed))
                    oldest = it;
            if (oldest != atlases_.end()) DropAtlas(oldest);
        }
        found =
            atlases_.emplace(&font, Atlas{std::make_unique<GlyphAtlas>(renderer_, font), 0}).first;
    }
    found->second.lastUsed = drawCount_;
    return *found->second.atlas;
}

void DrawListRenderer::DropAtlas(std::unordered_map<const FontSize*, Atlas>::iterator it) {
    // Its pages held the only copy the renderer needs; the face renders a bitmap again on demand.
    it->first->ReleaseBitmaps();
    atlases_.erase(it);
}

// Sends the collected triangles to SDL in one call. The batch texture and clip stay as they are,
// so the next quad with the same state simply starts filling the emptied vectors.
void DrawListRenderer::Flush() {
    if (indices_.empty()) return;
    SetClip(batchClipped_, batchClip_);
    // DrawAligned may have turned blending off on this same texture for an opaque copy.
    if (batchTexture_) SDL_SetTextureBlendMode(batchTexture_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), int(vertices_.size()),
                       indices_.data(), int(indices_.size()));
    ++stats_.batches;
    vertices_.clear();
    indices_.clear();
}

// Appends one quad as cells * cells small quads of two triangles each. With cells = 2 that makes 9
// vertices and 24 indices. Positions and texture coordinates are interpolated with the same s and
// t, so the picture is unchanged by the split.
void DrawListRenderer::AddGrid(const std::array<SDL_FPoint, 4>& pos,
                               const std::array<SDL_FPoint, 4>& tex, SDL_Color c, int cells) {
    // Bilinear over the corners bottom-left (0), top-left (1), top-right (2), bottom-right (3):
    // s runs left to right, t bottom to top.
    auto lerp = [](const std::array<SDL_FPoint, 4>& p, float s, float t) {
        const float x =
            (1 - s) * ((1 - t) * p[0].x + t * p[1].x) + s * ((1 - t) * p[3].x + t * p[2].x);
        const float y =
            (1 - s) * ((1 - t) * p[0].y + t * p[1].y) + s * ((1 - t) * p[3].y + t * p[2].y);
        return SDL_FPoint{x, y};
    };
    // The batch may already hold other quads, so the indices of this one start after their
    // vertices.
    const int base = int(vertices_.size());
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const float s = float(i) / float(cells), t = float(j) / float(cells);
            vertices_.push_back(SDL_Vertex{lerp(pos, s, t), c, lerp(tex, s, t)});
        }
    const int row = cells + 1;
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // For cells = 2 and base = 0, the first cell has bl 0, br 1, tl 3 and tr 4, giving the
            // triangles 0, 3, 4 and 0, 4, 1.
            const int bl = base + j * row + i, br = bl + 1, tl = bl + row, tr = tl + 1;
            for (int k : {bl, tl, tr, bl, tr, br}) indices_.push_back(k);
        }
}

// Skips the SDL call when the clip is already in force. This relies on clipSet_ matching SDL's
// state, so code that changes the clip directly during a draw must reset clipSet_ as well.
void DrawListRenderer::SetClip(bool clipped, const SDL_Rect& clip) {
    if (clipped == clipSet_ && (!clipped || SameRect(clip, clip_))) return;
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    clipSet_ = clipped;
    clip_ = clip;
}

// Tells whether a source region has no transparency. A fully opaque texture answers at once;
// otherwise the pixels are scanned the first time and the answer is kept with the upload until its
// content changes.
bool DrawListRenderer::Opaque(Uploaded& u, const SDL_Rect& src) {
    if (u.opaque) return true;
    // The four values take 16 bits each: x = 1, y = 2, w = 3, h = 4 becomes 1 + 2 * 2^16 + 3 *
    // 2^32 + 4 * 2^48.
    const std::uint64_t key =
        std::uint64_t(std::uint16_t(src.x)) | std::uint64_t(std::uint16_t(src.y)) << 16 |
        std::uint64_t(std::uint16_t(src.w)) << 32 | std::uint64_t(std::uint16_t(src.h)) << 48;
    auto found = u.regions.find(key);
    if (found != u.regions.end()) return found->second;
    const bool opaque =
        RegionOpaque(u.pixels->rgba(), u.width, u.height, src.x, src.y, src.w, src.h);
    u.regions.emplace(key, opaque);
    return opaque;
}

// Draws a quad whose sides are parallel to the axes as a plain fill or copy, without triangles.
// True means the quad is dealt with, even when it was too thin to show; false means nothing was
// done and the caller must batch it. The comparisons are exact, so a slightly rotated quad goes to
// the batch.
bool DrawListRenderer::DrawAligned(const DrawQuad& q, SDL_Texture* texture, Uploaded* entry,
                                   SDL_Color c, const SDL_Rect& clip, bool flipV, float u0,
                                   float v0, float u1, float v1, float sx, float sy,
                                   float screenHeight) {
    const auto& p = q.corners;
    const auto& uv = q.uv;
    // Corners: bottom-left, top-left, top-right, bottom-right; so are their texture coordinates.
    const bool aligned = p[0].x == p[1].x && p[2].x == p[3].x && p[0].y == p[3].y &&
                         p[1].y == p[2].y && uv[0].x == uv[1].x && uv[2].x == uv[3].x &&
                         uv[0].y == uv[3].y && uv[1].y == uv[2].y;
    if (!aligned) return false;
    float left = p[0].x, right = p[2].x, bottom = p[0].y, top = p[1].y;
    // Flips are toggled, not set: a quad mirrored in its corners and again in its texture
    // coordinates comes out unmirrored.
    int flip = SDL_FLIP_NONE;
    if (left > right) {
        std::swap(left, right);
        flip ^= SDL_FLIP_HORIZONTAL;
    }
    if (bottom > top) {
        std::swap(bottom, top);
        flip ^= SDL_FLIP_VERTICAL;
    }
    // The top edge becomes y because SDL counts down from the top: with a screen height of 1000,
    // top = 900 and sy = 1, y is 100.
    const SDL_FRect dst{left * sx, (screenHeight - top) * sy, (right - left) * sx,
                        (top - bottom) * sy};
    if (dst.w <= 0.0f || dst.h <= 0.0f) return true;
    // The geometry batch so far goes first: drawing order is the list's.
    Flush();
    SetClip(q.clipped, clip);
    if (!texture) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return true;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // The quad's texture window in SDL's top-down texel rows.
    float ua = u0 + uv[0].x * (u1 - u0), ub = u0 + uv[2].x * (u1 - u0);
    float va = flipV ? v0 + (1.0f - uv[1].y) * (v1 - v0) : uv[1].y;  // top edge
    float vb = flipV ? v0 + (1.0f - uv[0].y) * (v1 - v0) : uv[0].y;  // bottom edge
    if (ua > ub) {
        std::swap(ua, ub);
        flip ^= SDL_FLIP_HORIZONTAL;
    }
    if (va > vb) {
        std::swap(va, vb);
        flip ^= SDL_FLIP_VERTICAL;
    }
    // The source rectangle takes whole texels, so edges are rounded: on a texture 256 wide, 0.25
    // to 0.375 becomes the texels from 64 up to 96.
    const int x0 = int(std::lround(ua * float(tw))), x1 = int(std::lround(ub * float(tw)));
    const int y0 = int(std::lround(va * float(th))), y1 = int(std::lround(vb * float(th)));
    if (x1 <= x0 || y1 <= y0) return true;  // a zero-width slice
    const SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
    // SDL keeps the colour and alpha factors on the texture, so they are set for every copy;
    // otherwise the tint of an earlier quad would remain.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    // Blending can be left out when neither the tint nor the source region lets anything show
    // through. Glyph quads come without an entry and therefore always blend.
    const bool opaque = opaqueCopies_ && c.a == 255 && entry && Opaque(*entry, src);
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
    else
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0.0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    ++stats_.batches;
    return true;
}

// Releases atlases and uploads that were not drawn for more than kUnusedFrames frames. Draw calls
// it every 60 frames, so something last drawn in frame 420 stays at frame 1020, where the gap is
// exactly 600, and goes at frame 1080.
void DrawListRenderer::DropUnused() {
    for (auto it = atlases_.begin(); it != atlases_.end();) {
        // Taken first because DropAtlas erases the current element, which invalidates its iterator
        // but not the others.
        auto next = std::next(it);
        if (drawCount_ - it->second.lastUsed > kUnusedFrames) DropAtlas(it);
        it = next;
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (drawCount_ - it->second.lastUsed > kUnusedFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            if (it->second.grey) SDL_DestroyTexture(it->second.grey);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Reads back everything drawn so far, runs the camera's image effects on it and puts the result
// over the whole output. Later quads are drawn on top of it. When a step fails, the picture stays
// as it was.
void DrawListRenderer::ApplyImagePass(const Camera& camera) {
    // Quads still waiting in the batch belong to the picture and must be drawn before it is read.
    Flush();
    // A clip left over from the last quad would cut off the copy of the result. clipSet_ follows,
    // so that the next SetClip compares against the true state.
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipSet_ = false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return;
    // Source and result are kept between passes and made again when the output size changes, as
    // the read below needs exactly w * 4 bytes per row.
    if (!passSource_ || passSource_->width() != w || passSource_->height() != h) {
        passSource_ = RenderTexture::Create(w, h, 0);
        passSource_->SetName("CameraImage");
        passResult_ = RenderTexture::Create(w, h, 0);
        passResult_->SetName("CameraImageEffect");
    }
    std::vector<std::uint8_t>& picture = passSource_->WritablePixels();
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, picture.data(), w * 4) !=
        0) {
        // A failing read would repeat for every pass of every frame, so it is logged once.
        if (!passReadReported_)
            Debug::LogError(std::string("renderer: the camera's picture was not read back for "
                                        "its image effects: ") +
                            SDL_GetError());
        passReadReported_ = true;
        return;
    }
    RunImageEffects(camera, passSource_, passResult_);
    // Without a result in memory there is nothing to upload, and the picture stays without
    // effects.
    if (!passResult_->hasPixels()) return;
    // If creating the texture fails, passTexture_ is null and the next pass tries again.
    if (!passTexture_ || passTextureWidth_ != w || passTextureHeight_ != h) {
        if (passTexture_) SDL_DestroyTexture(passTexture_);
        passTexture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        passTextureWidth_ = w;
        passTextureHeight_ = h;
        if (!passTexture_) return;
    }
    SDL_UpdateTexture(passTexture_, nullptr, passResult_->pixels().data(), w * 4);
    // The result replaces the picture. With blending, its alpha would mix it with the picture it
    // was made from.
    SDL_SetTextureBlendMode(passTexture_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, passTexture_, nullptr, nullptr);
    ++stats_.imagePasses;
}

// Draws the list in order. Each quad is reduced to a colour, a clip and a texture, then goes
// straight to SDL if it is axis-aligned or joins the triangle batch if not. Image passes run
// between the quads, and unused uploads are dropped at the end.
void DrawListRenderer::Draw(const DrawList& list, glm::vec2 screenSize, const Color& background) {
    // Counted up before any drawing, because the lastUsed stamps of this frame are compared with
    // it.
    ++drawCount_;
    stats_ = Stats{};
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipSet_ = false;
    const SDL_Color bg = ToSdl(background);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderClear(renderer_);
    // Comes before the divisions below. The background has been cleared by then, so an empty
    // screen size still gives a blank picture.
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || outW <= 0 || outH <= 0) return;
    // With an output 540 wide and a screen 1080 wide, sx is 0.5.
    const float sx = float(outW) / screenSize.x;
    const float sy = float(outH) / screenSize.y;
    // Screen pixels (bottom-left origin) to output pixels (top-left origin).
    auto out = [&](glm::vec2 p) { return SDL_FPoint{p.x * sx, (screenSize.y - p.y) * sy}; };

    // The texture of the last frame's batch may have been destroyed since, so its address must not
    // be compared with the textures of this frame.
    batchTexture_ = nullptr;
    batchClipped_ = false;
    const std::vector<ImagePass>& passes = list.imagePasses();
    size_t nextPass = 0, index = 0;
    // Runs the passes that are due before quad number end: a pass with end = 3 follows quads 0 to
    // 2. The loop stops at the first later one, so the passes must be sorted by end. A pass
    // without a camera is stepped over.
    const auto passesUpTo = [&](size_t end) {
        for (; nextPass < passes.size() && passes[nextPass].end <= end; ++nextPass)
            if (passes[nextPass].camera) ApplyImagePass(*passes[nextPass].camera);
    };
    for (const DrawQuad& q : list.quads()) {
        // Called before the quad can be skipped, so an invisible quad does not delay a pass.
        passesUpTo(index++);
        const QuadEffect effect = materials_.Reduce(q.material);
        const Color color = MaterialEffects::Apply(effect, q.color);
        // Tested after the material is applied, since the material can change the alpha.
        if (color.a <= 0.0f) {
            ++stats_.quadsSkipped;
            continue;
        }
        SDL_Rect clip{};
        // A pixel belongs to the clip when its centre does. Edges at 10.4 and 20.6 give x0 =
        // ceil(9.9) = 10 and x1 = floor(21.1) = 21, so pixels 10 to 20 are drawn.
        if (q.clipped) {
            // Whole output pixels inside the clip rect.
            const float x0 = std::ceil(q.clip.xMin() * sx - 0.5f);
            const float x1 = std::floor(q.clip.xMax() * sx + 0.5f);
            // The y axis turns over here, so the upper edge yMax gives the smaller output row.
            const float y0 = std::ceil((screenSize.y - q.clip.yMax()) * sy - 0.5f);
            const float y1 = std::floor((screenSize.y - q.clip.yMin()) * sy + 0.5f);
            clip = SDL_Rect{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
            if (clip.w <= 0 || clip.h <= 0) {
                ++stats_.quadsSkipped;
                continue;
            }
        }
        SDL_Texture* texture = nullptr;
        Uploaded* entry = nullptr;
        // Texture coordinates in SDL's top-down convention.
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        bool flipV = true;  // the list's v runs bottom-up
        if (q.glyphFont) {
            const AtlasGlyph& g = AtlasFor(*q.glyphFont).Get(q.glyph);
            // A glyph without a page has no picture to draw.
            if (!g.page) {
                ++stats_.quadsSkipped;
                continue;
            }
            texture = g.page;
            u0 = g.u0;
            u1 = g.u1;
            v0 = g.v0;
            v1 = g.v1;
        } else if (q.texture) {
            // The grey effect is handled by choosing the grey upload, as the vertex colours can
            // only tint.
            texture = TextureFor(*q.texture, effect.grey, &entry);
            if (!texture) {
                ++stats_.quadsSkipped;
                continue;
            }
        } else {
            flipV = false;
        }
        const SDL_Color c = ToSdl(color);
        if (DrawAligned(q, texture, entry, c, clip, flipV, u0, v0, u1, v1, sx, sy, screenSize.y)) {
            ++stats_.quadsDrawn;
            continue;
        }
        // One SDL call takes one texture and one clip, so a change in either sends the quads
        // collected so far. This also keeps the drawing order.
        if (texture != batchTexture_ || q.clipped != batchClipped_ ||
            (q.clipped && !SameRect(clip, batchClip_))) {
            Flush();
            batchTexture_ = texture;
            batchClipped_ = q.clipped;
            batchClip_ = clip;
        }
        // Output corners and texture coordinates, then the quad as a grid of cells small enough
        // for SDL's software triangle filler (it overflows on triangles of full-screen size).
        std::array<SDL_FPoint, 4> pos;
        std::array<SDL_FPoint, 4> tex;
        for (int i = 0; i < 4; ++i) {
            pos[i] = out(q.corners[i]);
            const glm::vec2 uv = q.uv[i];
            tex[i] =
                SDL_FPoint{u0 + uv.x * (u1 - u0), flipV ? v0 + (1.0f - uv.y) * (v1 - v0) : uv.y};
        }
        // The largest distances between corners give the size of the box around the quad, which
        // also works for rotated ones.
        float w = 0.0f, h = 0.0f;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                w = std::max(w, std::abs(pos[i].x - pos[j].x));
                h = std::max(h, std::abs(pos[i].y - pos[j].y));
            }
        // A quad 1000 pixels across gives ceil(3.9) = 4 cells of 250 pixels per side. The limit of
        // 16 is reached at 4096 pixels; beyond that the cells grow larger than kMaxTriangleSpan.
        const int cells = std::clamp(int(std::ceil(std::max(w, h) / kMaxTriangleSpan)), 1, 16);
        AddGrid(pos, tex, c, cells);
        ++stats_.quadsDrawn;
    }
    // Passes that end with the last quad have no following quad to trigger them.
    passesUpTo(list.size());
    Flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Comes after the last Flush, so no waiting batch can refer to a texture that is destroyed
    // here.
    if (drawCount_ % 60 == 0) DropUnused();
}

}  // namespace Platform
