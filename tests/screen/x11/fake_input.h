// A person's keyboard and mouse at the X server, through the XTEST
// extension: keys go to the window that has the focus and clicks to the
// window under the pointer, as the server and the window manager decide,
// not to a window the test names.
#pragma once

#include <initializer_list>
#include <string>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace kavrix::x11::test {

// Presses and releases the key, with the modifier keys (XK_Shift_L,
// XK_Control_L, XK_Alt_L, ...) held around it.
inline void press_key(Display *peer, KeySym key, std::initializer_list<KeySym> modifiers = {})
{
    for (KeySym modifier : modifiers)
        XTestFakeKeyEvent(peer, XKeysymToKeycode(peer, modifier), True, CurrentTime);
    const KeyCode code = XKeysymToKeycode(peer, key);
    XTestFakeKeyEvent(peer, code, True, CurrentTime);
    XTestFakeKeyEvent(peer, code, False, CurrentTime);
    for (auto modifier = modifiers.end(); modifier != modifiers.begin();) {
        --modifier;
        XTestFakeKeyEvent(peer, XKeysymToKeycode(peer, *modifier), False, CurrentTime);
    }
    XSync(peer, False);
}

// Types printable ASCII text, with Shift where the character is its key's
// second symbol.
inline void type_text(Display *peer, const std::string &text)
{
    for (char c : text) {
        const auto sym = static_cast<KeySym>(static_cast<unsigned char>(c));
        const KeyCode code = XKeysymToKeycode(peer, sym);
        const bool shifted = XkbKeycodeToKeysym(peer, code, 0, 0) != sym;
        if (shifted)
            press_key(peer, sym, {XK_Shift_L});
        else
            press_key(peer, sym);
    }
}

// Moves the pointer to the screen position and clicks the button there.
inline void click_at(Display *peer, int x, int y, unsigned button = 1)
{
    XTestFakeMotionEvent(peer, DefaultScreen(peer), x, y, CurrentTime);
    XTestFakeButtonEvent(peer, button, True, CurrentTime);
    XTestFakeButtonEvent(peer, button, False, CurrentTime);
    XSync(peer, False);
}

// The window that has the keyboard focus, as the server sees it.
inline Window focus_window(Display *peer)
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(peer, &focus, &revert);
    return focus;
}

} // namespace kavrix::x11::test
