#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace lb::detail {

// A smooth (bilinear) scaling of 32-bit pixels that writes, pixel for pixel, what SDL's own
// (SDL_SoftStretchLinear, which the software renderer scales copies with) writes, but a band of
// rows at a time: the rows of one large picture can be shared out among threads.
//
// The sampling of each row and column is worked out once, as SDL works it out for the whole
// picture, so a band's pixels do not depend on where the bands are cut. The arithmetic is that of
// SDL's vectorised scaler (the one it uses on x86-64), done with the same vector instructions
// where there are, else in plain integers. Whether this machine's SDL scales the same way is
// checked once, on small pictures (matchesSdl()); where it does not, use SDL's.
class LinearStretch {
public:
    // The `from` part of src (32-bit pixels, rows srcPitch bytes apart) scaled to width x height
    // pixels, of which the `part` rectangle is written at `to` (rows toPitch bytes apart). A
    // source of at least 2 pixels a side, sizes up to 65535 and a part inside the result; others
    // make an empty stretch (valid() false) that writes nothing.
    LinearStretch(const void* src, int srcPitch, const SDL_Rect& from, int width, int height,
                  const SDL_Rect& part, void* to, int toPitch);

    bool valid() const { return !columns_.empty(); }
    // The part's size.
    int width() const { return int(columns_.size()); }
    int height() const { return part_.h; }
    // Writes rows [begin, end) of the part. Any thread; bands may be written at once.
    void rows(int begin, int end) const;

    // Whether SDL_SoftStretchLinear gives exactly these pixels here (asked once; then known).
    static bool matchesSdl();
    // Whether `from` scaled to width x height is a size this scaling takes (see above).
    static bool takes(const SDL_Rect& from, int width, int height);

private:
    struct Column {
        int index;        // left source pixel
        int32_t weights;  // (weight of the right pixel << 16) | weight of the left, out of 128
    };
    const uint8_t* src_;
    int srcPitch_;
    int srcHeight_;
    uint8_t* to_;
    int toPitch_;
    int height_;
    SDL_Rect part_{0, 0, 0, 0};
    // Rows: the first source row's position and step, in 16.16 fixed point, and how many rows at
    // each end repeat the edge row instead of blending two.
    int rowStart_ = 0, rowStep_ = 0, topEdge_ = 0, bottomEdge_ = 0;
    std::vector<Column> columns_;
};

}  // namespace lb::detail
