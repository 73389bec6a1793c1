/*
 * Bakes the glyphs for code points 32 to 255 into an atlas, from a TrueType file or from the
 * strokes of stb_easy_font, and turns UTF-8 text into textured quads. Both loaders append glyphs
 * in code point order, because glyph() finds them by index. Metrics stay in baked pixels;
 * measure() and layout() scale them to the size asked for.
 */
#include "engine/ui/Font.h"

#include <stb_easy_font.h>
#include <stb_truetype.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr unsigned kFirst = 32, kLast = 255;
constexpr int kAtlasWidth = 1024, kAtlasHeight = 512;

// Decodes one code point and moves i past it. The caller must ensure i < s.size(); a sequence cut
// off by the end of the string yields the bits read so far.
unsigned nextCodepoint(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80)
        return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // The mask strips the length marker from the lead byte. For 0xC3 0xA9, extra is 1, the mask
    // 0x1F leaves 3, and (3 << 6) | 0x29 gives 233.
    unsigned cp = c & (0x3F >> extra);
    for (; extra > 0 && i < s.size(); --extra)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return cp;
}

std::shared_ptr<Texture> atlasFromCoverage(const std::vector<unsigned char>& coverage, int w,
                                           int h) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        rgba[i * 4 + 0] = coverage[i];
        rgba[i * 4 + 1] = coverage[i];
        rgba[i * 4 + 2] = coverage[i];
        // Alpha is opaque throughout; coverage is carried by the colour channels alone.
        rgba[i * 4 + 3] = 255;
    }
    auto t = std::make_shared<Texture>(w, h, std::move(rgba));
    t->repeat = false;
    return t;
}

}  // namespace

std::shared_ptr<Font> Font::load(const std::filesystem::path& ttf) {
    std::ifstream in(ttf, std::ios::binary);
    if (!in)
        return nullptr;
    // stbtt_InitFont keeps a pointer into this buffer, so data must outlive every use of info.
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), 0)) {
        Log::warning(ttf.string() + ": not a font the game can read");
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    std::vector<unsigned char> coverage(kAtlasWidth * kAtlasHeight);
    std::vector<stbtt_bakedchar> baked(kLast - kFirst + 1);
    if (stbtt_BakeFontBitmap(data.data(), 0, font->bakedSize_, coverage.data(), kAtlasWidth,
                             kAtlasHeight, kFirst, static_cast<int>(baked.size()),
                             baked.data()) == 0) {
        return nullptr;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, font->bakedSize_);
    font->ascent_ = ascent * scale;
    // stb_truetype reports descent as negative below the baseline; it is stored here as a positive
    // distance.
    font->descent_ = -descent * scale;
    for (const auto& b : baked) {
        Glyph g;
        g.offset = {b.xoff, b.yoff};
        g.size = {static_cast<float>(b.x1 - b.x0), static_cast<float>(b.y1 - b.y0)};
        g.uv0 = {b.x0 / float(kAtlasWidth), b.y0 / float(kAtlasHeight)};
        g.uv1 = {b.x1 / float(kAtlasWidth), b.y1 / float(kAtlasHeight)};
        g.advance = b.xadvance;
        font->glyphs_.push_back(g);
    }
    font->atlas_ = atlasFromCoverage(coverage, kAtlasWidth, kAtlasHeight);
    font->atlas_->setAssetPath("fonts/" + ttf.filename().string());
    return font;
}

// The stroke font of stb_easy_font drawn into an atlas at four times its size: blocky, but
// every printable ASCII character reads.
std::shared_ptr<Font> Font::builtIn() {
    constexpr int kScale = 4, kCell = 48;
    auto font = std::make_shared<Font>();
    font->builtIn_ = true;
    font->bakedSize_ = 12.f * kScale;
    font->ascent_ = 8.f * kScale;
    font->descent_ = 4.f * kScale;
    const int perRow = kAtlasWidth / kCell;
    std::vector<unsigned char> coverage(kAtlasWidth * kAtlasHeight);
    // One quad is four 16-byte vertices, so this holds 64 quads, for one character at a time.
    std::vector<char> buffer(4096);
    for (unsigned cp = kFirst; cp <= kLast; ++cp) {
        const int index = static_cast<int>(cp - kFirst);
        const int cellX = (index % perRow) * kCell, cellY = (index / perRow) * kCell;
        // stb_easy_font has no strokes from 127 up, so those code points are drawn, and later
        // measured, as a question mark.
        char text[2] = {static_cast<char>(cp < 127 ? cp : '?'), 0};
        const int quads = stb_easy_font_print(0, 0, text, nullptr, buffer.data(),
                                              static_cast<int>(buffer.size()));
        const float* v = reinterpret_cast<const float*>(buffer.data());
        for (int q = 0; q < quads; ++q) {
            const float* p = v + q * 16;  // four vertices of x, y, z, colour
            const int x0 = static_cast<int>(p[0] * kScale), y0 = static_cast<int>(p[1] * kScale);
            // Vertices 0 and 2 are opposite corners of the quad. With four floats' worth of data
            // per vertex, the second corner starts at p[8].
            const int x1 = static_cast<int>(p[8] * kScale), y1 = static_cast<int>(p[9] * kScale);
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    // Clipping to the cell keeps strokes out of the neighbouring glyphs.
                    if (x < 0 || y < 0 || x >= kCell || y >= kCell)
                        continue;
                    coverage[(cellY + y) * kAtlasWidth + cellX + x] = 255;
                }
            }
        }
        Glyph g;
        // The pen sits on the baseline and strokes are drawn from the cell's top, so the quad
        // starts one ascent, 32 baked pixels, above the pen.
        g.offset = {0.f, -font->ascent_};
        g.size = {static_cast<float>(kCell), static_cast<float>(kCell)};
        g.uv0 = {cellX / float(kAtlasWidth), cellY / float(kAtlasHeight)};
        g.uv1 = {(cellX + kCell) / float(kAtlasWidth), (cellY + kCell) / float(kAtlasHeight)};
        g.advance = static_cast<float>(stb_easy_font_width(text) * kScale);
        font->glyphs_.push_back(g);
    }
    font->atlas_ = atlasFromCoverage(coverage, kAtlasWidth, kAtlasHeight);
    font->atlas_->smooth = false;
    font->atlas_->setAssetPath("fonts/builtin");
    return font;
}

const Font& Font::standard() {
    // The initializer runs on the first call only, so the choice of face holds for the rest of the
    // run.
    static const std::shared_ptr<Font> font = [] {
        const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        if (auto f = load(path))
            return f;
        Log::warning(std::string("no font at ") + path + "; using the built-in font");
        return builtIn();
    }();
    return *font;
}

// Anything outside the baked range shows as a question mark. The index is valid only once load()
// or builtIn() has filled glyphs_.
const Font::Glyph& Font::glyph(unsigned cp) const {
    if (cp < kFirst || cp > kLast)
        cp = '?';
    return glyphs_[cp - kFirst];
}

// Sums the same advances that move the pen in layout(), so the two agree on width. At a baked size
// of 48, text of size 24 is scaled by 0.5.
float Font::measure(std::string_view utf8, float size) const {
    const float scale = size / bakedSize_;
    float width = 0;
    for (std::size_t i = 0; i < utf8.size();)
        width += glyph(nextCodepoint(utf8, i)).advance;
    return width * scale;
}

void Font::layout(std::string_view utf8, float size, glm::vec2 pen, std::vector<Quad>& out) const {
    const float scale = size / bakedSize_;
    for (std::size_t i = 0; i < utf8.size();) {
        const Glyph& g = glyph(nextCodepoint(utf8, i));
        // A glyph with no area adds no quad but still moves the pen.
        if (g.size.x > 0 && g.size.y > 0) {
            out.push_back({pen + g.offset * scale, g.size * scale, g.uv0, g.uv1});
        }
        pen.x += g.advance * scale;
    }
}

}  // namespace engine
