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
enum class ResetGroup : int;

struct ScreenFields {
    int applicationType; // 0 console program, 1 windowed application (messages to the error file)

    // Screen windows and the cursor
    int windowPlacement; // window: 0 placed by the system, 1 at a given position and size
    int windowEndMode;   // winmod: 0 FULL, 1 NOER, 2 NONE, 3 NOHO, 4 DELA, 5 NOMB
    int windowKey;       // winkey: 0 NONE, 1 RETU, 2 ESCA
    int windowType;      // wintyp: 0 STAN, 1 POPU
    int windowDelayMs;   // winopt DELA: wait before closing, milliseconds
    int cursorShape;     // csrtyp: 0 NONE, 1 CROS, 2 ARRO, 3 VARR
    int cursorPosMode;   // csrmod: 0 STAN, 1 SET, 2 READ, 3 GET
    int cursorUnits;     // csruni: 0 PLOT, 1 PIXE
    int pagwinSet;       // 1 after pagwin: the window page size replaces the page

    ScreenState *screenState;
    WidgetState *widgetState;
};

// The screen block's plot defaults (resall) and its part of reset.
void fill_screen_plot_defaults(const GlobalRecord *ctx, ScreenFields &out);
void reset_screen_group(GlobalRecord *ctx, ResetGroup group);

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
