/*
 * Collects what each source holds and answers what an axis or button reads now. Values are kept
 * per name and per source; writing zero or a release removes that source's entry, so one device
 * letting go does not disturb another. Back presses and mouse clicks wait as pending until
 * beginFrame() stamps them with the new frame number, and they count only while that stamp equals
 * the current frame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Engine.h"

namespace engine {

Input& Input::current() {
    return Engine::current().input();
}

void Input::beginFrame(std::uint64_t frame) {
    frame_ = frame;
    if (backPending_)
        backPressedFrame_ = frame;
    backPending_ = false;
    for (int b = 0; b < kMouseButtons; ++b) {
        if (clickPending_[b])
            clickFrame_[b] = frame;
        clickPending_[b] = false;
    }
}

void Input::clickMouse(int button, MouseClick click) {
    if (button < 0 || button >= kMouseButtons)
        return;
    clicks_[button] = click;
    clickPending_[button] = true;
}

// The pointer is into clicks_, so a later click of the same button overwrites what it points at.
const Input::MouseClick* Input::mouseClicked(int button) const {
    if (button < 0 || button >= kMouseButtons || clickFrame_[button] != frame_)
        return nullptr;
    return &clicks_[button];
}

float Input::axis(std::string_view name) const {
    auto it = axes_.find(name);
    if (it == axes_.end())
        return 0.f;
    float best = 0.f;
    for (const auto& [source, value] : it->second) {
        // Strictly greater, so on equal magnitudes the source whose name sorts first wins: gamepad
        // -1 against keyboard 1 reads -1.
        if (std::abs(value) > std::abs(best))
            best = value;
    }
    return std::clamp(best, -1.f, 1.f);
}

void Input::setAxis(std::string_view source, std::string_view name, float value) {
    auto& sources = axes_[std::string(name)];
    if (value == 0.f) {
        sources.erase(std::string(source));
    } else {
        sources[std::string(source)] = std::clamp(value, -1.f, 1.f);
    }
}

void Input::clearSource(std::string_view source) {
    for (auto& [name, sources] : axes_)
        sources.erase(std::string(source));
    for (auto& [name, sources] : buttons_)
        sources.erase(std::string(source));
}

bool Input::button(std::string_view name) const {
    auto it = buttons_.find(name);
    if (it == buttons_.end())
        return false;
    return std::any_of(it->second.begin(), it->second.end(), [](auto& p) { return p.second; });
}

void Input::setButton(std::string_view source, std::string_view name, bool held) {
    auto& sources = buttons_[std::string(name)];
    if (held) {
        sources[std::string(source)] = true;
    } else {
        sources.erase(std::string(source));
    }
}

void Input::reset() {
    axes_.clear();
    buttons_.clear();
    acceleration_ = {0.f, -1.f, 0.f};
    // No real frame reaches this number, so nothing counts as pressed until a new press comes.
    backPressedFrame_ = ~0ull;
    backUsedFrame_ = ~0ull;
    backPending_ = false;
    for (int b = 0; b < kMouseButtons; ++b) {
        clickFrame_[b] = ~0ull;
        clickPending_[b] = false;
    }
}

}  // namespace engine
