// A person at the X server of DISPLAY, for the Ruby tests that answer a script's
// windows: types, presses keys and clicks through the XTEST extension, so that the
// input goes where the server and the window manager send it.
//
//   x11_person type TEXT          printable ASCII text
//   x11_person key KEYSYM...      each key pressed and released (Return, Tab, ...)
//   x11_person click X Y          button 1 at a screen position
//   x11_person focus              prints the window that has the keyboard focus

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "screen/x11/fake_input.h"

namespace {

int usage()
{
    std::fputs("usage: x11_person type TEXT | key KEYSYM... | click X Y | focus\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace kavrix::x11::test;
    if (argc < 2) return usage();
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("x11_person: no connection to the display\n", stderr);
        return 1;
    }
    int status = 0;
    const std::string command = argv[1];
    if (command == "focus") {
        std::printf("0x%lx\n", static_cast<unsigned long>(focus_window(display)));
    } else if (argc < 3) {
        status = usage();
    } else if (command == "type") {
        type_text(display, argv[2]);
    } else if (command == "key") {
        for (int i = 2; i < argc && status == 0; ++i) {
            const KeySym key = XStringToKeysym(argv[i]);
            if (key == NoSymbol) {
                std::fprintf(stderr, "x11_person: no key %s\n", argv[i]);
                status = 2;
            } else {
                press_key(display, key);
            }
        }
    } else if (command == "click" && argc == 4) {
        click_at(display, std::atoi(argv[2]), std::atoi(argv[3]));
    } else {
        status = usage();
    }
    XCloseDisplay(display);
    return status;
}
