/*
 * Resizes, mirrors and fades the on-screen pads according to the stored preferences. The first
 * Apply records the designed rectangles, labels and images of the groups, and each Apply then
 * computes from that record, not from what is on screen, so repeated calls do not add up.
 * Rectangles are scaled first, then mirrored, and last come the exchanges between opposed pads
 * that the mirror put in the wrong order. Recorded objects are tested at each use, so one that is
 * gone is skipped.
 */
#include "game/frontend/PadLayout.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/HoldButton.h"
#include "engine/vehicle/SteeringWheel.h"
#include "game/storage/PrefKeys.h"

namespace game {
namespace {

constexpr float kLeastOpacity = 0.2f;

engine::TextAlign mirrored(engine::TextAlign a) {
    if (a == engine::TextAlign::Left)
        return engine::TextAlign::Right;
    if (a == engine::TextAlign::Right)
        return engine::TextAlign::Left;
    return a;
}

bool isPad(const engine::SceneObject& o) {
    return o.getComponent<engine::HoldButton>() || o.getComponent<engine::SteeringWheel>();
}

// Only the horizontal values change hands; each pad keeps its vertical place and its size.
void swapAcross(engine::RectTransform& a, engine::RectTransform& b) {
    std::swap(a.anchorMin.x, b.anchorMin.x);
    std::swap(a.anchorMax.x, b.anchorMax.x);
    std::swap(a.pivot.x, b.pivot.x);
    std::swap(a.anchoredPosition.x, b.anchoredPosition.x);
}

}  // namespace

void PadLayout::describe(engine::ClassBuilder<PadLayout>& c) {
    c.doc("Lays the on-screen pads out as the player chose: size, left-handed, opacity.");
    c.field("groups", &PadLayout::groups, "Objects whose children are pads and captions");
    c.field("sizes", &PadLayout::sizes, "Scale of each pad size: small, medium, large");
    c.method("Apply", &PadLayout::Apply, "Lay the pads out from the stored choices");
}

void PadLayout::awake() {
    Apply();
}

bool PadLayout::isGroup(const engine::SceneObject& object) const {
    return std::any_of(groups.begin(), groups.end(),
                       [&](const auto& g) { return g.get() == &object; });
}

void PadLayout::recordDesign() {
    for (const auto& group : groups) {
        engine::SceneObject* g = group.get();
        if (!g)
            continue;
        // Marks where this group's entries begin, so the cluster search below does not mix in pads
        // of earlier groups.
        const std::size_t first = rects_.size();
        for (std::size_t i = 0; i < g->childCount(); ++i)
            record(*g->child(i));
        findClusterCorners(first);
    }
    recorded_ = true;
}

// The group's own pads and captions (not what lies inside them) that are pinned to one anchor
// form a cluster along each axis; its edge nearest that anchor stays put when it is scaled.
void PadLayout::findClusterCorners(std::size_t first) {
    std::vector<DesignedRect*> own;
    for (std::size_t i = first; i < rects_.size(); ++i) {
        engine::RectTransform* r = rects_[i].rect.get();
        if (r && r->object().parent() && isGroup(*r->object().parent()))
            own.push_back(&rects_[i]);
    }
    for (DesignedRect* d : own) {
        for (int axis = 0; axis < 2; ++axis) {
            const float anchor = d->anchorMin[axis];
            if (anchor != d->anchorMax[axis] || (anchor != 0.f && anchor != 1.f))
                continue;  // stretched or centred: scaled about its anchor
            // This start value is always replaced, since d itself is among the pads tested below.
            // With anchor 0, pivot 0 and pads at 40 and 200 the edge becomes 40; at scale 1.5 they
            // land at 40 and 40 + 160 * 1.5 = 280.
            float edge = anchor == 0.f ? 1e9f : -1e9f;
            for (const DesignedRect* o : own) {
                if (o->anchorMin[axis] != anchor || o->anchorMax[axis] != anchor)
                    continue;
                const float near = o->position[axis] - o->pivot[axis] * o->size[axis];
                const float far = near + o->size[axis];
                edge = anchor == 0.f ? std::min(edge, near) : std::max(edge, far);
            }
            d->scaledAbout[axis] = edge;
        }
    }
}

void PadLayout::record(engine::SceneObject& o) {
    // A group inside another has its own entry in the list; recording it here as well would list
    // its pads twice.
    if (isGroup(o))
        return;
    if (auto* r = o.getComponent<engine::RectTransform>())
        rects_.push_back(
            {r, r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition, r->sizeDelta});
    if (auto* l = o.getComponent<engine::TextLabel>())
        labels_.push_back({l, l->fontSize, l->alignment});
    if (auto* image = o.getComponent<engine::Image>())
        images_.push_back({image, image->cornerRadius, image->color, isPad(o)});
    for (std::size_t i = 0; i < o.childCount(); ++i)
        record(*o.child(i));
}

void PadLayout::Apply() {
    // Recorded once, before anything is moved: recording again after a scale of 1.2 would turn the
    // next 1.2 into 1.44.
    if (!recorded_)
        recordDesign();
    // A stored 7 counts as 2, and a size with no entry in sizes falls back to scale 1.
    const int size = std::clamp(PrefKeys::PadSize.get(), 0, 2);
    const float scale = static_cast<std::size_t>(size) < sizes.size() ? sizes[size] : 1.f;
    const bool mirror = PrefKeys::LeftHanded.get() != 0;
    layRects(scale, mirror);
    for (const DesignedLabel& d : labels_) {
        if (engine::TextLabel* l = d.label.get()) {
            l->fontSize = d.fontSize * scale;
            l->alignment = mirror ? mirrored(d.alignment) : d.alignment;
        }
    }
    const float opacity = std::clamp(PrefKeys::PadOpacity.get(), kLeastOpacity, 1.f);
    for (const DesignedImage& d : images_) {
        if (engine::Image* image = d.image.get()) {
            image->cornerRadius = d.cornerRadius * scale;
            image->color = d.color;
            // The player's opacity replaces the designed alpha of pads only; other images keep
            // theirs.
            if (d.pad)
                image->color.a = opacity;
        }
    }
}

// Pads, gaps and what is inside them grow together; a cluster keeps its margin.
void PadLayout::layRects(float scale, bool mirror) {
    for (const DesignedRect& d : rects_) {
        engine::RectTransform* r = d.rect.get();
        if (!r)
            continue;
        r->anchorMin = d.anchorMin;
        r->anchorMax = d.anchorMax;
        r->pivot = d.pivot;
        r->anchoredPosition = d.scaledAbout + (d.position - d.scaledAbout) * scale;
        r->sizeDelta = d.size * scale;
        if (!mirror)
            continue;
        // The two anchors trade roles so that the lower one stays lower: 0 to 0.3 becomes 0.7 to
        // 1. A pad with anchor 0, pivot 0 and x 40 ends with anchor 1, pivot 1 and x -40.
        r->anchorMin.x = 1.f - d.anchorMax.x;
        r->anchorMax.x = 1.f - d.anchorMin.x;
        r->pivot.x = 1.f - d.pivot.x;
        r->anchoredPosition.x = -r->anchoredPosition.x;
    }
    if (mirror)
        keepPairsInOrder();
}

// A mirror would put the steer-right pad left of the steer-left one. Two pads of one axis that
// push opposite ways and stand side by side swap places back, so left stays left.
void PadLayout::keepPairsInOrder() {
    for (const auto& group : groups) {
        engine::SceneObject* g = group.get();
        if (!g)
            continue;
        std::vector<engine::HoldButton*> pads;
        for (std::size_t i = 0; i < g->childCount(); ++i) {
            if (auto* pad = g->child(i)->getComponent<engine::HoldButton>();
                pad && !pad->axis.empty())
                pads.push_back(pad);
        }
        for (std::size_t i = 0; i < pads.size(); ++i) {
            // Starting at i + 1 meets each pair once; a second meeting would swap the pads back.
            for (std::size_t j = i + 1; j < pads.size(); ++j) {
                auto* a = pads[i]->object().getComponent<engine::RectTransform>();
                auto* b = pads[j]->object().getComponent<engine::RectTransform>();
                // A product below zero means opposite signs, as with -1 and 1; a pad with value 0
                // pairs with none.
                const bool opposite =
                    pads[i]->axis == pads[j]->axis && pads[i]->value * pads[j]->value < 0.f;
                // Pads designed at 40 and 200 mirror to -40 and -200 and are exchanged to -200 and
                // -40, which restores their order. Pads with equal x are left alone.
                if (a && b && opposite && a->anchoredPosition.x != b->anchoredPosition.x)
                    swapAcross(*a, *b);
            }
        }
    }
}

}  // namespace game
