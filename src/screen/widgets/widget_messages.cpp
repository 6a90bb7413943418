// The boxes of the widget routines: the error box (">>>> " + message + "!"
// captioned with the routine's name) through which every widget error is
// reported, the keyword and name matchers whose failures it shows, and the
// information box of msgbox.

#include <cstring>

#include "kavrix.h"
#include "kernel/global_record.h"
#include "screen/widgets/item_lists.h"
#include "screen/widgets/text_coding.h"
#include "screen/widgets/widget_record.h"
#include "screen/x11/x11_presenter.h"

namespace kavrix {
namespace {

constexpr std::size_t kShownArgumentLength = 80;

// Box texts are 8-bit texts of the calling thread's widget coding; bytes
// that do not decode there (a cut or damaged UTF-8 text) are read as ISO
// 8859-1, so that an error box always shows.
std::u16string box_units(std::string_view bytes)
{
    const GlobalRecord *ctx = qqgglb();
    const int coding = ctx != nullptr && ctx->screen.widgetState != nullptr
                           ? ctx->screen.widgetState->widgetCoding
                           : kCodingAnsi;
    std::u16string units;
    if (decode_widget_text(bytes, coding, units) == DecodeStatus::Done) return units;
    units.clear();
    decode_widget_text(bytes, kCodingAnsi, units);
    return units;
}

windowing::BoxAnswer show_box(const windowing::BoxRequest &request)
{
    // A person at a display sees the box; without one it goes to standard error.
    x11::select_presenter(true);
    return windowing::message_box(request);
}

int show_error_units(std::u16string_view message, const char *caption)
{
    std::u16string text = u">>>> ";
    text.append(message);
    text.push_back(u'!');
    windowing::BoxRequest request;
    request.text = utf8_of(cut_units(text, kWidgetTitleLength));
    request.caption = caption == nullptr ? "" : caption;
    return static_cast<int>(show_box(request));
}

const char *routine_caption(const WidgetState *s)
{
    return s == nullptr ? "" : s->widgetRoutineName;
}

// "Not allowed parameter " and the argument, cut at 80 characters.
void show_refused_argument(const char *argument, const char *caption)
{
    std::u16string message = u"Not allowed parameter ";
    if (argument != nullptr) message.append(cut_units(box_units(argument), kShownArgumentLength));
    show_error_units(message, caption);
}

} // namespace

int qqShowError(const char *text, const char *caption)
{
    return show_error_units(box_units(text == nullptr ? "" : text), caption);
}

void show_widget_error(const WidgetState *s, std::string_view text)
{
    show_error_units(box_units(text), routine_caption(s));
}

int qqGetOptionIndex(const char *list, int count, const char *argument, const char *routineName)
{
    char word[4] = {' ', ' ', ' ', ' '};
    for (int i = 0; argument != nullptr && i < 4 && argument[i] != '\0'; ++i) {
        const char c = argument[i];
        word[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    const std::size_t length = list == nullptr ? 0 : std::strlen(list);
    for (int k = 0; k < count; ++k) {
        const std::size_t start = static_cast<std::size_t>(k) * 5;
        if (start + 4 > length) break;
        if (std::memcmp(list + start, word, 4) == 0) return k + 1;
    }
    show_refused_argument(argument, routineName);
    return 0;
}

int match_widget_name(const char *name, int length, const std::vector<const char *> &names,
                      const char *routineName)
{
    const std::size_t given = name == nullptr ? 0 : strnlen(name, static_cast<std::size_t>(length));
    if (given == static_cast<std::size_t>(length)) {
        std::string key(name, given);
        for (char &c : key)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        for (std::size_t i = 0; i < names.size(); ++i)
            if (key == names[i]) return static_cast<int>(i);
    }
    show_refused_argument(name, routineName);
    return -1;
}

void show_information_box(WidgetState *s, const char *text)
{
    std::optional<std::u16string> units = qqGetUnicode(s, text, s->widgetCoding);
    if (!units) return;
    separators_to_line_feeds(*units, separator_unit(*s, s->widgetCoding));
    if (s->titleSet == 0) s->mainTitle.clear();
    windowing::BoxRequest request;
    request.text = utf8_of(*units);
    request.caption = utf8_of(s->mainTitle);
    request.topmost = s->dialogTopmost == 1;
    show_box(request);
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void msgbox(const char *text)
{
    WidgetState *s = qqInitWidgets("msgbox");
    if (s == nullptr) return;
    show_information_box(s, text);
}

} // extern "C"
