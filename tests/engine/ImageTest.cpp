// Decoding pictures from bytes (format from the data), PNG saving, damaged input.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/Image.h"
#include "support/EngineFixture.h"

namespace {

// A file that cannot be opened gives an empty vector, so callers check the size before they index.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// 2 x 1 uncompressed RGB TIFF, little-endian: a red and a blue pixel.
std::vector<uint8_t> tinyTiff() {
    // Byte order mark, the number 42 and the offset of the directory, which follows at once at
    // byte 8.
    std::vector<uint8_t> t = {'I', 'I', 42, 0, 8, 0, 0, 0};
    auto u16 = [&](uint16_t v) { t.push_back(v & 0xFF), t.push_back(v >> 8); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    // An entry takes 12 bytes. A single 16-bit value (type 3) sits in the first half of the value
    // field and is padded; anything else is written as 32 bits, either the value or an offset to
    // it.
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        u16(tag), u16(type), u32(count);
        if (type == 3 && count == 1) u16(static_cast<uint16_t>(value)), u16(0);
        else u32(value);
    };
    // The number of entries fixes the offsets below: 8 header bytes + 2 for the count + 9 x 12 + 4
    // for the closing zero = 122, and three 16-bit sample sizes later the pixels start at 128. One
    // more entry would move both by 12.
    u16(9);
    entry(256, 3, 1, 2);    // width
    entry(257, 3, 1, 1);    // height
    entry(258, 3, 3, 122);  // bits per sample -> 8, 8, 8 at 122
    entry(259, 3, 1, 1);    // no compression
    entry(262, 3, 1, 2);    // RGB
    entry(273, 4, 1, 128);  // strip at 128
    entry(277, 3, 1, 3);    // samples per pixel
    entry(278, 3, 1, 1);    // rows per strip
    entry(279, 4, 1, 6);    // strip bytes
    // Zero as the next directory's offset ends the list.
    u32(0);
    u16(8), u16(8), u16(8);
    for (uint8_t b : {255, 0, 0, 0, 0, 255}) t.push_back(b);
    return t;
}

class ImageTest : public lbtest::EngineFixture {
protected:
    // Encodes through Image's own saving code, so a fault there is reported here before any
    // decoding is tested. The file is overwritten by each call.
    std::vector<uint8_t> pngBytes(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = r;
            rgba[i + 1] = g;
            rgba[i + 2] = b;
            rgba[i + 3] = a;
        }
        lb::Image* image = lb::Image::create();
        EXPECT_TRUE(image->initWithRawData(rgba.data(), w, h));
        EXPECT_TRUE(image->saveToFile(writable_ + "tmp.png"));
        return readFile(writable_ + "tmp.png");
    }
    // Made with SDL_image rather than Image. A single flat colour keeps the loss from compression
    // small enough for the tolerance of 6.
    std::vector<uint8_t> jpegBytes() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 200, 0, 255));
        const std::string path = writable_ + "tmp.jpg";
        EXPECT_EQ(IMG_SaveJPG(s, path.c_str(), 95), 0);
        SDL_FreeSurface(s);
        return readFile(path);
    }
};

TEST_F(ImageTest, DecodesEachFormatFromTheDataAlone) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        lb::Image::Format format;
        int w, h;
        // Packed with red in the top byte and alpha in the lowest: 10, 20, 30, 128 is 0x0A141E80.
        // That value also shows that colours are not scaled by alpha, which would give about 5,
        // 10, 15.
        uint32_t firstPixel;
        int tolerance;
    };
    const Case cases[] = {
        {"png", pngBytes(3, 2, 10, 20, 30, 128), lb::Image::Format::PNG, 3, 2, 0x0A141E80, 0},
        {"jpeg", jpegBytes(), lb::Image::Format::JPEG, 16, 16, 0x00C800FF, 6},
        {"tiff", tinyTiff(), lb::Image::Format::TIFF, 2, 1, 0xFF0000FF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Saved under a misleading name: only the bytes decide.
        const std::string path = writable_ + "picture.gif";
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // before it is loaded.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        lb::Image* image = lb::Image::createWithFile(path);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getFormat(), c.format);
        EXPECT_EQ(image->getWidth(), c.w);
        EXPECT_EQ(image->getHeight(), c.h);
        const uint32_t p = image->pixelAt(0, 0);
        // Compared channel by channel: in the packed number, red being off by one would look like
        // a difference of 16777216.
        for (int shift : {24, 16, 8, 0})
            EXPECT_NEAR(int(p >> shift & 0xFF), int(c.firstPixel >> shift & 0xFF), c.tolerance);
    }
}

TEST_F(ImageTest, DamagedOrHostileDataFailsCleanly) {
    const std::vector<uint8_t> png = pngBytes(8, 8, 1, 2, 3, 255);
    std::vector<uint8_t> huge = png;  // header claims 100000 x 100000 pixels
    // After the 8-byte signature and the chunk's length and type, width starts at byte 16 and
    // height at 20, high byte first: 0x000186A0 is 100000.
    huge[16] = 0, huge[17] = 1, huge[18] = 0x86, huge[19] = 0xA0;
    huge[20] = 0, huge[21] = 1, huge[22] = 0x86, huge[23] = 0xA0;
    std::vector<uint8_t> corrupt = png;
    // The signature and header chunk before byte 40 stay whole, as does the 12-byte end chunk, so
    // the decoder gets as far as the damaged part.
    for (size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] ^= 0x5A;
    std::vector<uint8_t> hugeTiff = tinyTiff();
    // Entries start at byte 10 and hold their value 8 bytes in, so width is at 18 and height, one
    // entry later, at 30. Low byte first, 60 EA is 60000.
    hugeTiff[18] = 0x60, hugeTiff[19] = 0xEA;  // width 60000
    hugeTiff[30] = 0x60, hugeTiff[31] = 0xEA;  // height 60000
    std::vector<uint8_t> badTiff = tinyTiff();
    // The offset becomes 0xFFF0, or 65520, in a file of 134 bytes.
    badTiff[4] = 0xF0, badTiff[5] = 0xFF;  // directory far past the end
    const std::vector<uint8_t> jpeg = jpegBytes();
    std::vector<uint8_t> hugeJpeg = jpeg;  // frame header claims 60000 x 60000
    // Looks for the baseline frame marker FF C0. Two length bytes and one precision byte follow
    // it, then height and width, high byte first. If the marker were not found the picture would
    // stay valid and the case below would fail.
    for (size_t i = 2; i + 9 < hugeJpeg.size(); ++i)
        if (hugeJpeg[i] == 0xFF && hugeJpeg[i + 1] == 0xC0) {
            hugeJpeg[i + 5] = 0xEA, hugeJpeg[i + 6] = 0x60, hugeJpeg[i + 7] = 0xEA, hugeJpeg[i + 8] = 0x60;
            break;
        }

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"png_signature_only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
        {"png_truncated", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)},
        {"png_huge", huge},
        {"png_corrupt", corrupt},
        {"jpeg_truncated", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 40)},
        {"jpeg_header_only", {0xFF, 0xD8, 0xFF}},
        {"jpeg_huge", hugeJpeg},
        {"tiff_huge", hugeTiff},
        {"tiff_bad_directory", badTiff},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lb::Image* image = lb::Image::create();
        // Must return false rather than crash. For the empty case the pointer may be null, with
        // size 0.
        EXPECT_FALSE(image->initWithImageData(c.bytes.data(), c.bytes.size()));
    }
}

TEST_F(ImageTest, SavesPngWithOrWithoutAlpha) {
    const uint8_t rgba[] = {255, 0, 0, 64, 0, 255, 0, 255};
    lb::Image* image = lb::Image::create();
    ASSERT_TRUE(image->initWithRawData(rgba, 2, 1));
    ASSERT_TRUE(image->saveToFile("with-alpha.png"));  // relative: the writable folder
    ASSERT_TRUE(image->saveToFile(writable_ + "rgb.png", true));

    const std::vector<uint8_t> withAlpha = readFile(writable_ + "with-alpha.png");
    const std::vector<uint8_t> rgb = readFile(writable_ + "rgb.png");
    // Guards the reads of byte 25 below, also when a file is missing and the vector is empty.
    ASSERT_GT(rgb.size(), 26u);
    ASSERT_GT(withAlpha.size(), 26u);
    // The signature, the chunk's length and type, width and height fill bytes 0 to 23; the bit
    // depth is byte 24 and the colour type byte 25.
    EXPECT_EQ(withAlpha[25], 6);  // colour type: RGBA
    EXPECT_EQ(rgb[25], 2);        // colour type: RGB

    lb::Image* back = lb::Image::createWithFile(writable_ + "rgb.png");
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->hasAlpha());
    // Saved without alpha, a pixel reads back as opaque, with 0xFF in the low byte.
    EXPECT_EQ(back->pixelAt(1, 0), 0x00FF00FFu);
    lb::Image* kept = lb::Image::createWithFile(writable_ + "with-alpha.png");
    ASSERT_NE(kept, nullptr);
    // Alpha 64 is 0x40, and red is still 255, so saving and loading leave the colour unscaled.
    EXPECT_EQ(kept->pixelAt(0, 0), 0xFF000040u);
}

}  // namespace
