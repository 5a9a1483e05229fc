#include "engine/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FrameTimers.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "media/ResolvedNames.h"
#include "sdl/SdlContext.h"
#include "work/WorkerPool.h"

namespace lb {

namespace {

constexpr const char* kDefaultFont = "Fonts/Arial.ttf";
// Used only when the resources have no font at all (a bare checkout).
const char* const kSystemFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
};

bool hasFontExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "ttf" || ext == "otf" || ext == "ttc";
}

// Opening a font (a FreeType face) must not overlap another opening, on any thread.
std::mutex& fontOpening() {
    static std::mutex m;
    return m;
}

// The text shaping library under SDL_ttf frees its shared tables in exit handlers it registers
// when first used: a worker still drawing text as the program ends would use them freed. Once a
// line has been measured or drawn (so they are registered), the workers are told to stop first.
void textShaped() {
    static std::once_flag once;
    std::call_once(once, [] { detail::WorkerPool::stopFirstAtExit(); });
}

// Open fonts live for the process (never destroyed, so still reachable at exit). Failures are
// remembered too. A set of fonts belongs to one thread at a time.
using Fonts = std::map<std::pair<std::string, int>, TTF_Font*>;

TTF_Font* fontFrom(Fonts& fonts, const std::string& path, int pixels, bool& opened) {
    const auto key = std::make_pair(path, pixels);
    auto it = fonts.find(key);
    opened = it == fonts.end();
    if (!opened) return it->second;
    std::lock_guard<std::mutex> lock(fontOpening());
    return fonts[key] = TTF_OpenFont(path.c_str(), pixels);
}

// Printable ASCII: the characters whose measures a font prepared ahead has loaded.
constexpr const char* kCommonCharacters =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

// A font for the game thread opened on a worker, with the measures of the characters its labels
// will show (by default the common ones) loaded (laying out a line in a font just opened loads each of its glyphs, a good part of a
// millisecond for a short line).
class FontPreparation : public detail::WorkerTask {
public:
    FontPreparation(std::string path, int pixels, std::string characters)
        : path(std::move(path)), pixels(pixels), characters(std::move(characters)) {}
    ~FontPreparation() override {
        if (!font) return;
        std::lock_guard<std::mutex> lock(fontOpening());
        TTF_CloseFont(font);
    }
    const std::string path;
    const int pixels;
    const std::string characters;  // whose measures to load (each glyph costs 20-50 us)
    TTF_Font* font = nullptr;  // taken by the game thread once done

protected:
    void run() override {
        {
            std::lock_guard<std::mutex> lock(fontOpening());
            font = TTF_OpenFont(path.c_str(), pixels);
        }
        int w = 0, h = 0;
        if (font && !characters.empty() && TTF_SizeUTF8(font, characters.c_str(), &w, &h) == 0) textShaped();
    }
};

// Game thread: fonts being prepared, until a label asks for them.
std::map<std::pair<std::string, int>, std::shared_ptr<FontPreparation>>& preparations() {
    static auto& p = *new std::map<std::pair<std::string, int>, std::shared_ptr<FontPreparation>>();
    return p;
}

// Game thread: the font files opened at some size, which a label laid out on a worker can use
// without the game thread opening them at its own size.
std::set<std::string>& fontFilesThatOpen() {
    static std::set<std::string>& files = *new std::set<std::string>();
    return files;
}

// The prepared font, when its preparation has finished. One not finished is never waited for
// (its worker may not have the processor): it is dropped, or left to finish and be let go, and
// the font is opened here.
TTF_Font* takePrepared(const std::pair<std::string, int>& key) {
    auto& waiting = preparations();
    auto it = waiting.find(key);
    if (it == waiting.end()) return nullptr;
    std::shared_ptr<FontPreparation> preparation = std::move(it->second);
    waiting.erase(it);
    if (!preparation->isDone()) {
        detail::WorkerPool::abandon(std::move(preparation));
        return nullptr;
    }
    TTF_Font* font = preparation->font;
    preparation->font = nullptr;
    return font;
}

// The game thread's fonts.
TTF_Font* openFont(const std::string& path, int pixels) {
    static Fonts& fonts = *new Fonts();
    if (!detail::initTrueType()) return nullptr;
    const auto key = std::make_pair(path, pixels);
    if (!fonts.count(key))
        if (TTF_Font* prepared = takePrepared(key)) fonts[key] = prepared;
    FrameTimers::Scope timer(fonts.count(key) ? nullptr : "font opened");
    bool opened = false;
    TTF_Font* font = fontFrom(fonts, path, pixels, opened);
    // Reported once.
    if (!font && opened) log("Label: cannot open font %s: %s", path.c_str(), TTF_GetError());
    if (font) fontFilesThatOpen().insert(path);
    return font;
}

// Widths of texts in one font, each measured once (laying out a paragraph measures the same
// lines again and again).
class TextWidths {
public:
    explicit TextWidths(TTF_Font* font) : font_(font) {}
    int operator()(const std::string& text) {
        if (text.empty()) return 0;
        auto it = known_.find(text);
        if (it != known_.end()) return it->second;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0) w = 0;
        else textShaped();
        known_.emplace(text, w);
        return w;
    }

private:
    TTF_Font* font_;
    std::unordered_map<std::string, int> known_;
};

// Length in bytes of the UTF-8 sequence starting with the byte.
size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// The longest prefix (at least one character) of the word that fits the width.
size_t fittingPrefix(TextWidths& textWidth, const std::string& word, int width) {
    size_t best = utf8Length(static_cast<unsigned char>(word[0]));
    size_t pos = best;
    while (pos < word.size()) {
        const size_t next = pos + utf8Length(static_cast<unsigned char>(word[pos]));
        if (textWidth(word.substr(0, std::min(next, word.size()))) > width) break;
        pos = std::min(next, word.size());
        best = pos;
    }
    return best;
}

// Splits the text into lines: at '\n', and (with a width) between words, or inside a word
// that is wider than a line by itself.
std::vector<std::string> layoutLines(TextWidths& textWidth, const std::string& text, int wrapWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos
                                                                             : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        if (wrapWidth <= 0) {
            lines.push_back(paragraph);
        } else {
            std::string current;
            size_t pos = 0;
            while (pos <= paragraph.size()) {
                size_t space = paragraph.find(' ', pos);
                if (space == std::string::npos) space = paragraph.size();
                std::string word = paragraph.substr(pos, space - pos);
                pos = space + 1;
                const std::string candidate = current.empty() ? word : current + " " + word;
                if (textWidth(candidate) <= wrapWidth) {
                    current = candidate;
                    continue;
                }
                if (!current.empty()) lines.push_back(current);
                current = word;
                while (current.size() > 1 && textWidth(current) > wrapWidth) {
                    const size_t cut = fittingPrefix(textWidth, current, wrapWidth);
                    if (cut >= current.size()) break;
                    lines.push_back(current.substr(0, cut));
                    current = current.substr(cut);
                }
            }
            lines.push_back(current);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Where a text's lines go: each line and its width, the line height and the whole text's size.
struct TextLayout {
    std::vector<std::string> lines;
    std::vector<int> widths;
    int lineSkip = 0, textW = 0, textH = 0;
};

TextLayout layOut(TTF_Font* font, const std::string& text, int wrapWidth) {
    TextWidths textWidth(font);
    TextLayout layout;
    layout.lines = layoutLines(textWidth, text, wrapWidth);
    layout.lineSkip = std::max(TTF_FontLineSkip(font), TTF_FontHeight(font));
    layout.textH = text.empty() ? 0 : static_cast<int>(layout.lines.size()) * layout.lineSkip;
    for (const std::string& line : layout.lines) {
        layout.widths.push_back(textWidth(line));
        layout.textW = std::max(layout.textW, layout.widths.back());
    }
    return layout;
}

// Lays the line's coverage (alpha) into the white canvas at (x, y); parts outside are cut off.
// Touches no engine object and logs nothing (it runs on a worker): a failure goes to problem.
void blitLine(TTF_Font* font, const std::string& line, int x, int y, int canvasW, int canvasH,
              std::vector<uint8_t>& canvas, std::string& problem) {
    if (line.empty()) return;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) {
        problem = std::string("Label: cannot draw text: ") + TTF_GetError();
        return;
    }
    textShaped();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        const int cy = y + row;
        if (cy < 0 || cy >= canvasH) continue;
        const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels) + size_t(row) * size_t(rgba->pitch);
        for (int col = 0; col < rgba->w; ++col) {
            const int cx = x + col;
            if (cx < 0 || cx >= canvasW) continue;
            uint8_t& a = canvas[(size_t(cy) * size_t(canvasW) + size_t(cx)) * 4 + 3];
            a = std::max(a, src[size_t(col) * 4 + 3]);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

// The fonts of the workers: an open font may be used by one thread at a time, and the game's
// thread keeps measuring text with its own. Used under workerFontsInUse(), one worker at a time.
std::mutex& workerFontsInUse() {
    static std::mutex m;
    return m;
}

TTF_Font* workerFont(const std::string& path, int pixels) {
    static Fonts& fonts = *new Fonts();
    bool opened = false;
    return fontFrom(fonts, path, pixels, opened);
}

// A label's lines laid into a white canvas whose alpha is the text's coverage, on a worker.
class TextPixels : public detail::PixelsToCome {
public:
    TTF_Font* font = nullptr;  // the game thread's, where there are no workers
    std::string fontPath;
    int fontPixels = 0;
    std::string text;
    int wrapWidth = 0;
    bool layOutHere = false;  // a box of fixed size: the lines are laid out here too
    TextLayout layout;
    TextHAlignment hAlign = TextHAlignment::Left;
    TextVAlignment vAlign = TextVAlignment::Top;

protected:
    void run() override {
        std::lock_guard<std::mutex> lock(workerFontsInUse());
        TTF_Font* f = font ? font : workerFont(fontPath, fontPixels);
        if (!f) {
            problem = "Label: cannot open font " + fontPath + ": " + TTF_GetError();
            return;
        }
        if (layOutHere) layout = layOut(f, text, wrapWidth);
        rgba.assign(size_t(width) * size_t(height) * 4, 255);
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 0;
        int y = 0;
        if (vAlign == TextVAlignment::Center) y = (height - layout.textH) / 2;
        if (vAlign == TextVAlignment::Bottom) y = height - layout.textH;
        for (size_t i = 0; i < layout.lines.size(); ++i, y += layout.lineSkip) {
            int x = 0;
            if (hAlign == TextHAlignment::Center) x = (width - layout.widths[i]) / 2;
            if (hAlign == TextHAlignment::Right) x = width - layout.widths[i];
            blitLine(f, layout.lines[i], x, y, width, height, rgba, problem);
        }
    }
};

}  // namespace

namespace {
// The file a font name stands for: the resources' font of that name, their default font, or a
// system font when the resources have none ("" when there is no font at all).
std::string findFont(const std::string& fontName) {
    FileUtils& files = FileUtils::shared();
    std::vector<std::string> candidates;
    if (hasFontExtension(fontName)) {
        candidates.push_back(fontName);
    } else if (!fontName.empty()) {
        candidates.push_back("Fonts/" + fontName + ".ttf");
    }
    candidates.push_back(kDefaultFont);
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (files.isFileExist(candidates[i])) {
            if (i > 0) {
                static std::set<std::string> reported;
                if (reported.insert(fontName).second)
                    log("Label: no font %s (%s), using %s", fontName.c_str(), candidates[0].c_str(),
                        candidates[i].c_str());
            }
            return files.fullPathForFilename(candidates[i]);
        }
    }
    for (const char* path : kSystemFonts) {
        if (SDL_RWops* f = SDL_RWFromFile(path, "rb")) {
            SDL_RWclose(f);
            static std::set<std::string> reported;
            if (reported.insert(fontName).second)
                log("Label: no font %s in the resources (%s), using %s", fontName.c_str(),
                    candidates[0].c_str(), path);
            return path;
        }
    }
    return std::string();
}
}  // namespace

std::string Label::resolveFontPath(const std::string& fontName) {
    static detail::ResolvedNames& found = *new detail::ResolvedNames();
    if (const std::string* known = found.find(fontName)) return *known;
    std::string path = findFont(fontName);
    if (!path.empty()) found.remember(fontName, path);
    return path;
}


int Label::fontPixels(float fontSize) {
    const float factor = Director::shared().getContentScaleFactor();
    return std::max(1, static_cast<int>(std::lround(fontSize * (factor > 0 ? factor : 1))));
}

void Label::prepareFont(const std::string& fontName, float fontSize, const char* characters) {
    if (!detail::WorkerPool::hasThreads() || !detail::initTrueType()) return;
    const std::string path = resolveFontPath(fontName);
    if (path.empty()) return;
    const auto key = std::make_pair(path, fontPixels(fontSize));
    auto& waiting = preparations();
    if (waiting.count(key)) return;
    auto preparation = std::make_shared<FontPreparation>(key.first, key.second, characters ? characters : kCommonCharacters);
    waiting[key] = preparation;
    // One at a time, in the order asked, never holding up the pictures of a frame.
    detail::WorkerPool::submit(preparation, detail::WorkerPool::Lane::InOrder);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::Left, TextVAlignment::Top);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize,
                     const Size& dimensions, TextHAlignment hAlignment,
                     TextVAlignment vAlignment) {
    Label* label = new Label();
    return autoreleased(label, label->initWithString(text, fontName, fontSize, dimensions,
                                                     hAlignment, vAlignment));
}

bool Label::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment,
                           TextVAlignment vAlignment) {
    if (!Sprite::init()) return false;
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlignment;
    vAlign_ = vAlignment;
    return updateTexture();
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateTexture();
}

void Label::setFontName(const std::string& fontName) {
    fontName_ = fontName;
    updateTexture();
}

void Label::setFontSize(float size) {
    fontSize_ = size;
    updateTexture();
}

void Label::setDimensions(const Size& dimensions) {
    dimensions_ = dimensions;
    updateTexture();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    hAlign_ = alignment;
    updateTexture();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    vAlign_ = alignment;
    updateTexture();
}

bool Label::updateTexture() {
    FrameTimers::Scope timer("label text");
    const std::string path = resolveFontPath(fontName_);
    if (path.empty()) {
        log("Label: no font available for %s", fontName_.c_str());
        return false;
    }
    const float factor = Director::shared().getContentScaleFactor();
    const float f = factor > 0 ? factor : 1;
    const int pixels = fontPixels(fontSize_);
    const int boxW = static_cast<int>(std::lround(dimensions_.width * f));
    const int boxH = static_cast<int>(std::lround(dimensions_.height * f));
    // A box of fixed size does not depend on its text: its lines are laid out on the worker,
    // and a font file known to open needs no opening here. Otherwise the size comes from the
    // lines, laid out here.
    const bool fixedBox = boxW > 0 && boxH > 0;
    TTF_Font* font = nullptr;
    if (!fixedBox || !detail::WorkerPool::hasThreads() || !fontFilesThatOpen().count(path)) {
        font = openFont(path, pixels);
        if (!font) return false;
    }
    TextLayout layout;
    if (!fixedBox) layout = layOut(font, text_, boxW);
    const int canvasW = std::min(boxW > 0 ? boxW : layout.textW, Image::kMaxSide);
    const int canvasH = std::min(boxH > 0 ? boxH : layout.textH, Image::kMaxSide);

    // A box of width only (height 0) grows with its text.
    const Size size(boxW > 0 ? dimensions_.width : canvasW / f,
                    boxH > 0 ? dimensions_.height : canvasH / f);
    if (canvasW <= 0 || canvasH <= 0 || text_.empty()) {
        texture_ = nullptr;
        rect_ = Rect(0, 0, size.width, size.height);
        setContentSize(size);
        return true;
    }

    // The pixels are made on a worker, from now until the label is first drawn.
    auto pixelsToCome = std::make_shared<TextPixels>();
    pixelsToCome->width = canvasW;
    pixelsToCome->height = canvasH;
    if (!detail::WorkerPool::hasThreads()) pixelsToCome->font = font;
    pixelsToCome->fontPath = path;
    pixelsToCome->fontPixels = pixels;
    pixelsToCome->layOutHere = fixedBox;
    if (fixedBox) {
        pixelsToCome->text = text_;
        pixelsToCome->wrapWidth = boxW;
    } else {
        pixelsToCome->layout = std::move(layout);
    }
    pixelsToCome->hAlign = hAlign_;
    pixelsToCome->vAlign = vAlign_;
    detail::WorkerPool::submit(pixelsToCome, detail::WorkerPool::Lane::Ahead);
    Texture2D* texture = Texture2D::createWithPixelsToCome(pixelsToCome, canvasW, canvasH);
    if (!texture) return false;
    texture_ = texture;
    rect_ = Rect(0, 0, canvasW / f, canvasH / f);
    setContentSize(size);
    return true;
}

}  // namespace lb
