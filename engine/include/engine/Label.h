#pragma once

#include <string>

#include "engine/Sprite.h"

namespace lb {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// Text in a TrueType font. The font is a file under the resources ("Fonts/GROBOLD.ttf") or a
// family name ("Arial" is Fonts/Arial.ttf). The text is drawn at fontSize x content scale
// factor pixels, so its size in points is fontSize. Lines break at '\n'; with a box the text
// also wraps at the box width, is aligned inside the box, and what falls outside it is cut
// off. Without a box the label is as big as its text. The colour tints the text.
class Label : public Sprite {
public:
    // Null when no font can be opened (logged).
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions, TextHAlignment hAlignment,
                         TextVAlignment vAlignment = TextVAlignment::Top);
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment,
                        TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // A zero size means no box; a zero height, a box as wide as given and as tall as the text.
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    // The file a font name resolves to ("" when none is found).
    static std::string resolveFontPath(const std::string& fontName);

    // Opens the font at the size on a worker and loads its measures of the characters there
    // (by default the printable ASCII ones), for labels to come whose size depends on their text
    // (laying out a short line in a font just opened takes a good part of a millisecond; each
    // character measured ahead costs the worker 20-50 us). With "" the font is only opened: a
    // label in a box of fixed size needs no more of the game thread than knowing that its font
    // opens. Fonts asked for are prepared one at a time, in that order, beside the pictures being
    // decoded. A label that asks for one before it is ready opens the font itself. Call once the
    // content scale factor is set.
    static void prepareFont(const std::string& fontName, float fontSize, const char* characters = nullptr);

private:
    // A font size in points as pixels at the content scale factor.
    static int fontPixels(float fontSize);

protected:
    Label() = default;
    bool updateTexture();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
};

}  // namespace lb
