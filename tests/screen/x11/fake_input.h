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

#include "support/waiting.h"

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

// Whether the pointer's button is down, as far as the server has taken the
// pointer's events.
inline bool button_down(Display *peer, unsigned button)
{
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    XQueryPointer(peer, DefaultRootWindow(peer), &root, &child, &rootX, &rootY, &x, &y, &mask);
    return button >= 1 && button <= 5 && (mask & (Button1Mask << (button - 1))) != 0;
}

// Moves the pointer to the screen position and clicks the button there. A
// window manager holds a click on a window back (its grab of the button
// freezes the pointer) until it has raised and focused the window, and only
// then lets the click go on to the window; the server takes the release
// after that. So the wait for the released button ends once the click has
// gone to the window, and what is sent next comes behind it, as it does
// behind a person's click.
inline void click_at(Display *peer, int x, int y, unsigned button = 1)
{
    XTestFakeMotionEvent(peer, DefaultScreen(peer), x, y, CurrentTime);
    XTestFakeButtonEvent(peer, button, True, CurrentTime);
    XTestFakeButtonEvent(peer, button, False, CurrentTime);
    XSync(peer, False);
    kavrix::test::wait_until([&] { return !button_down(peer, button); });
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
