/*
 * Draws a Dear ImGui window with frame figures and a tree of the loaded scenes. The constructor
 * sets up the ImGui context and its SDL and OpenGL back ends, which the other methods rely on.
 * Between frames, processEvent feeds the SDL back end and setPointer stores the mouse state; draw
 * then hands that state to ImGui and walks scenes, objects and components recursively.
 */
#include "engine/platform/DevOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <string>

#include "engine/platform/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// Lets a field that refers to a scene object be written as that object's path.
class PathNames : public WriteContext {
  public:
    std::string pathOf(const SceneObject& object) override { return object.path(); }
};

void showComponent(Component& c) {
    const ClassInfo* info = c.classInfo();
    const std::string title =
        (info ? info->name : std::string("?")) + (c.enabled() ? "" : " (off)");
    // The component's address is the tree id, so two components with the same title open and close
    // separately. Field values are turned into text only while the node is open.
    if (!ImGui::TreeNode(&c, "%s", title.c_str()))
        return;
    PathNames names;
    if (info) {
        for (const auto& f : info->fields) {
            const std::string value = f.write(c, names).dump();
            ImGui::TextWrapped("%s = %s", f.name.c_str(), value.c_str());
        }
    }
    ImGui::TreePop();
}

void showObject(SceneObject& o) {
    const std::string label = o.name() + (o.activeSelf() ? "" : " (inactive)");
    if (!ImGui::TreeNode(&o, "%s", label.c_str()))
        return;
    for (const auto& c : o.components())
        showComponent(*c);
    for (std::size_t i = 0; i < o.childCount(); ++i)
        showObject(*o.child(i));
    // TreePop belongs only to a TreeNode that returned true, hence the early return above.
    ImGui::TreePop();
}

}  // namespace

DevOverlay::DevOverlay(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the game
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

DevOverlay::~DevOverlay() {
    // The back ends go first because their shutdown still needs the ImGui context.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void DevOverlay::processEvent(const SDL_Event& e) {
    ImGui_ImplSDL2_ProcessEvent(&e);
}

void DevOverlay::setPointer(glm::vec2 position, bool down) {
    pointer_ = position;
    down_ = down;
}

bool DevOverlay::wantsPointer() const {
    // ImGui works this flag out in NewFrame, so the answer dates from the last draw.
    return ImGui::GetIO().WantCaptureMouse;
}

void DevOverlay::draw(Engine& engine, const Renderer& renderer, double frameSeconds) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // Set after the SDL back end's NewFrame, which may write its own mouse position, and before
    // ImGui::NewFrame, which reads it.
    io.MousePos = {pointer_.x, pointer_.y};
    io.MouseDown[0] = down_;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({380, 460}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Developer (F1)");
    const auto& stats = renderer.stats();
    // A frame of 0.02 s shows as 20.00 ms and 50 fps; a zero frame time shows 0 fps instead of
    // dividing by zero.
    ImGui::Text("frame %.2f ms (%.0f fps)", frameSeconds * 1000.0,
                frameSeconds > 0 ? 1.0 / frameSeconds : 0.0);
    ImGui::Text("draw calls %d, triangles %zu, screen vertices %d", stats.drawCalls,
                stats.triangles, stats.uiVertices);
    ImGui::Text("game time %.2f s, time scale %.4f", engine.time().time(),
                engine.time().timeScale());
    ImGui::Separator();
    for (Scene* s : engine.scenes().loadedScenes()) {
        if (!ImGui::CollapsingHeader(s->name().c_str(), ImGuiTreeNodeFlags_DefaultOpen))
            continue;
        for (std::size_t i = 0; i < s->rootCount(); ++i)
            showObject(*s->root(i));
    }
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
