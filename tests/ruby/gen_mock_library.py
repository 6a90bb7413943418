#!/usr/bin/env python3
"""Writes a stand-in library for the Ruby binding's tests: every routine of the module
function table, declared as its row needs it, touching exactly the memory that the
routine's contract lets it touch.

    gen_mock_library.py GENERATOR TABLE OUT.cpp

Input arrays are read and output arrays, text buffers and byte buffers written to
the full length the row gives, counts delivered back are the largest the contract
allows (the spline routine delivers its largest count), and callbacks are run at once.
Built with the generated wrappers under AddressSanitizer, the hostile-argument sweep
then checks every module function's buffers before its real routine exists. The plot
level follows kavini, graf, graf3d, endgrf and kavfin; the legend routines keep the
dimensions of the last accepted legini, as the library does.
"""

import importlib.util
import re
import sys

# The largest number of points the spline routine delivers: one more than the
# largest segment count of splmod.
SPLINE_POINTS = 30001


def load_generator(path):
    found = importlib.util.spec_from_file_location("gen", path)
    gen = importlib.util.module_from_spec(found)
    found.loader.exec_module(gen)
    return gen


class Mock:
    def __init__(self, gen, row):
        self.gen = gen
        self.row = row
        self.lines = []
        self.cpos = {}
        for i, tok in enumerate(row.ctokens, 1):
            m = re.fullmatch(r"(\$\d+|@\d+)(<\$(\d+))?", tok)
            if m:
                self.cpos[m.group(1)] = i
            if m and m.group(3):
                self.cpos["$" + m.group(3)] = i

    def add(self, line):
        self.lines.append("    " + line)

    def count(self, expr, widest_pixels=False):
        """The expression in the routine's own parameters, as a long long; -1 when
        an argument in it is negative."""

        def factor(kind, v):
            if kind == "num":
                return f"{v}LL"
            if kind == "arg":
                return f"count(p{self.cpos['$' + str(v)]})"
            if kind == "nspline":
                return f"{SPLINE_POINTS}LL"
            return "3LL" if widest_pixels else "pixel_bytes()"

        return expr.product_sum(factor)


def params_and_result(gen, row):
    params = []
    for i, accepted in enumerate(gen.expected_params(row), 1):
        ctype = next((p for p in gen.PREFERRED if p in accepted), sorted(accepted)[0])
        params.append((ctype, ctype.replace("(*)", f"(*p{i})") if "(*)" in ctype else f"{ctype} p{i}"))
    result = row.result_override or ("int" if row.count else None)
    if result == "any":
        result = "void"
    if result is None:
        accepted = row.returns.result_type()
        result = next((p for p in gen.PREFERRED if p in accepted), "void") if accepted else "void"
    return params, result


HAND = {
    "kavini": "if (level == 0) { level = 1; } rgb_pixels = false;",
    "kavfin": "level = 0;",
    "graf": "if (level == 1) level = 2;",
    "grafp": "if (level == 1) level = 2;",
    "graf3d": "if (level == 1) level = 3;",
    "endgrf": "if (level > 1) level = 1;",
    "getlev": "return level;",
    "imgmod": "rgb_pixels = std::strcmp(p1, \"RGB\") == 0 || std::strcmp(p1, \"rgb\") == 0;",
    "splmod": "",
    "unit": "consume(p1 == nullptr);",
    "getuni": "return stdout;",
    "legini": "if (p2 >= 1 && p2 <= 80 && p3 >= 1 && p3 <= 256) { legend_lines = p2; "
              "legend_length = p3; if (p1) { std::memset(p1, ' ', std::size_t(p2) * p3); "
              "p1[p2 * p3] = 0; } }",
    "leglin": "read_text(p2); if (p1 && p3 >= 1 && p3 <= legend_lines) "
              "std::memset(p1 + (p3 - 1) * legend_length, 'L', std::size_t(legend_length));",
    "legend": "read_legend(p1);",
    "nxlegn": "read_legend(p1); return legend_lines;",
    "nylegn": "read_legend(p1); return legend_lines;",
    "piegrf": "if (p2 != 0) read_legend(p1); else read_text(p1); read(p3, p4); "
              "for (int i = 0; pie_callback && i < p4 && i < 4; ++i) { int a = 1, b = 2, c = 3, d = 4, "
              "e = 5, f = 6; double g = 7.0; pie_callback(i + 1, 1.0, 2.0, &a, &b, &g, &c, &d, &e, &f); }",
    "legsel": "if (p2 >= 1) read(p1, p2);",
    "itmcat": "read_text(p2); append_item(p1, p2, kNoSize);",
    "itmncat": "read_text(p3); append_item(p1, p3, p2);",
    "utfint": "read_text(p1); const int n = int(std::strlen(p1)); write(p2, n < p3 ? n : p3); "
              "return n < p3 ? n : p3;",
    "pdfbuf": "return two_call_bytes(p1, p2);",
    "rbfpng": "return two_call_bytes(p1, p2);",
    "fitsimg": "return two_call_bytes(p1, p2);",
    "piecbk": "pie_callback = p1;",
    "setcbk": "read_text(p2); double x = 1.0, y = 2.0; p1(&x, &y); consume(x + y);",
    "wincbk": "read_text(p2); p1(1, 2, 3, 4, 5);",
    "surfcp": "for (int i = 1; i <= 3; ++i) consume(p1(p2, p3, i));",
    "surfun": "for (int i = 1; i <= 3; ++i) consume(p1(0.5 * i, p3));",
    "swgcbk": "p2(p1);",
    "swgcb2": "p2(p1, 1, 2);",
    "swgcb3": "p2(p1, 1);",
}


def mock_body(gen, row, params, result):
    m = Mock(gen, row)
    if row.routine in HAND:
        m.add(HAND[row.routine])
        return m.lines
    outputs = row.returns.outputs()
    back_result = None
    out_count = None
    for a in row.args:
        k = a.index
        if a.kind == "-" or f"${k}" not in m.cpos:
            continue
        p = f"p{m.cpos['$' + str(k)]}"
        if a.kind == "S":
            m.add(f"read_text({p});")
        elif a.kind == "B":
            m.add(f"read({p}, {m.count(a.size)});")
        elif a.is_array():
            m.add(f"read({p}, {m.count(a.room or a.size)});")
            if a.back == "out":
                out_count = m.count(a.size)
            elif a.back == "result":
                back_result = m.count(a.size)
    if out_count is None and "&out" in row.ctokens:
        out_count = "1LL"
    if out_count is not None:
        m.add(f"const long long out = {out_count} < 0 ? 0 : {out_count};")
    if back_result is not None:
        m.add(f"const long long delivered = {back_result} < 0 ? 0 : {back_result};")
    for a in row.args:
        if a.back is None or f"${a.index}" not in m.cpos:
            continue
        p = f"p{m.cpos['$' + str(a.index)]}"
        n = {"out": "out", "result": "delivered"}.get(a.back) if isinstance(a.back, str) \
            else m.count(a.back)
        m.add(f"write({p}, {n});")
    for i, out in enumerate(outputs, 1):
        p = f"p{m.cpos['@' + str(i)]}"
        if out in ("I", "F"):
            m.add(f"consume(*{p}); *{p} = 1;")
        elif isinstance(out, tuple):
            m.add(f"fill_text({p}, {m.count(out[1])});")
        elif out == "text_buffer":
            m.add(f"fill_text({p}, {m.count(row.returns.size)});")
        elif out == "array":
            m.add(f"write({p}, {m.count(row.returns.size)});")
        else:
            m.add(f"write({p}, {m.count(row.returns.size)});")
    for i, tok in enumerate(row.ctokens, 1):
        if tok in ("&out", "&tmp"):
            m.add(f"*p{i} = {'int(out)' if tok == '&out' else '1'};")
        elif tok.startswith("work:"):
            wm = re.fullmatch(r"work:[IF]\[([^\]]+)\]", tok)
            m.add(f"write(p{i}, {m.count(gen.Expr(wm.group(1)))});")
        elif tok == "legbuf":
            m.add(f"read_legend(p{i});")
    if result == "void":
        return m.lines
    if row.count and back_result is None:
        back = next(a for a in row.args if a.back is not None)
        m.add(f"return int({m.count(back.back)} < 0 ? 0 : {m.count(back.back)});")
    elif back_result is not None:
        m.add("return int(delivered);")
    elif row.returns.kind == "bytes_result":
        m.add(f"return int({m.count(row.returns.size)});")
    elif result in ("int", "short"):
        m.add("return 1;")
    elif result == "double":
        m.add("return 0.5;")
    elif row.returns.kind == "S!":
        m.add("return owned_text();")
    elif result == "char*":
        m.add('return const_cast<char *>("MOCK");')
    else:
        m.add("return {};")
    return m.lines


PRELUDE = r'''// Generated by tests/ruby/gen_mock_library.py: a stand-in library for the tests of the
// Ruby binding. Do not edit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "kavrix.h"

namespace {

volatile double sink;
void consume(double v) { sink = sink + v; }
int level;
bool rgb_pixels;
int legend_lines, legend_length;
void (*pie_callback)(int, double, double, int *, int *, double *, int *, int *, int *, int *);

long long count(long long v) { return v; }
long long product(std::initializer_list<long long> factors)
{
    long long p = 1;
    for (long long f : factors) {
        if (f < 0) return -1;
        p *= f;
    }
    return p;
}
long long sum(std::initializer_list<long long> terms)
{
    long long s = 0;
    for (long long t : terms) {
        if (t < 0) return -1;
        s += t;
    }
    return s;
}
long long pixel_bytes() { return rgb_pixels ? 3 : 1; }

template <class T> void read(const T *p, long long n)
{
    for (long long i = 0; i < n; ++i) consume(static_cast<double>(p[i]));
}
template <class T> void write(T *p, long long n)
{
    for (long long i = 0; i < n; ++i) p[i] = static_cast<T>(i % 100);
}
void read_text(const char *s) { consume(static_cast<double>(std::strlen(s))); }
void fill_text(char *buffer, long long size)
{
    if (size <= 0) return;
    std::memset(buffer, 'T', static_cast<std::size_t>(size - 1));
    buffer[size - 1] = 0;
}
void read_legend(const char *buffer)
{
    if (buffer != nullptr && legend_lines > 0) read(buffer, legend_lines * legend_length + 1);
}
char *owned_text()
{
    char *s = static_cast<char *>(std::malloc(5));
    if (s != nullptr) std::memcpy(s, "MOCK", 5);
    return s;
}
// The item list: trailing blanks cut, then a separator and the item's characters.
// With a size s (itmncat) it fills at most s characters, the terminator at the
// position reached, at most s - 1; a size below 1 leaves the list as it is.
constexpr long kNoSize = -2147483649L; // itmcat: beyond every int size of itmncat
void append_item(char *list, const char *item, long s)
{
    long i = static_cast<long>(std::strlen(list)), m = static_cast<long>(std::strlen(item));
    while (i > 0 && list[i - 1] == ' ') --i;
    while (m > 0 && item[m - 1] == ' ') --m;
    if (s == kNoSize) s = i + m + 2;
    if (s < 1) return;
    if (i > 0 && i < s - 1) list[i++] = '|';
    for (long k = 0; k < m && i < s - 1; ++k) list[i++] = item[k];
    list[i < s - 1 ? i : s - 1] = 0;
}
template <class P> int two_call_bytes(P *buffer, int size)
{
    const int length = 100;
    if (size == 0) return length;
    write(reinterpret_cast<unsigned char *>(buffer), size < length ? size : length);
    return length;
}

} // namespace

namespace kavrix {

// The library's hook for the binding's interrupt check: the stand-in has no loops
// that wait for a person.
void set_interrupt_check(bool (*)()) {}

// The code sets of the texts: the stand-in's texts are the library's own codes.
int current_code_set() { return 0; }
int widget_text_coding(int) { return 0; }

// No widgets: every widget callback is registered for "no widget".
std::uint64_t widget_serial(int) { return 0; }

// The record store: no records, and no thread mode.
struct GlobalRecord;
GlobalRecord *qqgglb() { return nullptr; }
GlobalRecord *qqsglb(int, int &io)
{
    io = 1;
    return nullptr;
}

} // namespace kavrix

extern "C" {
'''


def main():
    generator, table, out = sys.argv[1:]
    gen = load_generator(generator)
    rows, _ = gen.read_table(table)
    code = [PRELUDE]
    done = set()
    for row in rows:
        if row.routine in done:
            continue
        done.add(row.routine)
        params, result = params_and_result(gen, row)
        decl = ", ".join(p[1] for p in params) or "void"
        code.append(f"KAVRIX_API {result} {row.routine}({decl})")
        code.append("{")
        for i in range(1, len(params) + 1):
            code.append(f"    (void)p{i};")
        code.extend(mock_body(gen, row, params, result))
        code.append("}")
        code.append("")
    code.append("} // extern \"C\"")
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(code) + "\n")


if __name__ == "__main__":
    main()
