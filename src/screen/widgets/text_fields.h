// What the text and file fields, the list widgets and the dialogs share
// with the window procedures: the verify masks of text fields, what the
// main widget does with the notices of fields and with a file button's
// menu entry, the file dialog routines behind dwgfil and file fields, and
// the list controls that take their entries from the widget messages.
#pragma once
#ifndef KAVRIX_BUILDING
#error "text_fields.h is internal to the Kavrix library"
#endif

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/platform/window_system.h"

namespace kavrix {

struct WidgetState;

// UTF-16 units a text or file field holds: its buffer of 256 keeps the last
// for the terminating zero. Typing, saving, reading and setting all stop here.
inline constexpr std::size_t kFieldTextUnits = 255;
// UTF-16 units of a file field's mask.
inline constexpr std::size_t kFileMaskUnits = 132;
// Bytes of a file name the widgets take: what a file field keeps and
// gwgfil gives into a caller's buffer of 257 bytes with its end, and so
// what the file dialog, dwgfil and the fields' Browse accept. Such a name
// never has more units than a field holds. A longer name is refused,
// never cut, which would name another file.
inline constexpr std::size_t kFileNameBytes = 255;
// Verify masks 0 (NONE) to 13 (OCT); higher numbers accept everything too.
inline constexpr int kVerifyMaskCount = 14;

// 1 when a character of text is not accepted by the mask, else 0 (the empty
// text always passes; order and number of the characters are not tested).
int qqVerifyText(std::u16string_view text, int mask);

// A notice of the edit control of a text field (types 10, 12, 13) or file
// field (15) at index: the text checked against the field's mask and kept,
// and the callbacks on a change when the CALL option asks for them.
void on_text_field_notice(WidgetState *s, int index, int notice);
// A file button (type 14) was chosen in its "File" menu: the file dialog
// asks for a name for the field after it; the field shows the name chosen
// and calls back. owner is the main widget's window.
void on_file_button(WidgetState *s, int index, windowing::WindowHandle owner);

// Whether a file name (file_name_units) has at most kFileNameBytes bytes.
bool file_name_fits(std::u16string_view units);
// True, after the box "File name is longer than 255 bytes", when a name the
// program gives a file field (wgfil, swgfil) is longer than it takes.
bool file_name_refused(const WidgetState *s, std::u16string_view units);

// The name a file field's window holds: kept, the field's name, while the
// window shows it as it was put there (a name that is no UTF-8 shows other
// characters but keeps its bytes), else the text a person made of it; none
// when that is longer than a file name may be.
std::optional<std::u16string> file_field_name(windowing::WindowHandle window,
                                              const std::u16string &kept);

// The filter of a file dialog from a mask: the mask itself (fileMaskMode
// USER) or "Mask (mask)", mask, "All Files (*.*)", "*.*" (STAN), each part
// ended by a NUL, as windowing::FileRequest wants it.
std::string file_filter_of(const WidgetState &s, std::u16string_view mask);
// Fills fileDialog with the filter and the default extension (qqInitFilebox).
void qqInitFilebox(WidgetState *s, const std::string &filter, const std::string &extension);
// Asks for a file name with fileDialog, owned by owner, starting at the name
// in buffer, whole (a name ending in '/' is the folder to start in).
// Non-zero when a name was chosen: buffer then holds it, exactly as chosen.
// A name of more than kFileNameBytes bytes is refused (0), never cut to
// another file's name. The buffer holds a file name (file_name_units), not
// a text of a coding.
int qqGetFile(WidgetState *s, windowing::WindowHandle owner, std::u16string &buffer);

// The library's own file dialog, offered by the window layer whenever no
// presenter has a chooser of its own: a folder list, a name field, the
// filters and the Open (or Save) and Cancel buttons. It never changes the
// process's current directory.
bool run_file_chooser(const windowing::FileRequest &request, std::string &chosen);

// The items of an item list in the record's coding, split at the item
// separator; none after the coding's box.
std::optional<std::vector<std::u16string>> widget_items(WidgetState *s, const char *list);

// Makes a list, drop-down list or scrolled text control take the entry
// messages of widget_controls.h (the entries of swgatt, the creators' own).
void take_list_entry_messages(windowing::WindowHandle control);

} // namespace kavrix
