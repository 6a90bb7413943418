// Binary Computer Graphics Metafiles (device 211, extension "cgm"), ISO
// 8632-3 binary encoding, versions 1 and 4 (cgmver), with the picture
// identifier (cgmpic) and background colour (cgmbgd) settings.
//
// Every element is a 16-bit big-endian header word (class in bits 15..12, id
// in bits 11..5, parameter bytes in bits 4..0, 31 meaning that a length word
// follows) and its parameters, padded with a zero byte to an even length.
// Strings are a count byte and the characters; 255 characters or more take
// the long form: the count byte 255 and a 16-bit length. Coordinates are
// 16-bit integers in units of 0.05 mm (VDC type integer, default precision),
// Y up; colours are direct, 8 bits per component. The bytes go through the
// output line buffer, which cuts them into records of 80 bytes and pads the
// last one with blanks at kavfin.

#include <string>

#include "device/devices.h"
#include "device/out_stream.h"
#include "device/writer.h"
#include "device/writer_polyline.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr int kLongForm = 31;
constexpr int kMaxShortString = 254;
constexpr int kWord = 32767; // coordinates and extents are signed 16-bit words
constexpr int kTooLargeForCgm = 39;

struct Element {
    int elementClass, id;
};
constexpr Element kBeginMetafile = {0, 1};
constexpr Element kEndMetafile = {0, 2};
constexpr Element kBeginPicture = {0, 3};
constexpr Element kBeginPictureBody = {0, 4};
constexpr Element kEndPicture = {0, 5};
constexpr Element kMetafileVersion = {1, 1};
constexpr Element kMetafileDescription = {1, 2};
constexpr Element kRealPrecision = {1, 5};
constexpr Element kMetafileElementList = {1, 11};
constexpr Element kScalingMode = {2, 1};
constexpr Element kColourSelectionMode = {2, 2};
constexpr Element kVdcExtent = {2, 6};
constexpr Element kBackgroundColour = {2, 7};
constexpr Element kPolyline = {4, 1};
constexpr Element kLineColour = {5, 4};

bool cgm_active(const GlobalRecord *ctx)
{
    return ctx->device.deviceCode == kCgmDevice && ctx->device.outputFile.file != nullptr;
}

std::string word(int v)
{
    const unsigned u = static_cast<unsigned>(v) & 0xFFFFu;
    return {static_cast<char>(u >> 8), static_cast<char>(u & 0xFF)};
}

std::string bytes(std::initializer_list<int> values)
{
    std::string text;
    for (int v : values) text += static_cast<char>(v & 0xFF);
    return text;
}

void write_bytes(GlobalRecord *ctx, const std::string &text)
{
    qqsbuf(ctx, text.data(), static_cast<int>(text.size()));
}

// One element; long form when asked or when the parameters need it.
void write_element(GlobalRecord *ctx, Element e, const std::string &params, bool long_form = false)
{
    const int n = static_cast<int>(params.size());
    const int header = e.elementClass << 12 | e.id << 5;
    std::string text;
    if (long_form || n >= kLongForm)
        text = word(header | kLongForm) + word(n);
    else
        text = word(header | n);
    text += params;
    if (n % 2 == 1) text += '\0';
    write_bytes(ctx, text);
}

// A string parameter: a count byte, or 255 and a length word from 255 on.
std::string string_parameter(const std::string &text)
{
    const int n = static_cast<int>(text.size());
    if (n <= kMaxShortString) return static_cast<char>(n) + text;
    return static_cast<char>(255) + word(n) + text;
}

// A 16-bit coordinate; larger values are clamped, with warning 39 once a plot.
int clamp_to_word(GlobalRecord *ctx, double v)
{
    const int n = trunc_to_int(v);
    if (n >= -kWord - 1 && n <= kWord) return n;
    if (ctx->device.cgmClampWarned == 0) {
        ctx->device.cgmClampWarned = 1;
        warnin(ctx, kTooLargeForCgm);
    }
    return n < 0 ? -kWord - 1 : kWord;
}

void write_polyline(GlobalRecord *ctx, const WriterPolyline &p)
{
    if (p.count <= 0) return;
    std::string params;
    for (int i = 0; i < p.count; ++i)
        params += word(static_cast<int>(p.x[i])) + word(static_cast<int>(p.y[i]));
    write_element(ctx, kPolyline, params, true);
}

std::string description(const GlobalRecord *ctx)
{
    const platform::DateTime now = platform::local_date_time();
    char date[16];
    qqicha(now.year * 10000 + now.month * 100 + now.day, date, sizeof date, 8, 1);
    const char *profile = ctx->device.cgmVersion == 4 ? "WebCGM" : "CALS";
    return std::string("\"ProfileId:") + profile + "\",\"ProfileEd:1.0\",\"Source:KAVRIX " +
           format_fixed(getver(), 1) + "\",\"Date:" + date + "\",\"ColourClass:colour\"";
}

// An element of one string parameter, always in long form.
void write_string_element(GlobalRecord *ctx, Element e, const char *text)
{
    write_bytes(ctx, word(e.elementClass << 12 | e.id << 5 | kLongForm));
    qqcgm1(ctx, text);
}

void write_metafile_header(GlobalRecord *ctx)
{
    const DeviceFields &d = ctx->device;
    write_string_element(ctx, kBeginMetafile, d.outputFileName);
    write_element(ctx, kMetafileVersion, word(d.cgmVersion));
    write_string_element(ctx, kMetafileDescription, description(ctx).c_str());
    write_element(ctx, kMetafileElementList, bytes({0x00, 0x01, 0xFF, 0xFF, 0x00, 0x01}));
    // The scale factor of version 4 is a 32-bit floating-point real; the
    // default real precision is fixed point, so readers are told.
    if (d.cgmVersion == 4)
        write_element(ctx, kRealPrecision, bytes({0x00, 0x00, 0x00, 0x09, 0x00, 0x17}));
}

void start_picture(GlobalRecord *ctx)
{
    DeviceFields &d = ctx->device;
    const KernelFields &k = ctx->kernel;
    const std::string id = d.cgmPictureIdSet == 1 ? std::string(d.cgmPictureId)
                                                  : "Picture " + format_int(d.cgmPictureCount);
    write_string_element(ctx, kBeginPicture, id.c_str());
    if (d.cgmVersion == 4)
        write_element(ctx, kScalingMode, bytes({0x00, 0x01, 0x3D, 0x4C, 0xCC, 0xC8}));
    write_element(ctx, kColourSelectionMode, word(1));
    double width = k.pageWidth, height = k.pageHeight;
    if (k.pageOrientation == 1) std::swap(width, height);
    write_element(ctx, kVdcExtent,
                  word(0) + word(0) + word(clamp_to_word(ctx, width * d.deviceScale)) +
                      word(clamp_to_word(ctx, height * d.deviceScale)));
    if (d.cgmBackgroundSet != 1) d.cgmBackground[0] = d.cgmBackground[1] = d.cgmBackground[2] = 255;
    write_element(ctx, kBackgroundColour,
                  bytes({d.cgmBackground[0], d.cgmBackground[1], d.cgmBackground[2]}));
    write_element(ctx, kBeginPictureBody, "");
    drwcgm(ctx, 0, 0, 0);
}

bool open_cgm(GlobalRecord *ctx)
{
    inicgm(ctx, 1);
    return true;
}

void draw_cgm(GlobalRecord *ctx, double x, double y, int mode)
{
    drwcgm(ctx, x, y, mode);
}

void colour_cgm(GlobalRecord *ctx, int, int red, int green, int blue)
{
    drwcgm(ctx, 0, 0, kPenFlush);
    write_element(ctx, kLineColour, bytes({red, green, blue}));
}

// A reader resets the attributes at every BEGIN PICTURE, so each picture
// starts with the colour the plot draws in, as the first one does.
void new_page_cgm(GlobalRecord *ctx)
{
    inicgm(ctx, 2);
    qqsclr(ctx, ctx->device.currentColour);
}

void close_cgm(GlobalRecord *ctx)
{
    drwcgm(ctx, 0, 0, kPenEnd);
    write_element(ctx, kEndPicture, "");
    write_element(ctx, kEndMetafile, "");
}

} // namespace

void qqcgm1(GlobalRecord *ctx, const char *text)
{
    const std::string param = string_parameter(text);
    std::string out = word(static_cast<int>(param.size())) + param;
    if (param.size() % 2 == 1) out += '\0';
    write_bytes(ctx, out);
}

void inicgm(GlobalRecord *ctx, int kind)
{
    if (!cgm_active(ctx)) return;
    DeviceFields &d = ctx->device;
    if (kind == 1) {
        d.cgmClampWarned = 0;
        write_metafile_header(ctx);
        d.cgmPictureCount = 1;
    } else {
        drwcgm(ctx, 0, 0, kPenEnd);
        write_element(ctx, kEndPicture, "");
        ++d.cgmPictureCount;
    }
    start_picture(ctx);
}

void drwcgm(GlobalRecord *ctx, double x, double y, int mode)
{
    if (!cgm_active(ctx)) return;
    WriterPolyline &p = ctx->device.cgmPath;
    auto emit = [ctx](const WriterPolyline &points) { write_polyline(ctx, points); };
    switch (mode) {
    case 0:
        reset_writer_polyline(p);
        break;
    case kPenEnd:
        step_writer_polyline(p, 0, 0, kPenFlush, emit);
        reset_writer_polyline(p);
        break;
    case kPenMove:
    case kPenDraw:
        step_writer_polyline(p, clamp_to_word(ctx, x), clamp_to_word(ctx, y), mode, emit);
        break;
    default:
        step_writer_polyline(p, x, y, mode, emit);
        break;
    }
}

const VectorWriter cgm_writer = {
    .name = "CGM",
    .open = open_cgm,
    .draw = draw_cgm,
    .polyline = nullptr,
    .colour = colour_cgm,
    .filled_box = nullptr,
    .erase = nullptr,
    .new_page = new_page_cgm,
    .close = close_cgm,
    .fill_polygon = nullptr, // areas are hatched, boxes filled with lines
    .colour_box = nullptr,
    .line_attribute = nullptr,
};

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void cgmver(int n)
{
    GlobalRecord *ctx = jqqlev(0, 0, "cgmver");
    if (ctx == nullptr) return;
    if (n != 1 && n != 4) {
        warni1(ctx, 2, n);
        return;
    }
    ctx->device.cgmVersion = n;
}

KAVRIX_API void cgmpic(const char *text)
{
    GlobalRecord *ctx = jqqlev(0, 3, "cgmpic");
    if (ctx == nullptr) return;
    if (text == nullptr) {
        warnin(ctx, 2);
        return;
    }
    copy_field(ctx->device.cgmPictureId, text);
    ctx->device.cgmPictureIdSet = 1;
}

KAVRIX_API void cgmbgd(double r, double g, double b)
{
    GlobalRecord *ctx = jqqlev(0, 3, "cgmbgd");
    if (ctx == nullptr) return;
    const double eps = ctx->kernel.epsilon;
    for (double c : {r, g, b}) {
        if (check_finite(ctx, c) != 0) return;
        if (c < -eps || c > 1 + eps) {
            warnin(ctx, 2);
            return;
        }
    }
    DeviceFields &d = ctx->device;
    int *rgb = d.cgmBackground;
    rgb[0] = trunc_to_int(r * 255);
    rgb[1] = trunc_to_int(g * 255);
    rgb[2] = trunc_to_int(b * 255);
    d.cgmBackgroundSet = 1;
}

} // extern "C"
