// Java source files (device 701, extension "java"): an applet class whose
// paint method replays the picture with java.awt.Graphics calls, one
// statement per line, in integer pixels of a windowWidth by windowHeight
// picture.
//
// A method of the Java virtual machine holds at most 64 KB of code, some
// 3,000 to 4,000 of these statements. So paint holds the first thousand of
// them and then calls paintParts, written last, which calls the methods
// paintPart2, paintPart3, ... holding the rest, in order. They all draw on
// the one Graphics object, so that its colour carries from one to the next.
// A picture that fits into paint is written as one method.
//
// The class name comes from the plot file name: the part after its last
// directory separator or drive colon, cut at its first point, at most 60
// characters, and only letters, digits and "_", so that no file name can put
// text into the program.

#include <string>

#include "device/devices.h"
#include "device/out_stream.h"
#include "device/writer.h"
#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr std::size_t kMaxClassName = 60;
// The longest statement, a colour, compiles to 20 bytes of code.
constexpr int kStatementsPerMethod = 1000;

bool is_name_character(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}


std::string pixel_list(std::initializer_list<int> values)
{
    std::string text;
    for (int v : values) text += (text.empty() ? "" : ",") + format_int(v);
    return text;
}

} // namespace

std::string java_class_name(const char *file_name)
{
    std::string name(file_name);
    const std::size_t last_separator = name.find_last_of("/\\:");
    if (last_separator != std::string::npos) name.erase(0, last_separator + 1);
    name = name.substr(0, kMaxClassName);
    name = name.substr(0, name.find('.'));
    std::string kept;
    for (char c : name)
        if (is_name_character(c)) kept += c;
    // A Java identifier cannot be empty or start with a digit.
    if (kept.empty() || (kept[0] >= '0' && kept[0] <= '9')) kept.insert(0, "_");
    return kept;
}

namespace {

bool open_java(GlobalRecord *ctx)
{
    const DeviceFields &d = ctx->device;
    write_plot_file(ctx, "// KAVRIX Java Metafile\n");
    write_plot_file(ctx, "// Creator: KAVRIX " + format_fixed(getver(), 1, 4) + "\n");
    write_plot_file(ctx, "// Date   : " + dddate() + ", " + ddtime() + "\n");
    write_plot_file(ctx, "// Size   : " + format_int(d.windowWidth) + " " + format_int(d.windowHeight) + "\n");
    write_plot_file(ctx, "\nimport java.applet.*;\nimport java.awt.*;\n\n");
    write_plot_file(ctx, "public class " + java_class_name(d.outputFileName) + " extends Applet {\n");
    write_plot_file(ctx, "public void paint(Graphics g) {\n");
    ctx->device.javaLastX = 0;
    ctx->device.javaLastY = 0;
    ctx->device.javaMethodCount = 1;
    ctx->device.javaStatementCount = 0;
    return true;
}

// Writes one statement, first ending the method that is full and opening
// the next.
void write_statement(GlobalRecord *ctx, const std::string &statement)
{
    DeviceFields &d = ctx->device;
    if (d.javaStatementCount >= kStatementsPerMethod) {
        if (d.javaMethodCount == 1) write_plot_file(ctx, "  paintParts (g);\n");
        ++d.javaMethodCount;
        write_plot_file(ctx, "  }\n\nprivate void paintPart" + format_int(d.javaMethodCount) +
                                 " (Graphics g) {\n");
        d.javaStatementCount = 0;
    }
    write_plot_file(ctx, statement);
    ++d.javaStatementCount;
}

void draw_java(GlobalRecord *ctx, double x, double y, int mode)
{
    if (mode != 2 && mode != 3) return;
    DeviceFields &d = ctx->device;
    const int px = device_int(x);
    const int py = device_int(y);
    if (mode == 2)
        write_statement(ctx,
                        "  g.drawLine (" + pixel_list({d.javaLastX, d.javaLastY, px, py}) + ");\n");
    d.javaLastX = px;
    d.javaLastY = py;
}

void colour_java(GlobalRecord *ctx, int, int red, int green, int blue)
{
    write_statement(ctx, "  g.setColor (new Color (" + pixel_list({red, green, blue}) + "));\n");
}

void filled_box_java(GlobalRecord *ctx, int left, int top, int width, int height)
{
    write_statement(ctx, "  g.fillRect (" + pixel_list({left, top, width, height}) + ");\n");
}

void erase_java(GlobalRecord *ctx)
{
    const DeviceFields &d = ctx->device;
    write_statement(ctx,
                    "  g.clearRect (0,0," + pixel_list({d.windowWidth, d.windowHeight}) + ");\n");
}

void close_java(GlobalRecord *ctx)
{
    const DeviceFields &d = ctx->device;
    std::string text = "  }\n";
    if (d.javaMethodCount > 1) {
        text += "\nprivate void paintParts (Graphics g) {\n";
        for (int i = 2; i <= d.javaMethodCount; ++i)
            text += "  paintPart" + format_int(i) + " (g);\n";
        text += "  }\n";
    }
    write_plot_file(ctx, text + "}\n");
}

} // namespace

const VectorWriter java_writer = {
    .name = "Java",
    .open = open_java,
    .draw = draw_java,
    .polyline = nullptr,
    .colour = colour_java,
    .filled_box = filled_box_java,
    .erase = erase_java,
    .new_page = nullptr,
    .close = close_java,
    .fill_polygon = nullptr,
    .colour_box = nullptr,
    .line_attribute = nullptr,
};

} // namespace kavrix
