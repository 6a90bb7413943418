// Colour-table text files (vltfil): SAVE writes the 256 entries as lines of
// three components 0..1 ("%10.6f%10.6f%10.6f"), LOAD reads such lines back.
//
// A line of a loaded file gives its entry when it begins with three numbers
// separated by blanks, tabs or commas; other lines leave their entry alone.
// At most 256 lines are read, each cut to 81 characters, so a file of any
// size or content only ever changes the table through the range check of
// single entries. Each entry is stored as setind stores it: the device gets
// the changed table, so indices drawn afterwards show the loaded colours.

#include <charconv>
#include <cstdio>
#include <string>

#include "kavrix.h"
#include "kernel/global_record.h"

namespace kavrix {

namespace {

constexpr int kLineLength = 81;

// Reads one line of at most kLineLength characters; the rest of a longer
// line is skipped. False at the end of the file.
bool read_line(std::FILE *file, std::string &line)
{
    line.clear();
    int c = std::fgetc(file);
    if (c == EOF) return false;
    while (c != EOF && c != '\n') {
        if (line.size() < kLineLength) line.push_back(static_cast<char>(c));
        c = std::fgetc(file);
    }
    return true;
}

// The first three numbers of a line, converted as single-precision reals.
bool three_numbers(const std::string &line, double values[3])
{
    const char *p = line.data();
    const char *end = p + line.size();
    for (int i = 0; i < 3; ++i) {
        while (p < end && (*p == ' ' || *p == ',' || *p == '\t' || *p == '\r')) ++p;
        if (p < end && *p == '+') ++p;
        float value = 0;
        const auto [next, error] = std::from_chars(p, end, value);
        if (error != std::errc() || next == p) return false;
        if (next < end && *next != ' ' && *next != ',' && *next != '\t' && *next != '\r')
            return false;
        values[i] = value;
        p = next;
    }
    return true;
}

void append_component(std::string &text, int byte)
{
    char number[32];
    qqfcha(byte / 255.0, 6, number, sizeof number, 10);
    text += number;
}

void save_colour_table(GlobalRecord *ctx, const char *file_name)
{
    RasterFields &r = ctx->raster;
    copy_name_field(r.colourFileName, file_name);
    NewFile file;
    const int status =
        create_named_file(ctx, r.colourFileName, sizeof r.colourFileName, false, file);
    if (status != 0) {
        warnin(ctx, status);
        return;
    }
    std::string text;
    for (const int entry : r.colourTable) {
        append_component(text, (entry >> 16) & 0xFF);
        append_component(text, (entry >> 8) & 0xFF);
        append_component(text, entry & 0xFF);
        text += '\n';
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file.file) == text.size();
    if (finish_new_file(r.colourFileName, file, written) != 0) {
        warnin(ctx, 36);
        return;
    }
    r.colourTableSaved = 1;
}

void load_colour_table_file(GlobalRecord *ctx, const char *file_name)
{
    std::FILE *file = std::fopen(file_name, "r");
    if (file == nullptr) {
        warnin(ctx, 36);
        return;
    }
    std::string line;
    for (int index = 0; index < 256 && read_line(file, line); ++index) {
        double c[3];
        if (three_numbers(line, c)) (void)set_colour_table_entry(ctx, index, c[0], c[1], c[2]);
    }
    std::fclose(file);
}

} // namespace

} // namespace kavrix

using namespace kavrix;

extern "C" {

KAVRIX_API void vltfil(const char *file_name, const char *option)
{
    GlobalRecord *ctx = jqqlev(1, 3, "VLTFIL");
    if (ctx == nullptr) return;
    const int k = jqqind(ctx, "SAVE+LOAD", 2, option);
    if (k == 0) return;
    if (file_name == nullptr || file_name[0] == '\0') {
        warnin(ctx, 36);
        return;
    }
    if (k == 1) save_colour_table(ctx, file_name);
    else load_colour_table_file(ctx, file_name);
}

} // extern "C"
