/*
 * Translates SDL events into the engine's input and focus calls. Handle offers an event to the
 * gamepads first, then turns pointer positions into game coordinates through the layout and keys
 * into engine key codes. What concerns the window itself, such as quitting, a new size or the
 * fullscreen key, goes back to the caller in the Result. Focus changes pass through SetFocus,
 * which drops repeats, while a separate hidden flag keeps a window that is out of sight from
 * regaining focus too early.
 */
#include "platform/sdl/SdlEventRouter.h"

#include "engine/Engine.h"
#include "platform/sdl/ViewLayout.h"

namespace eng {

SdlEventRouter::SdlEventRouter(Engine& engine, const ViewLayout& layout)
    : engine_(engine), layout_(layout), gamepads_(engine.input()) {}

// Undoes the sign change SDL reports for flipped scrolling, so a direction means the same on
// either setting: a flipped y of -1.5 comes out as 1.5. The precise values keep the fractions that
// touchpads send.
Vec2 SdlEventRouter::WheelSteps(const SDL_MouseWheelEvent& wheel) {
    Vec2 steps{wheel.preciseX, wheel.preciseY};
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = Vec2{-steps.x, -steps.y};
    return steps;
}

// Letters, digits and function keys are mapped by their offset in the range, so the engine's codes
// must run in the same unbroken order: SDLK_c is two past SDLK_a and gives KeyCode::A + 2. Keys
// without a counterpart give None, which Handle does not pass on.
KeyCode SdlEventRouter::MapKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_AC_BACK: return KeyCode::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Enter;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return KeyCode::Shift;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_KP_1: return KeyCode::Alpha1;
        case SDLK_KP_2: return KeyCode::Alpha2;
        case SDLK_KP_3: return KeyCode::Alpha3;
        default: return KeyCode::None;
    }
}

// Acts only on a real change, since one minimise can bring both a focus loss and a minimised
// event. Held input is released before the engine hears of the loss, because the matching key and
// button releases may go to another window.
void SdlEventRouter::SetFocus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    if (!focused) engine_.input().ReleaseAll();
    engine_.SetFocus(focused);
}

SdlEventRouter::Result SdlEventRouter::Handle(const SDL_Event& e) {
    Result result;
    Input& input = engine_.input();
    // An event the gamepads accept goes no further.
    if (gamepads_.Handle(e)) return result;
    switch (e.type) {
        case SDL_QUIT:
            result.quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports touches as mouse events under this id; letting them through would
            // press twice for one tap.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry it
            int button = -1;
            if (e.button.button == SDL_BUTTON_LEFT) button = 0;
            if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
            if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
            if (button < 0) break;
            PointerEvent p;
            p.phase = e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up;
            p.position = layout_.WindowToGame({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            p.id = button;
            input.PushPointer(p);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            PointerEvent p;
            p.phase = PointerPhase::Move;
            p.position = layout_.WindowToGame({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            input.PushPointer(p);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            PointerEvent p;
            p.phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                               : (e.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move);
            // Finger positions come as fractions of the window, 0 to 1, unlike the mouse's window
            // units, hence the different conversion.
            p.position = layout_.NormalizedToGame({e.tfinger.x, e.tfinger.y});
            p.id = static_cast<int64_t>(e.tfinger.fingerId);
            p.isTouch = true;
            input.PushPointer(p);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            // Key repeats are skipped, or holding F11 would keep flipping the mode. The key itself
            // is still sent to the game below.
            if (down && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) result.toggleFullscreen = true;
            const KeyCode key = MapKey(e.key.keysym.sym);
            if (key != KeyCode::None) input.PushKey(key, down, e.key.repeat != 0);
            break;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            input.PushWheel(WheelSteps(e.wheel));
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
#ifndef __EMSCRIPTEN__
                // In a page the keyboard focus moves with every tap outside the canvas; there
                // the tab being hidden (below) is what sends the game to the background.
                case SDL_WINDOWEVENT_FOCUS_LOST: SetFocus(false); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // Focus that arrives while the window is still hidden is ignored; the shown or
                    // restored event that follows clears the flag and gives the focus then.
                    if (!hidden_) SetFocus(true);
                    break;
#endif
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED:
                    hidden_ = true;
                    SetFocus(false);
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    // Focus is given back only when coming out of hiding: a window that is merely
                    // exposed or maximised may not hold the keyboard.
                    if (hidden_) {
                        hidden_ = false;
                        SetFocus(true);
                    }
                    result.resized = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: result.resized = true; break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            // Both background events land here; the second changes nothing, as SetFocus has
            // already seen the loss.
            hidden_ = true;
            SetFocus(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            hidden_ = false;
            SetFocus(true);
            break;
        default:
            break;
    }
    return result;
}

}  // namespace eng
