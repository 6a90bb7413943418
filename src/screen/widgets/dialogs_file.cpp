// The file dialog of dwgfil and of the file fields' menu entries: the
// record's kept request (qqInitFilebox), the filter made from a mask, and
// the question itself (qqGetFile), which goes to the window layer's file
// chooser: the presenter's, or the library's own dialog. The names given
// and chosen are the file system's bytes, whatever the widget coding; the
// title and the mask are texts of the coding.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kavrix.h"
#include "screen/widgets/text_coding.h"
#include "screen/widgets/text_fields.h"
#include "screen/widgets/widget_layout.h"
#include "screen/widgets/widget_record.h"
#include "screen/x11/x11_presenter.h"

namespace kavrix {

namespace ws = windowing;

std::string file_filter_of(const WidgetState &s, std::u16string_view mask)
{
    std::u16string filter(mask);
    if (s.fileMaskMode == 0) {
        filter = u"Mask (";
        filter.append(mask).append(u")+").append(mask).append(u"+All Files (*.*)+*.*");
    }
    std::string bytes = utf8_of(filter);
    for (char &c : bytes)
        if (c == '+') c = '\0';
    bytes.push_back('\0');
    return bytes;
}

void qqInitFilebox(WidgetState *s, const std::string &filter, const std::string &extension)
{
    static_cast<void>(extension); // the layer's choosers add no extension
    s->fileDialog = ws::FileRequest{};
    s->fileDialog.owner = s->mainClientWindow;
    s->fileDialog.filter = filter;
    s->fileDialogReady = 1;
}

int qqGetFile(WidgetState *s, ws::WindowHandle owner, std::u16string &buffer)
{
    // The layer offers our dialog wherever the presenter has no chooser.
    ws::set_file_dialog(run_file_chooser);
    ws::FileRequest request = s->fileDialog;
    request.owner = owner;
    request.save = s->fileDialogMode == 1;
    request.initialName = file_name_bytes(buffer);
    request.topmost = s->dialogTopmost == 1;
    x11::select_presenter(true);
    std::string chosen;
    if (!ws::choose_file(request, chosen)) return 0;
    std::u16string units = file_name_units(chosen);
    if (units.empty() || !file_name_fits(units)) return 0;
    buffer = std::move(units);
    return 1;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API char *dwgfil(const char *title, const char *file, const char *mask)
{
    WidgetState *s = qqInitWidgets("dwgfil");
    if (s == nullptr) return nullptr;
    const std::optional<std::u16string> name = given_file_name(s, file);
    if (!name) return nullptr;
    const std::optional<std::u16string> caption = qqGetUnicode(s, title, s->widgetCoding);
    if (!caption) return nullptr;
    const std::optional<std::u16string> filter = qqGetUnicode(s, mask, s->widgetCoding);
    if (!filter) return nullptr;
    qqInitApp(s);
    if (s->fileDialogReady == 0) qqInitFilebox(s, std::string(), std::string());
    // The whole name: the dialog proposes it, and it comes back as given
    // when none is chosen.
    std::u16string buffer(*name);
    s->fileDialog.filter = file_filter_of(*s, *filter);
    s->fileDialog.title = utf8_of(*caption);
    x11::select_presenter(true);
    if (ws::unattended())
        std::fprintf(stderr, "%s: %s\n", s->fileDialog.title.c_str(),
                     file_name_bytes(buffer).c_str());
    s->dialogStatus = qqGetFile(s, 0, buffer) == 0 ? 1 : 0;
    s->fileDialog.title.clear();
    return caller_owned_bytes(s, file_name_bytes(buffer));
}

} // extern "C"
