/*
 * Scales, blurs and greys RGBA8 pictures on the CPU, choosing the work by shader name and pass
 * number. RunShaderPass is the dispatcher: it reads the strengths from the material values and
 * hands the buffers to one filter, with Resample as the fallback when name, pass or sizes do not
 * fit. A full blur is three calls, each reading the previous one's output: shrink, vertical taps,
 * horizontal taps. No state survives a call. Resample, DownSample and BlurAxis resize dst before
 * reading src, so the two must be separate vectors.
 */
#include "platform/render/ImagePasses.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/Material.h"

namespace Platform::ImagePasses {

namespace {

// Negative sides count as 0 and leave the buffer empty, which Resample and BlurAxis test for. The
// product is formed in size_t because large pictures could overflow int.
void Size(std::vector<std::uint8_t>& v, int w, int h) {
    v.resize(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0) * 4);
}

// Seven taps of a blur iteration (they sum to 1), centre first.
constexpr std::array<float, 4> kWeights = {0.324f, 0.232f, 0.0855f, 0.0205f};

}  // namespace

void Resample(const std::vector<std::uint8_t>& src, int sw, int sh, std::vector<std::uint8_t>& dst,
              int dw, int dh) {
    Size(dst, dw, dh);
    // A source shorter than its stated size gives an all-zero target (transparent black) instead
    // of a read past its end.
    if (dst.empty() || src.size() < static_cast<size_t>(sw) * sh * 4 || sw <= 0 || sh <= 0) {
        std::fill(dst.begin(), dst.end(), 0);
        return;
    }
    if (sw == dw && sh == dh) {
        // Bounded by dst.size(), since src may be longer than its picture.
        std::copy(src.begin(), src.begin() + static_cast<std::ptrdiff_t>(dst.size()), dst.begin());
        return;
    }
    // Texel centres line up (as a bilinear sampler's do); weights in 1/256.
    struct Tap {
        // Blends texel a, weighted 256 - f, with its neighbour b, weighted f. Rounding can bring f
        // to 256, which is b alone.
        int a, b, f;
    };
    // Scaling 2 texels to 4 puts the target centres at -0.25, 0.25, 0.75 and 1.25. Clamped to 0..1
    // they give f = 0, 64, 192 and 0, the last with a = b = 1, so no tap leaves the picture.
    const auto taps = [](int from, int to) {
        std::vector<Tap> t(static_cast<size_t>(to));
        const float scale = float(from) / float(to);
        for (int i = 0; i < to; ++i) {
            const float x = std::clamp((float(i) + 0.5f) * scale - 0.5f, 0.0f, float(from - 1));
            const int a = int(x);
            t[size_t(i)] = {a, std::min(a + 1, from - 1), int(std::lround((x - float(a)) * 256))};
        }
        return t;
    };
    const std::vector<Tap> xs = taps(sw, dw), ys = taps(sh, dh);
    const size_t srow = size_t(sw) * 4;
    // The two source rows scaled across, kept while consecutive target rows share them.
    std::vector<std::uint32_t> rows(size_t(dw) * 4 * 2);
    // -1 matches no source row, so both slots are filled on first use.
    int cached[2] = {-1, -1};
    const auto scaleRow = [&](int sourceRow, int slot) {
        if (cached[slot] == sourceRow) return;
        // Moving down one source row turns the old lower row into the new upper one, so it is
        // copied across rather than scaled again. At the bottom edge, where a equals b, slot 1
        // copies slot 0 the same way.
        if (cached[1 - slot] == sourceRow) {
            std::copy_n(rows.begin() + std::ptrdiff_t(size_t(1 - slot) * dw * 4), size_t(dw) * 4,
                        rows.begin() + std::ptrdiff_t(size_t(slot) * dw * 4));
        } else {
            const std::uint8_t* s = src.data() + size_t(sourceRow) * srow;
            std::uint32_t* out = rows.data() + size_t(slot) * dw * 4;
            for (int x = 0; x < dw; ++x) {
                const Tap& tx = xs[size_t(x)];
                const std::uint8_t* p = s + size_t(tx.a) * 4;
                const std::uint8_t* q = s + size_t(tx.b) * 4;
                for (int c = 0; c < 4; ++c)
                    out[x * 4 + c] = std::uint32_t(p[c] * (256 - tx.f) + q[c] * tx.f);
            }
        }
        cached[slot] = sourceRow;
    };
    for (int y = 0; y < dh; ++y) {
        const Tap& ty = ys[size_t(y)];
        // Slot 0 goes first because slot 1 may still hold the row it needs; the other order would
        // overwrite that row and scale it twice.
        scaleRow(ty.a, 0);
        scaleRow(ty.b, 1);
        std::uint8_t* d = dst.data() + size_t(y) * dw * 4;
        const std::uint32_t* r0 = rows.data();
        const std::uint32_t* r1 = rows.data() + size_t(dw) * 4;
        const std::uint32_t fy = std::uint32_t(ty.f);
        // The two blends multiply by 256 each, hence the shift by 16; adding 32768 rounds to
        // nearest. The largest value, 255 * 65536 + 32768, fits in 32 bits.
        for (size_t i = 0; i < size_t(dw) * 4; ++i)
            d[i] = std::uint8_t((r0[i] * (256 - fy) + r1[i] * fy + 32768) >> 16);
    }
}

void DownSample(const std::vector<std::uint8_t>& src, int sw, int sh,
                std::vector<std::uint8_t>& dst, int dw, int dh) {
    // Averaging needs a target smaller on both axes; otherwise some blocks would cover less than
    // one source pixel.
    if (dw >= sw || dh >= sh || src.size() < static_cast<size_t>(sw) * sh * 4)
        return Resample(src, sw, sh, dst, dw, dh);
    Size(dst, dw, dh);
    std::vector<std::uint32_t> sums(size_t(dw) * 4);
    std::vector<int> x0s(size_t(dw) + 1);
    // Block edges, one more than there are columns: 5 columns to 2 give 0, 2, 5, so blocks of 2
    // and 3 without gaps or overlap. The 64-bit product cannot overflow before the division.
    for (int x = 0; x <= dw; ++x) x0s[size_t(x)] = int(std::int64_t(x) * sw / dw);
    for (int y = 0; y < dh; ++y) {
        const int y0 = int(std::int64_t(y) * sh / dh);
        const int y1 = std::max(int(std::int64_t(y + 1) * sh / dh), y0 + 1);
        std::fill(sums.begin(), sums.end(), 0u);
        for (int sy = y0; sy < y1; ++sy) {
            const std::uint8_t* s = src.data() + size_t(sy) * sw * 4;
            for (int x = 0; x < dw; ++x) {
                std::uint32_t* out = sums.data() + size_t(x) * 4;
                const std::uint8_t* p = s + size_t(x0s[size_t(x)]) * 4;
                const std::uint8_t* end =
                    s + size_t(std::max(x0s[size_t(x) + 1], x0s[size_t(x)] + 1)) * 4;
                for (; p < end; p += 4) {
                    out[0] += p[0];
                    out[1] += p[1];
                    out[2] += p[2];
                    out[3] += p[3];
                }
            }
        }
        std::uint8_t* d = dst.data() + size_t(y) * dw * 4;
        for (int x = 0; x < dw; ++x) {
            const int cols = std::max(x0s[size_t(x) + 1] - x0s[size_t(x)], 1);
            // Blocks vary in size, so the divisor is worked out per pixel. Adding n / 2 rounds: a
            // sum of 10 over 4 pixels gives 12 / 4 = 3.
            const std::uint32_t n = std::uint32_t(cols * (y1 - y0));
            for (int c = 0; c < 4; ++c)
                d[size_t(x) * 4 + c] = std::uint8_t((sums[size_t(x) * 4 + c] + n / 2) / n);
        }
    }
}

void BlurAxis(const std::vector<std::uint8_t>& src, int w, int h, std::vector<std::uint8_t>& dst,
              float spread, bool vertical) {
    Size(dst, w, h);
    // A short source ends here with dst sized but not blurred: bytes it already held stay, added
    // ones are zero.
    if (dst.empty() || src.size() < dst.size()) return;
    const int length = vertical ? h : w;  // along the blur
    const size_t stepAlong = vertical ? size_t(w) * 4 : 4;
    // The taps of one line as (texel, weight) pairs: a fractional offset splits its weight
    // between the two texels around it. Offsets past the edge clamp to it.
    struct Weight {
        int offset;
        float weight;
    };
    std::vector<Weight> kernel;
    const float s = std::max(spread, 0.0f);
    // With spread 1.5 the tap for i = 1 lands at 1.5, so its 0.232 becomes 0.116 on offset 1 and
    // 0.116 on offset 2. For i = -1, floor gives -2 and the split falls on -2 and -1. Spread 0
    // stacks the taps on the centre and leaves the picture unchanged.
    for (int i = -3; i <= 3; ++i) {
        const float weight = kWeights[size_t(std::abs(i))];
        const float at = float(i) * s;
        const float lo = std::floor(at);
        const float f = at - lo;
        kernel.push_back({int(lo), weight * (1.0f - f)});
        if (f > 0.0f) kernel.push_back({int(lo) + 1, weight * f});
    }
    std::vector<float> acc(size_t(w) * 4);
    if (vertical) {
        // Whole rows at a time: each target row the weighted sum of the rows around it.
        const size_t row = size_t(w) * 4;
        for (int y = 0; y < h; ++y) {
            std::fill(acc.begin(), acc.end(), 0.0f);
            for (const Weight& k : kernel) {
                const std::uint8_t* p =
                    src.data() + size_t(std::clamp(y + k.offset, 0, h - 1)) * row;
                for (size_t i = 0; i < row; ++i) acc[i] += k.weight * float(p[i]);
            }
            std::uint8_t* d = dst.data() + size_t(y) * row;
            // No weight is negative, so only the upper end needs a limit; adding 0.5 makes the
            // truncating cast round.
            for (size_t i = 0; i < row; ++i) d[i] = std::uint8_t(std::min(acc[i] + 0.5f, 255.0f));
        }
        return;
    }
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* line = src.data() + size_t(y) * w * 4;
        std::uint8_t* out = dst.data() + size_t(y) * w * 4;
        for (int x = 0; x < length; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (const Weight& k : kernel) {
                const std::uint8_t* p =
                    line + size_t(std::clamp(x + k.offset, 0, w - 1)) * stepAlong;
                for (int c = 0; c < 4; ++c) sum[c] += k.weight * float(p[c]);
            }
            for (int c = 0; c < 4; ++c)
                out[size_t(x) * 4 + c] = std::uint8_t(std::min(sum[c] + 0.5f, 255.0f));
        }
    }
}

// Pure red (255, 0, 0) has luminance 76.2: amount 1 with darken 0.5 gives 38 in all three
// channels, amount 0.5 with darken 0 gives (166, 38, 38).
void Grey(const std::vector<std::uint8_t>& src, std::vector<std::uint8_t>& dst, float amount,
          float darken) {
    dst.resize(src.size());
    const float t = std::clamp(amount, 0.0f, 1.0f);
    const float keep = 1.0f - std::clamp(darken, 0.0f, 1.0f);
    for (size_t i = 0; i + 3 < src.size(); i += 4) {
        const float r = src[i], g = src[i + 1], b = src[i + 2];
        const float l = Luminance(r, g, b);
        for (int c = 0; c < 3; ++c) {
            const float v = float(src[i + size_t(c)]);
            dst[i + size_t(c)] =
                std::uint8_t(std::clamp(std::lround((v + (l - v) * t) * keep), 0L, 255L));
        }
        // Alpha is neither greyed nor darkened, so coverage stays as it was.
        dst[i + 3] = src[i + 3];
    }
}

bool RunShaderPass(std::string_view shader, int pass, const MaterialProperties& values,
                   const std::vector<std::uint8_t>& src, int sw, int sh,
                   std::vector<std::uint8_t>& dst, int dw, int dh) {
    const auto value = [&](std::string_view name) {
        // A missing value reads as 0, which means no spread for the blur and no change for the
        // grey.
        return values.HasProperty(name) ? values.GetFloat(name) : 0.0f;
    };
    if (shader == kBlurShader) {
        if (pass == 0)
            DownSample(src, sw, sh, dst, dw, dh);
        else if ((pass == 1 || pass == 2) && sw == dw && sh == dh)
            BlurAxis(src, sw, sh, dst, value("_DownSampleValue"), pass == 1);
        else
            Resample(src, sw, sh, dst, dw, dh);
        // Also true when an unfamiliar pass was resampled: the result tells only whether the
        // shader name is known.
        return true;
    }
    if (shader == kGrayShader) {
        if (sw == dw && sh == dh)
            Grey(src, dst, value("_GraySize"), value("_GrayGraphSize"));
        else
            Resample(src, sw, sh, dst, dw, dh);
        return true;
    }
    Resample(src, sw, sh, dst, dw, dh);
    return false;
}

}  // namespace Platform::ImagePasses
