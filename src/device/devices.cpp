// The device table and the map from device codes to writers.
//
// The 36 keywords are searched in this order; "MET1" to "MET9" select the
// screen device 80 as well. CONS is code 101 in the table and stored as 80.

#include <cstring>

#include "device/devices.h"
#include "device/out_stream.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

using enum FileOpening;

// Searches return the first match, so the order matters. XWIN and XWI1 share code 72, and a lookup
// of 72 finds XWIN.
constexpr DeviceEntry kDevices[] = {
    {"GKSL", 201, "met", text},      {"CGM ", 211, "cgm", binary},
    {"HPGL", 401, "hpg", text},      {"HPA4", 402, "hpg", text},
    {"HPA3", 403, "hpg", text},      {"HPA2", 404, "hpg", text},
    {"HPA1", 405, "hpg", text},      {"CONS", 101, "", none},
    {"POST", 501, "psc", text},      {"PSCL", 502, "psc", text},
    {"XWIN", 72, "", none},          {"XWI1", 72, "", none},
    {"XWI2", 73, "", none},          {"XWI3", 74, "", none},
    {"XWI4", 75, "", none},          {"XWI5", 76, "", none},
    {"XWI6", 77, "", none},          {"XWI7", 78, "", none},
    {"XWI8", 79, "", none},          {"XWND", 80, "", none},
    {"TIFF", 601, "tif", binary},    {"IMAG", 602, "img", binary},
    {"VIRT", 603, "", none},         {"PNG ", 604, "png", binary},
    {"JAVA", 701, "java", text},     {"WMF ", 221, "wmf", by_writer},
    {"EMF ", 231, "emf", by_writer}, {"PPM ", 605, "ppm", binary},
    {"PDF ", 511, "pdf", by_writer}, {"EPS ", 503, "eps", text},
    {"BMP ", 606, "bmp", binary},    {"PS  ", 504, "ps", text},
    {"SVG ", 801, "svg", text},      {"IPE ", 802, "ipe", text},
    {"GIF ", 607, "gif", binary},    {"GL  ", 81, "", none},
};
// This keeps the table at the 36 keywords the header comment counts.
static_assert(sizeof kDevices / sizeof kDevices[0] == 36);

// Only ASCII letters are raised; other bytes pass unchanged.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

const DeviceEntry *find_device_entry(int code)
{
    // The search is linear, and a code outside the table gives null.
    for (const DeviceEntry &entry : kDevices)
        if (entry.code == code) return &entry;
    return nullptr;
}

void write_plot_file(GlobalRecord *ctx, const std::string &text)
{
    out_write(ctx->device.outputFile, text);
}

const VectorWriter *device_writer(int code)
{
    if (code == kGkslinDevice) return &gkslin_writer;
    if (is_hpgl_device(code)) return &hpgl_writer;
    if (code == kJavaDevice) return &java_writer;
    // POST, PSCL, EPS and PS (501 to 504) share the PostScript writer. Screens, raster codes and
    // GIF fall through to null.
    if (code >= 501 && code <= 504) return &postscript_writer;
    if (code == kPdfDevice) return &pdf_writer;
    if (code == kSvgDevice) return &svg_writer;
    if (code == kIpeDevice) return &ipe_writer;
    if (code == kCgmDevice) return &cgm_writer;
    if (code == kWmfDevice || code == kEmfDevice) return &wmf_writer;
    return nullptr;
}

const VectorWriter *active_writer(const GlobalRecord *ctx)
{
    // The writer is returned only while writerOpen is 1, even for a device that has one.
    return ctx->device.writerOpen == 1 ? device_writer(ctx->device.deviceCode) : nullptr;
}

int qqgdnr(GlobalRecord *ctx, const char *keyword)
{
    // A null keyword is read as empty. The key is upper-cased and blank-padded to four characters,
    // so "png" becomes "PNG ".
    const char *given = keyword != nullptr ? keyword : "";
    char key[5] = {' ', ' ', ' ', ' ', '\0'};
    for (int i = 0; i < 4 && given[i] != '\0'; ++i) key[i] = upper(given[i]);

    // "MET1" to "MET9" by byte comparison, as the table of screens once was.
    if (std::strcmp(key, "MET1") >= 0 && std::strcmp(key, "MET9") <= 0) return 80;
    for (const DeviceEntry &entry : kDevices)
        if (std::memcmp(entry.keyword, key, 4) == 0) return entry.code;
    // An unknown keyword warns with the text as given and returns 0.
    warnc1(ctx, 2, given);
    return 0;
}

int qqgfxt(int code, char *buffer, int length)
{
    const DeviceEntry *entry = find_device_entry(code);
    // A code outside the table, or a device without a file, gets three blanks.
    const char *extension = entry != nullptr && entry->extension[0] != '\0' ? entry->extension
                                                                             : "   ";
    return qqscpy(buffer, extension, length);
}

} // namespace kavrix
