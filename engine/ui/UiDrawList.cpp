/*
 * Converts the laid-out elements into textured quads, kept in painting order. build() empties the
 * list, looks for the topmost opaque full-screen element to use as backdrop, and emits what lies
 * above it, with images and labels both ending in addRect(). Batches hold plain texture pointers,
 * so the sprites and the font atlas must outlive the use of the list.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiStyle.h"

namespace engine {
namespace {

glm::vec4 toVec(Color c) {
    return {c.r, c.g, c.b, c.a};
}
Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The part of a rectangle (and of its texture) that a fill amount leaves showing.
void applyFill(const Image& image, UiRect& rect, glm::vec2& uv0, glm::vec2& uv1) {
    // The texture is cropped along with the rectangle, not squeezed. With x 100, width 200 and f
    // 0.25, filling from the start keeps x 100, width 50 and u 0..0.25; from the end it gives x
    // 250 and u 0.75..1.
    const float f = image.fillAmount();
    const bool fromEnd = image.fillOrigin == FillOrigin::End;
    if (image.fillMethod == FillMethod::Horizontal) {
        const float w = rect.w * f;
        if (fromEnd) {
            rect.x += rect.w - w;
            uv0.x = uv1.x - (uv1.x - uv0.x) * f;
        } else {
            uv1.x = uv0.x + (uv1.x - uv0.x) * f;
        }
        rect.w = w;
    } else if (image.fillMethod == FillMethod::Vertical) {
        // Vertical bars grow upwards from the bottom edge unless told to hang from the top.
        const float h = rect.h * f;
        if (fromEnd) {
            uv1.y = uv0.y + (uv1.y - uv0.y) * f;
        } else {
            // y runs downwards, so a bar standing on its bottom edge has its top moved down. This
            // needs the full height, which is why rect.h is replaced last.
            rect.y += rect.h - h;
            uv0.y = uv1.y - (uv1.y - uv0.y) * f;
        }
        rect.h = h;
    }
}

}  // namespace

void UiDrawList::clear() {
    // Vectors keep their capacity when cleared, so rebuilding a similar frame needs few
    // allocations.
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    backdrop_.reset();
}

namespace {

// The whole element is dropped when it becomes the backdrop, so it must be nothing but flat
// colour: a label on it would vanish, and rounded corners or a partial fill would show what lies
// behind.
bool coversScreen(const UiLayout::Element& e, glm::vec2 screen) {
    const Image* image = e.image;
    if (!image || image->sprite || image->lip || image->cornerRadius > 0 || e.label ||
        image->fillAmount() < 1.f) {
        return false;
    }
    // The tint's alpha counts too: an opaque image under a tint of alpha 0.5 is drawn as usual.
    const Color c = multiply(image->color, e.tint);
    // Half a pixel of slack: a stretched rectangle meets the screen's edges up to rounding.
    return c.a >= 1.f && e.rect.x <= 0.5f && e.rect.y <= 0.5f &&
           e.rect.x + e.rect.w >= screen.x - 0.5f && e.rect.y + e.rect.h >= screen.y - 0.5f;
}

}  // namespace

void UiDrawList::build(const UiLayout& layout, const Font& font) {
    clear();
    const auto& elements = layout.elements();
    std::size_t first = 0;
    // Searching from the end finds the topmost cover. If it is element 3 of 5, `first` becomes 4
    // and only the last element is drawn.
    for (std::size_t i = elements.size(); i-- > 0;) {
        if (coversScreen(elements[i], layout.screenSize())) {
            backdrop_ = multiply(elements[i].image->color, elements[i].tint);
            first = i + 1;
            break;
        }
    }
    for (std::size_t i = first; i < elements.size(); ++i) {
        const auto& e = elements[i];
        // The image goes first so that the element's own text lies on top of it.
        if (e.image)
            addImage(e, layout.scale());
        if (e.label)
            addLabel(e, layout.scale(), font);
    }
}

void UiDrawList::addRect(const UiRect& r, Color color, float radius, const Texture* texture,
                         glm::vec2 uv0, glm::vec2 uv1, bool glyph) {
    // Drained bars and fully faded elements end here, without opening a batch.
    if (r.w <= 0 || r.h <= 0 || color.a <= 0)
        return;
    // Only the latest batch can be extended, because joining an earlier one would change the
    // painting order. Plain, glyph, plain makes three batches.
    if (batches_.empty() || batches_.back().texture != texture) {
        batches_.push_back({texture, static_cast<std::uint32_t>(indices_.size()), 0});
    }
    const glm::vec2 half{r.w * 0.5f, r.h * 0.5f};
    const float kind = !texture ? kPlain : glyph ? kGlyph : kSprite;
    // The radius stops at half the shorter side: 30 on a 100 x 40 rectangle becomes 20. All four
    // vertices carry the same shape, while `local` differs per corner and is interpolated between
    // them.
    const glm::vec4 shape{half, std::min(radius, std::min(half.x, half.y)), kind};
    const glm::vec4 c = toVec(color);
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back({{r.x, r.y}, {uv0.x, uv0.y}, c, -half, shape});
    vertices_.push_back({{r.x + r.w, r.y}, {uv1.x, uv0.y}, c, {half.x, -half.y}, shape});
    vertices_.push_back({{r.x + r.w, r.y + r.h}, {uv1.x, uv1.y}, c, half, shape});
    vertices_.push_back({{r.x, r.y + r.h}, {uv0.x, uv1.y}, c, {-half.x, half.y}, shape});
    // Two triangles share the diagonal from top left to bottom right; `base` was taken before the
    // four vertices were added.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    batches_.back().indexCount += 6;
}

void UiDrawList::addImage(const UiLayout::Element& e, float scale) {
    const Image& image = *e.image;
    const Color color = multiply(image.color, e.tint);
    const float radius = image.cornerRadius * scale;
    const Texture* texture = image.sprite.get();
    // The lip is the full rectangle moved down and darkened, drawn first so that only its lower
    // strip stays visible. It ignores the fill amount and lies outside the rectangle that
    // hitTest() checks.
    if (image.lip) {
        const float lip = UiStyle::lipHeight * scale;
        const float k = UiStyle::lipDarkening;
        UiRect under = e.rect;
        under.y += lip;
        addRect(under, {color.r * k, color.g * k, color.b * k, color.a}, radius, nullptr);
    }
    UiRect rect = e.rect;
    glm::vec2 uv0{0, 0}, uv1{1, 1};
    applyFill(image, rect, uv0, uv1);
    addRect(rect, color, radius, texture, uv0, uv1);
}

namespace {

// Objective texts are sentences: words wrap to the label's width and newlines break lines.
std::vector<std::string> wrapLines(const std::string& text, const Font& font, float size,
                                   float width) {
    // Most labels are one short line: no splitting needed.
    if (text.find('\n') == std::string::npos && (width <= 0 || font.measure(text, size) <= width)) {
        return {text};
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The `<=` keeps an empty last line, so "a\n" gives two lines and the text block keeps its
    // height.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string paragraph = text.substr(start, end - start);
        std::string line;
        std::size_t i = 0;
        while (i < paragraph.size()) {
            const std::size_t space = std::min(paragraph.find(' ', i), paragraph.size());
            const std::string word = paragraph.substr(i, space - i);
            const std::string candidate = line.empty() ? word : line + " " + word;
            // A word wider than the label gets a line of its own and sticks out, since words are
            // never split.
            if (!line.empty() && width > 0 && font.measure(candidate, size) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            i = space + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace

void UiDrawList::addLabel(const UiLayout::Element& e, float scale, const Font& font) {
    const TextLabel& label = *e.label;
    if (label.text.empty())
        return;
    const float size = label.fontSize * scale;
    // The rectangle is in screen pixels, so the text is measured at the scaled size.
    const auto lines = wrapLines(label.text, font, size, e.rect.w);
    const float lineHeight = size * 1.2f;
    // Centre the block; each line's capitals sit in the middle of its line.
    const float capHeight = font.ascent(size) * 0.78f;
    // For size 20, two lines, height 100 and capitals 14 high, the block starts at 26 and the
    // first baseline is 26 + (24 + 14) / 2 = 45. A block taller than the rectangle sticks out
    // equally above and below.
    float baseline =
        e.rect.y + (e.rect.h - lineHeight * lines.size()) * 0.5f + (lineHeight + capHeight) * 0.5f;
    std::vector<Font::Quad> quads;
    for (const auto& line : lines) {
        const float width = font.measure(line, size);
        float x = e.rect.x;
        if (label.alignment == TextAlign::Centre)
            x += (e.rect.w - width) * 0.5f;
        if (label.alignment == TextAlign::Right)
            x += e.rect.w - width;
        font.layout(line, size, {x, baseline}, quads);
        baseline += lineHeight;
    }
    const Color color = multiply(label.color, e.tint);
    const Texture* atlas = font.atlas().get();
    // All shadows are added before any letter, so no shadow darkens a neighbouring glyph. The
    // offset is 6% of the size but at least one pixel, and the shadow fades with the text's alpha.
    if (label.shadow) {
        const float d = std::max(1.f, size * 0.06f);
        const Color shade{0.f, 0.f, 0.f, 0.45f * color.a};
        for (const auto& q : quads) {
            addRect({q.topLeft.x + d, q.topLeft.y + d, q.size.x, q.size.y}, shade, 0, atlas, q.uv0,
                    q.uv1, true);
        }
    }
    for (const auto& q : quads) {
        addRect({q.topLeft.x, q.topLeft.y, q.size.x, q.size.y}, color, 0, atlas, q.uv0, q.uv1,
                true);
    }
}

}  // namespace engine
