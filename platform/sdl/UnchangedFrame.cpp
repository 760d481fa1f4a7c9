/*
 * Finds frames that need no drawing by reducing each quad of the draw list to a comparable key and
 * checking it against the keys of the last recorded frame. SameAsLast compares the whole-frame
 * values first, then the quads in order, and a true result leaves the record untouched. Forget
 * only drops the validity flag, which makes the next call record everything anew.
 */
#include "platform/sdl/UnchangedFrame.h"

#include "platform/render/Texture.h"

namespace Platform {

UnchangedFrame::Quad UnchangedFrame::Key(const DrawQuad& q, MaterialEffects& materials) {
    Quad k;
    k.corners = q.corners;
    k.uv = q.uv;
    k.color = q.color;
    k.clipped = q.clipped;
    // Copied only when in use, so a leftover rect on an unclipped quad does not count as a change.
    if (q.clipped) k.clip = q.clip;
    if (q.texture) {
        k.texture = q.texture->id();
        k.textureVersion = q.texture->contentVersion();
        k.textureWidth = q.texture->width();
        k.textureHeight = q.texture->height();
    }
    k.glyphFont = q.glyphFont;
    k.glyph = q.glyph;
    // Reduced on each call, so a material edited in place gives a different key.
    const QuadEffect effect = materials.Reduce(q.material);
    k.grey = effect.grey;
    k.darkness = effect.darkness;
    k.alpha = effect.alpha;
    return k;
}

bool UnchangedFrame::SameAsLast(const DrawList& list, glm::ivec2 outputSize, glm::vec2 screenSize,
                                const Color& background, MaterialEffects& materials) {
    const auto& quads = list.quads();
    bool samePasses = passes_.size() == list.imagePasses().size();
    for (size_t p = 0; samePasses && p < passes_.size(); ++p)
        samePasses = passes_[p].first == list.imagePasses()[p].end &&
                     passes_[p].second == list.imagePasses()[p].camera;
    if (!samePasses) {
        passes_.clear();
        for (const ImagePass& p : list.imagePasses()) passes_.emplace_back(p.end, p.camera);
        valid_ = false;
    }
    bool same = valid_ && outputSize == outputSize_ && screenSize == screenSize_ &&
                background == background_ && quads.size() == quads_.size();
    // A mismatch at quad 5 leaves i at 6 after the increment, hence the step back before
    // recording; if the loop never ran, i stays 0 and all quads are recorded.
    size_t i = 0;
    for (; same && i < quads.size(); ++i) same = Key(quads[i], materials) == quads_[i];
    if (same) return true;
    // Record the frame from the first quad that differs (the ones before it are equal).
    if (i > 0) --i;
    quads_.resize(quads.size());
    for (; i < quads.size(); ++i) quads_[i] = Key(quads[i], materials);
    valid_ = true;
    outputSize_ = outputSize;
    screenSize_ = screenSize;
    background_ = background;
    return false;
}

}  // namespace Platform
