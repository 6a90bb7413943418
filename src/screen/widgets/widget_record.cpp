// The widget record of a thread: its creation by the first widget routine,
// the growth of the widget table with its parallel arrays, the checks that
// the widget routines share, the release of entries and of the record, the
// look-up of a widget by its window, and gwgxid.

#include <atomic>
#include <cstring>
#include <new>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "screen/widgets/widget_record.h"
#include "screen/widgets/widgets.h"

namespace kavrix {
namespace {

// Grows the table and the five arrays beside it to capacity slots. An array
// that could not grow keeps its size; those that grew keep theirs too (their
// contents are intact), so false leaves a consistent, if unequal, set.
bool grow_widget_arrays(WidgetState &s, int capacity)
{
    const auto slots = static_cast<std::size_t>(capacity);
    bool grown = true;
    auto grow = [&](auto &array) {
        if (array.size() >= slots) return;
        try {
            array.resize(slots);
        } catch (const std::bad_alloc &) {
            grown = false;
        }
    };
    grow(s.widgetTable);
    grow(s.widgetWindows);
    grow(s.widgetOldProcs);
    grow(s.widgetBrushes);
    grow(s.widgetBackColours);
    grow(s.widgetForeColours);
    return grown;
}

WidgetState *make_widget_state(const char *name)
{
    auto *s = new (std::nothrow) WidgetState();
    if (s == nullptr) {
        qqShowError("Not enough memory", name);
        return nullptr;
    }
    if (!grow_widget_arrays(*s, kWidgetTableStep)) {
        delete s;
        qqShowError("Not enough memory", name);
        return nullptr;
    }
    s->widgetCapacity = kWidgetTableStep;
    return s;
}

bool widgets_open(const WidgetState &s)
{
    return s.widgetsOpen == 1 && s.widgetsClosed == 0;
}

bool index_in_use(const WidgetState &s, int index)
{
    return index >= 0 && index < s.widgetCount;
}

// Menus and menu entries keep menus, not windows, in their slot (a file
// button its "File" menu); the numbers of the two kinds of handle may meet.
bool holds_window(const WidgetState &s, int index)
{
    const std::uint8_t type = s.widgetTable[static_cast<std::size_t>(index)].widgetType;
    return type != kWidgetPopupMenu && type != kWidgetMenuEntry && type != kWidgetFileButton;
}

} // namespace

WidgetState *qqInitWidgets(const char *name)
{
    GlobalRecord *ctx = jqqlev(0, 3, name);
    if (ctx == nullptr) return nullptr;
    WidgetState *s = ctx->screen.widgetState;
    if (s == nullptr) {
        s = make_widget_state(name);
        if (s == nullptr) return nullptr;
        ctx->screen.widgetState = s;
    }
    const std::size_t length = name == nullptr ? 0 : strnlen(name, kWidgetRoutineNameLength);
    if (length > 0) std::memcpy(s->widgetRoutineName, name, length);
    s->widgetRoutineName[length] = '\0';
    return s;
}

int qqCheckParent(WidgetState *s, int index)
{
    if (qqCheckLevel(s) != 0) return 1;
    if (!index_in_use(*s, index) || (s->widgetTable[index].widgetType != kWidgetMain &&
                                     s->widgetTable[index].widgetType != kWidgetContainer)) {
        show_widget_error(s, "Not allowed parent ID");
        return 1;
    }
    return 0;
}

int qqCheckSpace(WidgetState *s, int n)
{
    const long long needed = static_cast<long long>(s->widgetCount) + (n > 0 ? n : 0);
    if (needed <= s->widgetCapacity) return 0;
    if (needed <= kMaxWidgetEntries) {
        const long long steps =
            (needed - s->widgetCapacity + kWidgetTableStep - 1) / kWidgetTableStep;
        const auto capacity = static_cast<int>(s->widgetCapacity + steps * kWidgetTableStep);
        if (grow_widget_arrays(*s, capacity)) {
            s->widgetCapacity = capacity;
            return 0;
        }
    }
    show_widget_error(s, "Too many widgets");
    return 1;
}

int qqCheckID(WidgetState *s, int index)
{
    if (index_in_use(*s, index)) return 0;
    show_widget_error(s, "Not allowed widget ID");
    return 1;
}

int qqCheckType(WidgetState *s, int index, int type)
{
    if (index_in_use(*s, index) && s->widgetTable[index].widgetType == type) return 0;
    show_widget_error(s, "Not allowed ID");
    return 1;
}

int qqCheckInit(WidgetState *s)
{
    if (s->widgetsOpen == 1) return 0;
    show_widget_error(s, "No call to wgini before");
    return 1;
}

int qqCheckLevel(WidgetState *s)
{
    if (widgets_open(*s)) return 0;
    show_widget_error(s, "No call between wgini and wgfin");
    return 1;
}

std::uint64_t new_widget_serial()
{
    // The threads of thread mode make widgets at once; only uniqueness counts.
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void qqFreeWidgets(WidgetState *s, int first)
{
    for (std::size_t i = first > 0 ? static_cast<std::size_t>(first) : 0; i < s->widgetTable.size();
         ++i)
        s->widgetTable[i] = WidgetEntry{};
}

int qqGetWidgetID(const WidgetState *s, windowing::WindowHandle window)
{
    if (s == nullptr || window == 0) return -1;
    for (int i = 0; i < s->widgetCount; ++i)
        if (s->widgetWindows[static_cast<std::size_t>(i)] == window && holds_window(*s, i))
            return i;
    return -1;
}

bool qqdbusy(const GlobalRecord *ctx)
{
    const WidgetState *s = ctx != nullptr ? ctx->screen.widgetState : nullptr;
    return s != nullptr && (s->loopDepth > 0 || s->procedureDepth > 0);
}

// A main widget that is open but not running goes with the record, its
// windows first. While a loop or a widget procedure of the record runs (a
// callback asked for the release) the record stays: they still use it.
void qqdfree(GlobalRecord *ctx)
{
    if (ctx == nullptr || ctx->screen.widgetState == nullptr || qqdbusy(ctx)) return;
    WidgetState *s = ctx->screen.widgetState;
    // Closing them ends no loop and not the process.
    s->quitPosted = 1;
    s->exitOnDestroy = 0;
    for (int i = 0; i < s->widgetCount; ++i) {
        const WidgetEntry &e = s->widgetTable[static_cast<std::size_t>(i)];
        if (e.widgetType != kWidgetMain) continue;
        const windowing::WindowHandle frame =
            e.outerWindow != 0 ? e.outerWindow : s->widgetWindows[static_cast<std::size_t>(i)];
        if (windowing::is_window(frame)) windowing::destroy_window(frame);
    }
    ctx->screen.widgetState = nullptr;
    delete s;
}

void qqdlang(GlobalRecord *ctx, const unsigned char *language)
{
    if (ctx == nullptr || language == nullptr || ctx->screen.widgetState == nullptr) return;
    ctx->screen.widgetState->callbackByAddress = *language == 0 ? 1 : 0;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API int gwgxid(int id)
{
    WidgetState *s = qqInitWidgets("gwgxid");
    if (s == nullptr || qqCheckInit(s) != 0 || qqCheckID(s, widget_index(id)) != 0) return -1;
    // A window is numbered by its slot in the window layer, as getxid numbers it.
    const windowing::WindowHandle window = s->widgetWindows[static_cast<std::size_t>(id - 1)];
    return static_cast<int>(window & 0x7FFFFFFF);
}

} // extern "C"
