#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace lb {

// A decoded picture in memory: tightly packed RGBA rows (straight alpha), top row first.
class Image : public Object {
public:
    enum class Format { Unknown, PNG, JPEG, TIFF, Raw };

    // Largest width or height accepted from a file; bigger pictures are refused before decoding.
    static constexpr int kMaxSide = 16384;

    static Image* create();
    // Null when the file cannot be read or decoded (logged).
    static Image* createWithFile(const std::string& path);

    // Decodes PNG, JPEG or TIFF, recognised from the data itself (not from a file name).
    // Damaged, truncated or oversized data fails cleanly with false.
    bool initWithImageData(const uint8_t* data, size_t length);
    // Reads a resource (resolved through FileUtils) and decodes it.
    bool initWithImageFile(const std::string& path);
    // Copies width * height RGBA pixels.
    bool initWithRawData(const uint8_t* rgba, int width, int height);

    // The width and height the header of a PNG, JPEG or TIFF declares, read without decoding;
    // false when the data is none of those or its header is damaged.
    static bool readDimensions(const uint8_t* data, size_t length, int& width, int& height);
    // The width and height a picture file (resolved through FileUtils) declares, and the file's
    // length in bytes, read from its header alone (for a packaged picture, from what was
    // learnt of it at start); false when it cannot be read or is no picture a texture accepts.
    // Main thread.
    static bool readFileDimensions(const std::string& path, int& width, int& height, size_t* fileBytes = nullptr);
    // Decodes a PNG, JPEG or TIFF of at most maxSide pixels a side (the header is checked before
    // anything is decoded) and encodes it again as PNG, without alpha when toRGB. Plain data in
    // and out, no engine object and no log: safe on a worker thread once initDecoders() has run
    // on the main thread. False, with the reason in why, for a refused or broken picture.
    static bool recodeAsPNG(const uint8_t* data, size_t length, int maxSide, bool toRGB, std::vector<uint8_t>& png,
                            std::string& why);
    // Starts the decoders (main thread; the other operations do it themselves when needed).
    static void initDecoders();

    // The format the data was recognised as (Unknown when it is none of those accepted).
    static Format detectFormat(const uint8_t* data, size_t length);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const uint8_t* getData() const { return pixels_.data(); }
    size_t getDataLength() const { return pixels_.size(); }
    Format getFormat() const { return format_; }
    // True when some pixel is not fully opaque.
    bool hasAlpha() const;
    // RGBA of one pixel (x from the left, y from the top).
    uint32_t pixelAt(int x, int y) const;

    // Writes a PNG (atomically); with toRGB the alpha channel is dropped. Absolute paths are used
    // as given, relative ones are taken under the writable folder.
    bool saveToFile(const std::string& path, bool toRGB = false) const;

protected:
    Image() = default;

private:
    int width_ = 0, height_ = 0;
    Format format_ = Format::Unknown;
    std::vector<uint8_t> pixels_;
};

}  // namespace lb
