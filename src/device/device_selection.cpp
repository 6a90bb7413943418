// Choosing the output device and naming the plot file: metafl, setfil,
// filmod and filopt, the file step of kavini (kavi02), and the opening of the
// map data files of the library directory (sopnfl).

#include <algorithm>
#include <iterator>
#include <string>

#include "device/devices.h"
#include "device/out_stream.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr int kOpenGlWindow = 81;
constexpr int kScreenDevice = 80;
constexpr int kConsoleKeyword = 101;

// The plot file name of this plot: the setfil name, kept for every later
// plot of the thread, or "kavrix." and the device's extension.
void choose_plot_file_name(DeviceFields &d)
{
    // The name comes from plotFileNameState. State 1 means setfil has just given a name, so it is
    // saved and the state becomes 2. State 2 copies that saved name back for each later plot. Any
    // other state builds "kavrix." plus the extension from the device table, so a PNG plot (604)
    // gets the entry's "png".
    switch (d.plotFileNameState) {
    case 1:
        copy_field(d.savedPlotFileName, d.outputFileName);
        d.plotFileNameState = 2;
        break;
    case 2:
        copy_field(d.outputFileName, d.savedPlotFileName);
        break;
    default: {
        char extension[8];
        qqgfxt(d.deviceCode, extension, 4);
        copy_field(d.outputFileName, (std::string("kavrix.") + extension).c_str());
        break;
    }
    }
}

// VIRT (603) has no plot file, while WMF, EMF and PDF open their own files. kavi02 therefore stops
// for these codes after naming the file and resetting the buffer position.
bool device_without_file(int code) { return code == 603 || code == 221 || code == 231 || code == 511; }

std::FILE *open_for_reading(const std::string &path, bool binary)
{
    return std::fopen(platform::native_path(path).c_str(), binary ? "rb" : "r");
}

} // namespace

// The file name is chosen before the early return so that the writers which open their own files
// still find outputFileName set.
void kavi02(GlobalRecord *ctx)
{
    DeviceFields &d = ctx->device;
    choose_plot_file_name(d);
    d.lineBufferSize = kLineBufferLength;
    d.lineBufferPos = 0;
    if (device_without_file(d.deviceCode)) return;
    // Raster devices bypass the line buffer, so only the other devices switch it on with a cleared
    // buffer.
    if (!is_raster_device(d.deviceCode)) {
        d.lineBufferOn = 1;
        std::fill(std::begin(d.lineBuffer), std::end(d.lineBuffer), '\0');
    }

    const DeviceEntry *entry = find_device_entry(d.deviceCode);
    // The file is opened binary for raster codes 601 to 700, or when the table says so (CGM 211).
    // Text devices such as POST 501 are opened as text.
    const bool binary = is_raster_device(d.deviceCode) ||
                        (entry != nullptr && entry->opening == FileOpening::binary);
    // When the file cannot be opened, open_plot_file has already warned. Turning the buffer off
    // makes qqsbuf and qpsbuf write nothing, and the plot level drops to 0.
    if (open_plot_file(ctx, binary) != 0) {
        d.lineBufferOn = 0;
        set_plot_level(ctx, 0);
    }
}

std::FILE *sopnfl(GlobalRecord *ctx, int n)
{
    static constexpr const char *kShorelines[] = {"gshhs_l.b", "gshhs_i.b", "gshhs_h.b",
                                                  "gshhs_f.b"};
    static constexpr const char *kRivers[] = {"wdb_rivers_l.b", "wdb_rivers_i.b",
                                              "wdb_rivers_h.b", "wdb_rivers_f.b"};
    // Paths of the library directory are built as paths, whatever their length.
    const MapFields &m = ctx->maps;
    std::string path;
    bool binary = true;
    // For n from 0 to 17 the file is map<n>.dat in the map subfolder. For 21 to 24, n - 21 picks
    // the resolution, so n = 22 gives gshhs_i.b, or wdb_rivers_i.b when mapLevel is 4. For 25, the
    // user's map file is opened binary for format 1 and as text for format 2. Any other n leaves
    // the path empty and yields null with warning 36.
    if (n >= 0 && n <= 17) {
        path = (library_subfolder(ctx, "map") / ("map" + std::to_string(n) + ".dat")).string();
    } else if (n >= 21 && n <= 24) {
        path = (library_subfolder(ctx, "map") / (m.mapLevel == 4 ? kRivers : kShorelines)[n - 21])
                   .string();
    } else if (n == 25 && (m.mapFileFormat == 1 || m.mapFileFormat == 2)) {
        path = m.mapFileName;
        binary = m.mapFileFormat == 1;
    }
    std::FILE *file = path.empty() ? nullptr : open_for_reading(path, binary);
    if (file == nullptr) warnc1(ctx, 36, path.c_str());
    return file;
}

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void metafl(const char *keyword)
{
    GlobalRecord *ctx = jqqlev(0, 0, "metafl");
    if (ctx == nullptr) return;
    int code = qqgdnr(ctx, keyword);
    // An unknown keyword gives 0, which qqgdnr has already warned about, so the device stays
    // unchanged.
    if (code == 0) return;
    if (code == kConsoleKeyword) code = kScreenDevice;
    // An OpenGL window that qqwsta(0) does not report as available falls back to the screen
    // device, with error 181.
    if (code == kOpenGlWindow && qqwsta(0) != 1) {
        qqerror(ctx, 181, "OPENGL is not supported");
        code = kScreenDevice;
    }
    DeviceFields &d = ctx->device;
    d.deviceCode = code;
    // formatName keeps the keyword as given, upper-cased to at most four characters and not
    // blank-padded. For example, "cons" is stored as "CONS" even though the code becomes 80.
    char name[5] = {};
    for (int i = 0; i < 4 && keyword[i] != '\0'; ++i)
        name[i] = (keyword[i] >= 'a' && keyword[i] <= 'z') ? static_cast<char>(keyword[i] - 32)
                                                           : keyword[i];
    copy_field(d.formatName, name);
    d.metaflCalled = 1;
}

KAVRIX_API void setfil(const char *name)
{
    GlobalRecord *ctx = jqqlev(0, 0, "setfil");
    if (ctx == nullptr) return;
    if (name == nullptr || name[0] == '\0') {
        warnc1(ctx, 2, "");
        return;
    }
    copy_name_field(ctx->device.outputFileName, name);
    // State 1 is consumed by the next kavi02, which saves the name for the later plots of the
    // thread.
    ctx->device.plotFileNameState = 1;
}

KAVRIX_API void filmod(const char *mode)
{
    GlobalRecord *ctx = jqqlev(0, 3, "filmod");
    if (ctx == nullptr) return;
    const int which = jqqind(ctx, "COUN+DELE+BREA+VERS", 4, mode);
    // jqqind returns the 1-based position of the keyword, or 0 for no match. The mode is therefore
    // COUNT 0, DELETE 1, BREAK 2 or VERSION 3, and no match leaves it unchanged.
    if (which != 0) ctx->device.fileMode = which - 1;
}

KAVRIX_API void filopt(const char *value, const char *option)
{
    GlobalRecord *ctx = jqqlev(0, 3, "filopt");
    if (ctx == nullptr) return;
    DeviceFields &d = ctx->device;
    switch (jqqind(ctx, "SEPA+NUMB+DIGI+SCAL", 4, option)) {
    case 1:
        // The separator is UNDE 0 ("_"), HYPH 1 ("-") or NONE 2 (no separator).
        if (const int k = jqqind(ctx, "UNDE+HYPH+NONE", 3, value)) d.fileNameSeparator = k - 1;
        break;
    case 2:
        if (const int k = jqqind(ctx, "SHOR+LONG", 2, value)) d.fileNumberForm = k - 1;
        break;
    case 3:
        // The keys are blank-padded to four characters. Match k gives k + 1 digits, so "4" is k =
        // 3 and sets 4 digits.
        if (const int k = jqqind(ctx, "2   +3   +4   +5   +6   ", 5, value))
            d.fileNumberDigits = k + 1;
        break;
    case 4:
        // OFF, PAGE and VIEW give 0, 1 and 2, while ON (k = 4) gives 1, the same as PAGE.
        if (const int k = jqqind(ctx, "OFF +PAGE+VIEW+ON  ", 4, value))
            d.includeScaling = k == 4 ? 1 : k - 1;
        break;
    default:
        break;
    }
}

} // extern "C"
