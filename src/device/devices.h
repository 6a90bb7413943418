// The device table: keywords, codes, file extensions and how the plot file is
// opened, and the writer that draws for a device code.
#pragma once
#ifndef KAVRIX_BUILDING
#error "devices.h is internal to the Kavrix library"
#endif

#include <string>

#include "device/writer.h"

namespace kavrix {

struct GlobalRecord;

enum class FileOpening {
    none,      // screens and the memory raster: no plot file
    text,      // opened by kavi02 for text writing
    binary,    // opened by kavi02 for binary writing
    by_writer, // PDF and Windows metafiles open their files themselves
};

struct DeviceEntry {
    const char *keyword;   // four characters, blank-padded
    int code;              // device code stored by metafl
    const char *extension; // default extension of the plot file, "" without a file
    FileOpening opening;
};

// The entry of a device code, or null for a code outside the table.
const DeviceEntry *find_device_entry(int code);

// The writer of a device code, or null while the device has none (screens,
// raster devices and the formats not yet written by this library).
const VectorWriter *device_writer(int code);

// The device point of a plot point (origin added) as xjdraw converts it for
// the selected device; false for devices that draw nothing.
bool convert_to_device(const GlobalRecord *ctx, double x, double y, double &dx, double &dy);

// The unrounded device point of a page point (origin shift included) on a
// picture with Y down from the top, as SVG and the screen-like devices take
// it before rounding: a turned page (pageOrientation 1) exchanges the axes.
void y_down_point(const GlobalRecord *ctx, double x, double y, double &dx, double &dy);

// Device code ranges as the dispatch and colour selection switch on them.
inline bool is_screen_device(int code) { return code <= 100; }
inline bool is_raster_device(int code) { return code >= 601 && code <= 700; }
inline bool is_hpgl_device(int code) { return code >= 401 && code <= 405; }
inline constexpr int kOpenGlDevice = 81; // the screen window drawn by OpenGL
inline constexpr int kGkslinDevice = 201;
inline constexpr int kCgmDevice = 211;
inline constexpr int kWmfDevice = 221;
inline constexpr int kEmfDevice = 231;
inline constexpr int kJavaDevice = 701;
inline constexpr int kPdfDevice = 511;

// The writer of the selected device while its output is open (from kavini to
// kavfin), else null.
const VectorWriter *active_writer(const GlobalRecord *ctx);
inline constexpr int kSvgDevice = 801;
inline constexpr int kIpeDevice = 802;

// Text straight into the plot file, for the formats that write without the
// 80-column line buffer.
void write_plot_file(GlobalRecord *ctx, const std::string &text);

// An XML attribute value in double quotes.
inline std::string quoted(const std::string &value) { return "\"" + value + "\""; }

} // namespace kavrix
