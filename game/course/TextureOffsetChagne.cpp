#include "game/course/TextureOffsetChagne.h"

#include "engine/platform/Engine.h"

namespace game {

void TextureOffsetChagne::describe(engine::ClassBuilder<TextureOffsetChagne>& c) {
    c.doc("Scrolls the main texture with the game clock.");
    c.field("speed", &TextureOffsetChagne::speed, "Scroll speed factor");
    c.field("ScrollOffset", &TextureOffsetChagne::ScrollOffset, "Scroll direction per second");
    c.field("rend", &TextureOffsetChagne::rend, "Renderer (found on the object)");
}

// Replaces whatever rend held before; if the object has no mesh renderer, update does nothing.
void TextureOffsetChagne::start() {
    rend = object().getComponent<engine::MeshRenderer>();
}

void TextureOffsetChagne::update() {
    if (!rend)
        return;
    const float t = static_cast<float>(engine::gameTime().time());
    // With speed 2, ScrollOffset (0.5, 0) and a clock at 3 seconds, the offset is (3, 0).
    rend->material().setTextureOffset("_MainTex", t * speed * ScrollOffset);
}

}  // namespace game
