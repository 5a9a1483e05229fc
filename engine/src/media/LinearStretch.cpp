#include "media/LinearStretch.h"

#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lb::detail {

namespace {

constexpr int kOne = 128;  // weights are out of 128 (7 bits)

// How SDL samples one axis of n source pixels stretched to m: the first position and the step
// in 16.16 fixed point (pixel centres matched, rounded as SDL rounds them), and how many of the
// m at each end fall outside the source's pixel pairs and repeat the edge pixel.
struct Axis {
    int start = 0, step = 0, low = 0, high = 0;
    bool valid = false;
};

Axis axisOf(int n, int m) {
    Axis a;
    if (n < 2 || m < 1 || n > 65535 || m > 65535) return a;
    a.step = int((uint32_t(n) << 16) / uint32_t(m));
    a.start = int((int64_t(a.step) * 32768 + 0x8000) >> 16) - 32768;
    // (Positions must stay within an int, as SDL keeps them.)
    if (int64_t(a.start) + int64_t(m - 1) * a.step > INT32_MAX) return a;
    int64_t at = a.start;
    for (int i = 0; i < m; ++i, at += a.step) {
        if (at < 0)
            ++a.low;
        else if (int64_t(at >> 16) > n - 2)
            ++a.high;
    }
    a.valid = true;
    return a;
}

// The blend of two source rows, then of two neighbouring pixels: each channel is
// (left * (128 - fw) + right * fw) >> 14, where left and right are the two rows' blends
// (upper * (128 - fh) + lower * fh), kept whole.
inline uint32_t blend(const uint8_t* upper, const uint8_t* lower, int fh, int32_t weights) {
    const int left = weights & 0xffff, right = weights >> 16;
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        const int l = upper[c] * (kOne - fh) + lower[c] * fh;
        const int r = upper[4 + c] * (kOne - fh) + lower[4 + c] * fh;
        out |= uint32_t((l * left + r * right) >> 14) << (8 * c);
    }
    return out;
}

}  // namespace

LinearStretch::LinearStretch(const void* src, int srcPitch, const SDL_Rect& from, int width,
                             int height, const SDL_Rect& part, void* to, int toPitch)
    : src_(static_cast<const uint8_t*>(src) + size_t(from.y) * size_t(srcPitch) +
           size_t(from.x) * 4),
      srcPitch_(srcPitch),
      srcHeight_(from.h),
      to_(static_cast<uint8_t*>(to)),
      toPitch_(toPitch),
      height_(height),
      part_(part) {
    const Axis across = axisOf(from.w, width), down = axisOf(from.h, height);
    if (!src || !to || !across.valid || !down.valid || part.x < 0 || part.y < 0 || part.w <= 0 ||
        part.h <= 0 || part.x + part.w > width || part.y + part.h > height)
        return;
    rowStart_ = down.start;
    rowStep_ = down.step;
    topEdge_ = down.low;
    bottomEdge_ = down.high;
    columns_.resize(size_t(part.w));
    for (int j = part.x; j < part.x + part.w; ++j) {
        Column& c = columns_[size_t(j - part.x)];
        if (j < across.low) {
            c = {0, kOne};  // the first pixel alone
        } else if (j >= width - across.high) {
            c = {from.w - 2, kOne << 16};  // the last pixel alone
        } else {
            const int64_t at = across.start + int64_t(j) * across.step;
            const int fw = int((at >> 9) & (kOne - 1));
            c = {int(at >> 16), int32_t(fw) << 16 | (kOne - fw)};
        }
    }
}

void LinearStretch::rows(int begin, int end) const {
    if (!valid()) return;
    if (begin < 0) begin = 0;
    if (end > part_.h) end = part_.h;
    const size_t width = columns_.size();
    for (int k = begin; k < end; ++k) {
        const int i = part_.y + k;  // the row of the whole result
        int row = 0, fh = 0;
        bool edge = true;
        if (i < topEdge_) {
            row = 0;
        } else if (i > height_ - 1 - bottomEdge_) {
            row = srcHeight_ - 1;
        } else {
            const int64_t at = rowStart_ + int64_t(i) * rowStep_;
            row = int(at >> 16);
            fh = int((at >> 9) & (kOne - 1));
            edge = false;
        }
        const uint8_t* upper = src_ + size_t(row) * size_t(srcPitch_);
        const uint8_t* lower = edge ? upper : upper + srcPitch_;
        uint8_t* out = to_ + size_t(k) * size_t(toPitch_);
        size_t j = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i upperWeight = _mm_set1_epi16(int16_t(kOne - fh)),
                      lowerWeight = _mm_set1_epi16(int16_t(fh));
        // One pixel: its two source pairs blended down (8 channels of 16 bits), the pair's left
        // and right channels side by side, then blended across into 32 bits a channel.
        auto across = [&](const Column& c) {
            const __m128i u =
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper + size_t(c.index) * 4));
            const __m128i l =
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(lower + size_t(c.index) * 4));
            const __m128i down =
                _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(u, zero), upperWeight),
                              _mm_mullo_epi16(_mm_unpacklo_epi8(l, zero), lowerWeight));
            const __m128i sideBySide = _mm_unpacklo_epi16(down, _mm_srli_si128(down, 8));
            return _mm_srli_epi32(_mm_madd_epi16(sideBySide, _mm_set1_epi32(c.weights)), 14);
        };
        for (; j + 2 <= width; j += 2) {
            const __m128i two = _mm_packs_epi32(across(columns_[j]), across(columns_[j + 1]));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + j * 4), _mm_packus_epi16(two, two));
        }
#endif
        for (; j < width; ++j) {
            const Column& c = columns_[j];
            const uint32_t pixel =
                blend(upper + size_t(c.index) * 4, lower + size_t(c.index) * 4, fh, c.weights);
            std::memcpy(out + j * 4, &pixel, 4);
        }
    }
}

bool LinearStretch::takes(const SDL_Rect& from, int width, int height) {
    return axisOf(from.w, width).valid && axisOf(from.h, height).valid;
}

bool LinearStretch::matchesSdl() {
    static const bool same = [] {
        struct Case {
            int w, h;
            SDL_Rect from;
            int toW, toH;
        };
        // Enlarged, shrunk from a part, tiny (mostly edges), and nearly the same size.
        const Case cases[] = {
            {37, 23, {0, 0, 37, 23}, 64, 41},
            {64, 41, {5, 3, 50, 30}, 29, 17},
            {3, 2, {0, 0, 3, 2}, 7, 9},
            {100, 60, {0, 0, 100, 60}, 101, 59},
        };
        uint32_t seed = 12345;
        for (const Case& k : cases) {
            using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;
            Surface src(SDL_CreateRGBSurfaceWithFormat(0, k.w, k.h, 32, SDL_PIXELFORMAT_ARGB8888),
                        SDL_FreeSurface);
            Surface sdl(
                SDL_CreateRGBSurfaceWithFormat(0, k.toW, k.toH, 32, SDL_PIXELFORMAT_ARGB8888),
                SDL_FreeSurface);
            if (!src || !sdl) return false;
            for (int y = 0; y < k.h; ++y) {
                uint8_t* row = static_cast<uint8_t*>(src->pixels) + size_t(y) * size_t(src->pitch);
                for (int x = 0; x < k.w * 4; ++x) {
                    seed = seed * 1103515245u + 12345u;
                    row[x] = uint8_t(seed >> 24);
                }
            }
            SDL_Rect from = k.from;
            if (SDL_SoftStretchLinear(src.get(), &from, sdl.get(), nullptr) != 0) return false;
            std::vector<uint8_t> ours(size_t(sdl->pitch) * size_t(k.toH));
            const LinearStretch stretch(src->pixels, src->pitch, k.from, k.toW, k.toH,
                                        {0, 0, k.toW, k.toH}, ours.data(), sdl->pitch);
            if (!stretch.valid()) return false;
            stretch.rows(0, k.toH / 3);  // in two bands, cut unevenly
            stretch.rows(k.toH / 3, k.toH);
            for (int y = 0; y < k.toH; ++y)
                if (std::memcmp(
                        ours.data() + size_t(y) * size_t(sdl->pitch),
                        static_cast<const uint8_t*>(sdl->pixels) + size_t(y) * size_t(sdl->pitch),
                        size_t(k.toW) * 4) != 0)
                    return false;
        }
        return true;
    }();
    return same;
}

}  // namespace lb::detail
