// Screen windows and widgets as the other folders see them: their block of
// the per-thread record, the release of their attached records, and the
// library-directory look-up.
#pragma once
#ifndef KAVRIX_BUILDING
#error "screen.h is internal to the Kavrix library"
#endif

#include <string>

namespace kavrix {

struct GlobalRecord;
struct ScreenState; // attached record of the screen driver and memory raster
struct WidgetState; // attached record of the widget system

struct ScreenFields {
    int applicationType; // 0 console program, 1 windowed application (messages to the error file)

    ScreenState *screenState;
    WidgetState *widgetState;
};

// Release the thread's screen and widget records and clear their pointers;
// nothing when there is none.
void qqwfree(GlobalRecord *ctx);
void qqdfree(GlobalRecord *ctx);

// The library-directory look-up. name "KAVRIX" gives the environment variable
// KAVRIX, else the installation setting, else the compiled default; "KAVENV"
// gives the environment variable KAVRIX when set and otherwise leaves buffer
// (the kavenv directory) alone; any other name copies that environment
// variable when set. At most length characters are kept.
void qqgenv(const char *name, std::string &buffer, std::size_t length);

// The library directory as the data readers use it: the kavenv directory
// when one is set, with the precedence of qqgenv.
std::string library_directory(GlobalRecord *ctx);

} // namespace kavrix
