#include "engine/ui/Canvas.h"

namespace engine {

void Canvas::describe(ClassBuilder<Canvas>& c) {
    c.doc("Screen overlay; UI elements below it draw when it is enabled.");
    c.field("sortOrder", &Canvas::sortOrder, "Higher canvases draw on top");
}

}  // namespace engine
