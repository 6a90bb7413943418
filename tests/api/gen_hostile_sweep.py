#!/usr/bin/env python3
"""Generates the routine table of the hostile-argument sweep (hostile_sweep_test.cpp).

    gen_hostile_sweep.py GENERATOR TABLE HEADER OUT.cpp

Every routine that HEADER (include/kavrix.h) declares becomes one entry: its parameters
with their kind and base value, and a function that calls it through a sweep::Call,
which hands out the base or the hostile value of each parameter. Which int counts the
elements of which array, and which pointers are outputs, comes from the row of the
Ruby module function table (TABLE, read with the binding's own GENERATOR); a routine
without a row may only take scalars and strings, unless HINTS below describes it.
Routines that wait for a person (the "waiting:" lines of TABLE) are listed but not
called; those of RASTER are swept on a raster device; the widget routines of
DIALOG_AROUND are called inside a dialog of their own; those of PLOT_WINDOW_SHAPERS are
swept on a screen, and those of WIDGET_SHAPERS are followed by a dialog.

Base values: the numbers the name of a parameter suggests (a scaling 0, 10, 0, 2,
page positions, components 0.5, ...), "XYZ" for axis strings, the first keyword
that the declaration's comment names for other strings, and BASES where these do
not pass a routine's checks; so the base calls get past their checks and the
hostile value of the one parameter under test is what the routine meets.
"""

import importlib
import os
import re
import sys

# Rows in the table's syntax for public routines that have no module function.
HINTS = {
    "ldimg": "ldimg/2 S I -> [I*result] | $1 shorts count $2 | hand",
    "swapi2": "swapi2/2 I[#2] I -> nil",
    "usrpie": "usrpie/3 I F F -> [I,I,F,I,I,I]",
    "wgimg": "wgimg/5 I S B[3*#4*#5] I I -> I",
    "wgpimg": "wgpimg/5 I S B[3*#4*#5] I I -> I",
}

# Base values where the name of a parameter says more than its type.
INT_BASES = {
    "nx": 1000, "ny": 800, "x": 1000, "y": 800, "x1": 500, "y1": 500, "x2": 1500, "y2": 1200,
    "w": 300, "h": 300, "nw": 300, "nh": 300, "r": 200, "a": 300, "b": 200, "side": 0,
    "direction": 0, "day": 15, "month": 6, "year": 2000, "angle": 30, "corner": 1,
    "colour": 3, "clr": 3, "index": 3, "nbits": 4, "shl": 2, "shr": 2, "ndig": 2, "ncor": 1,
}
REAL_BASES = {
    "a": 0.0, "e": 10.0, "org": 0.0, "step": 2.0, "xa": 0.0, "xe": 10.0, "xor_": 0.0,
    "xstep": 2.0, "ya": 0.0, "ye": 10.0, "yor": 0.0, "ystep": 2.0, "za": 0.0, "ze": 10.0,
    "zor": 0.0, "zstep": 2.0, "v1": 0.0, "v2": 10.0, "r": 0.5, "g": 0.5, "b": 0.5, "h": 120.0,
    "s": 0.5, "v": 0.5, "u": 0.5, "x": 2.0, "y": 3.0, "z": 0.5, "angle": 30.0,
    "alpha": 10.0, "beta": 80.0, "xp": 1000.0, "yp": 800.0, "value": 0.5, "xdat": 2.0,
    "xper": 20.0, "gap": 0.5, "depth": 10.0, "thick": 10.0, "patt": 4.0, "marg": 0.5,
    "line": 1.0,
}
# Base values of routines whose checks the values above do not pass: keywords
# the comments do not name, and numbers with narrow ranges.
BASES = {
    "axclrs": {"part": "LINE"},
    "axends": {"option": "ENDS"},
    "barmod": {"mode": "VARI", "option": "WIDTH"},
    "bmpmod": {"n": 300, "unit": "INCH", "key": "RESO"},
    "bufmod": {"mode": "ON", "item": "SEND"},
    "cgmver": {"n": 4},
    "chawth": {"x": 1.5},
    "errmod": {"item": "WARN", "mode": "ON"},
    "eushft": {"item": "GERM", "character": "!"},
    "filopt": {"value": "HYPH", "option": "SEPA"},
    "gifmod": {"mode": "ON", "key": "TRAN"},
    "gmxalf": {"alph": "GREE"},
    "hpgmod": {"mode": "ARIS", "item": "PLOT"},
    "hwmode": {"mode": "OFF", "item": "LINE"},
    "labels": {"option": "FLOA"},
    "labjus": {"option": "LEFT"},
    "labmod": {"key": "MONTH", "value": "LONG"},
    "labpos": {"option": "CENT"},
    "labtyp": {"option": "VERT"},
    "linclr": {"n": 4},
    "linfit": {"mode": "ALL"},
    "linmod": {"mode": "ON", "item": "SMOO"},
    "myline": {"n": 4},
    "mypat": {"angle": 45, "type": 1, "density": 5, "cross": 1},
    "mysymb": {"fill": 1},
    "numode": {"cdec": "COMM", "cgrp": "SPAC", "cpos": "PLUS", "cfix": "EQUA"},
    "pdfmod": {"mode": "ON", "item": "COMP"},
    "pietyp": {"type": "3D"},
    "pngmod": {"mode": "ON", "key": "TRAN"},
    "polmod": {"zero": "TOP", "sense": "CLOC"},
    "psmeta": {"text": "%Title: sweep", "option": "INFO"},
    "rlnumb": {"xp": 5.0, "yp": 5.0},
    "setgrf": {"c1": "LINE", "c2": "TICK", "c3": "LABE", "c4": "NAME"},
    "setmix": {"character": "^", "item": "EXP"},
    "setxid": {"id": 0, "kind": "NONE"},
    "shdmod": {"mode": "SYMB", "item": "CURV"},
    "shield": {"element": "SYMB", "mode": "ON"},
    "smxalf": {"alph": "GREE", "c1": "{", "c2": "}", "n": 1},
    "splmod": {"k": 3, "m": 200},
    "swgjus": {"alignment": "LEFT", "widgetClass": "LABE"},
    "swgmix": {"character": ";", "keyword": "SEP"},
    "swgopt": {"value": "ANSI", "option": "CODI"},
    "swgtyp": {"value": "SCRO", "widgetClass": "LIST"},
    "ticmod": {"option": "DAYS"},
    "tifmod": {"n": 300, "unit": "INCH", "key": "RESO"},
    "wmfmod": {"mode": "PLAC", "option": "FORM"},
}
# Widget routines that need an open dialog get one around their call: the
# creators name its main widget (ID 1 in a fresh dialog) as their parent, the
# callback setters its push button (ID 2) or main widget. wgfin closes it at
# once, since nobody can answer.
WIDGET_CREATORS = ("wgbas", "wgbut", "wgcmd", "wgicon", "wgimg", "wglab", "wgok", "wgpbut",
                   "wgpicon", "wgpimg", "wgpop", "wgpopb", "wgquit", "wgsep")
# Lists, boxes and fields, created in a fresh dialog like the creators above,
# and the getters and setters of their values, given the ID of such a widget.
FIELD_CREATORS = ("wglis", "wgdlis", "wgbox", "wgtxt", "wgltxt", "wgstxt", "wgfil")
FIELD_VALUES = {
    "gwglis": '::wglis(::wgini("VERT"), "A|B", 1);',
    "swglis": '::wglis(::wgini("VERT"), "A|B", 1);',
    "gwgbox": '::wgbox(::wgini("VERT"), "A|B", 1);',
    "swgbox": '::wgbox(::wgini("VERT"), "A|B", 1);',
}
FIELD_VALUES.update({name: '::wgtxt(::wgini("VERT"), "1");'
                     for name in ("gwgtxt", "gwgint", "gwgflt", "swgtxt", "swgint", "swgflt")})
FIELD_VALUES.update({name: '::wgfil(::wgini("VERT"), "File", "a.txt", "*.txt");'
                     for name in ("gwgfil", "swgfil")})
BASES.update({name: {"parent": 1} for name in WIDGET_CREATORS + FIELD_CREATORS})
BASES.update({name: {"id": 3 if name.endswith("fil") else 2} for name in FIELD_VALUES})
BASES.update({"swgcbk": {"id": 2}, "swgcb": {"id": 2}, "swgcb2": {"id": 1}})
DIALOG_AROUND = {name: '::wgini("VERT");'
                 for name in WIDGET_CREATORS + FIELD_CREATORS + ("swgcb2", "reawgt")}
DIALOG_AROUND.update(FIELD_VALUES)
DIALOG_AROUND.update({name: '::wgpbut(::wgini("VERT"), "Push");' for name in ("swgcbk", "swgcb")})
# Scales, progress bars, draw widgets and tables are made in a dialog of their
# own; the routines of widget values act on such a widget, ID 2 of theirs.
VALUE_WIDGET_CREATORS = ("wgscl", "wgpbar", "wgdraw", "wgtbl")
BASES.update({name: {"parent": 1} for name in VALUE_WIDGET_CREATORS})
BASES["wgscl"].update({"xmin": 0.0, "xmax": 10.0, "v0": 5.0, "digits": 1})
BASES["wgpbar"].update({"xmin": 0.0, "xmax": 10.0, "xstep": 1.0})
BASES["wgtbl"].update({"nrows": 3, "ncols": 2})
DIALOG_AROUND.update({name: '::wgini("VERT");' for name in VALUE_WIDGET_CREATORS + ("swgray",)})
VALUE_WIDGETS = {
    ("gwgatt", "gwgbut", "gwgsiz", "swgbut", "swgfoc"): '::wgpbut(::wgini("VERT"), "Push");',
    ("gwgscl", "swgscl"): '::wgscl(::wgini("VERT"), "Scale", 0.0, 10.0, 5.0, 1);',
    ("swgval",): '::wgpbar(::wgini("VERT"), 0.0, 10.0, 1.0);',
    ("gwgtbi", "gwgtbf", "gwgtbs", "gwgtbl", "swgtbs", "swgtbf", "swgtbi", "swgtbl"):
        '::wgtbl(::wgini("VERT"), 3, 2);',
}
for names, made in VALUE_WIDGETS.items():
    DIALOG_AROUND.update({name: made for name in names})
    BASES.update({name: {"id": 2, "row": 1, "col": 1, "idx": 1, "n": 2} for name in names})
# Routines that only work on a raster picture: their plots go to a small PNG
# page instead of the vector devices in turn.
RASTER = {"expimg", "imgfmt", "bmpmod", "tifmod", "pngmod", "gifmod", "rpng", "rbmp", "rtiff",
          "rgif", "rppm", "rbfpng", "nxpixl", "nypixl", "tiforg", "tifwin"}

# Routines that say where or how large screen plot windows and main widgets
# open. Their plots go to a screen window (headless under the tests), or a
# dialog follows each call, and every argument list is tried at every level,
# also in a sampled run: the largest and smallest ints as window coordinates
# are what they must stand.
PLOT_WINDOW_SHAPERS = {"window", "winsiz", "pagwin"}
WIDGET_SHAPERS = {"swgpos", "swgsiz", "swgwin", "swgoff", "swgmrg", "swgwth", "swgspc", "swgdrw"}
BASES.update({name: {"width": 300, "height": 300} for name in ("swgsiz", "swgwin")})

AXIS_STRINGS = {"axes", "axis", "cax"}
FILE_STRINGS = {"file", "file_name", "path"}

TYPE_WORDS = {"int", "short", "long", "double", "float", "char", "unsigned", "signed", "void",
              "FILE", "size_t", "const"}


class Declaration:
    """One KAVRIX_API routine as the header writes it."""

    def __init__(self, gen, name, params, comment):
        self.name = name
        self.comment = comment
        self.params = []  # (normalised type, name, const pointer)
        for i, p in enumerate(params):
            ctype = gen.normalise_type(p)
            words = re.findall(r"\w+", p.split("(")[0])
            pname = words[-1] if words and words[-1] not in TYPE_WORDS else f"p{i + 1}"
            if "(*" in p:
                m = re.search(r"\(\s*\*\s*(\w+)\s*\)", p)
                pname = m.group(1) if m else "routine"
            self.params.append((ctype, pname, p.strip().startswith("const")))

    def keyword(self):
        """The first keyword (2 to 4 capitals or digits) that the comment names."""
        m = re.search(r"\b([A-Z][A-Z0-9]{1,3})\b", self.comment)
        return m.group(1) if m else "A"


def read_declarations(gen, path):
    """Each declaration with the comment after it, or on the line before it."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    declarations = {}
    for n, line in enumerate(lines):
        m = re.match(r"KAVRIX_API\s+([^;{]*?)\b(\w+)\s*\(((?:[^()]|\([^()]*\))*)\)\s*;(.*)", line)
        if not m:
            continue
        comment = m.group(4)
        if "/*" not in comment and n > 0 and lines[n - 1].lstrip().startswith("/*"):
            comment = lines[n - 1]
        params = gen.split_params(m.group(3))
        if params == ["void"]:
            params = []
        declarations[m.group(2)] = Declaration(gen, m.group(2), params, comment)
    return declarations


def waiting_routines(path):
    waiting = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("waiting:"):
                waiting.update(line.split(":", 1)[1].split())
    return waiting


class Emitter:
    """The parameter list and the call function of one routine."""

    def __init__(self, gen, decl, row):
        self.gen = gen
        self.decl = decl
        self.row = row
        self.params = []  # C++ initialisers of sweep::Param
        self.args = []  # C++ argument expressions
        self.cpos = {}  # "$k" / "@k" -> C parameter index
        self.counts = set()  # C parameter indices that count elements
        if row:
            for i, tok in enumerate(row.ctokens):
                m = re.fullmatch(r"(\$\d+|@\d+)(<\$(\d+))?", tok)
                if m:
                    self.cpos[m.group(1)] = i
            for a in row.args:
                for e in [a.size] + ([a.back] if isinstance(a.back, gen.Expr) else []):
                    for k in (e.args() if e else []):
                        self.counts.add(self.cpos[f"${k}"])
            for tok in row.ctokens:
                if tok.startswith("work:") or tok.startswith("="):
                    for k in gen.Expr(re.sub(r"^work:[IF]\[|\]$|^=", "", tok)).args():
                        self.counts.add(self.cpos[f"${k}"])
            for i, tok in enumerate(row.ctokens):
                if tok == "count":
                    self.counts.add(i)
            outputs = row.returns.outputs()
            sizes = [row.returns.size] if row.returns.size else []
            sizes += [e[1] for e in outputs if isinstance(e, tuple)]
            for e in sizes:
                for k in e.args():
                    self.counts.add(self.cpos[f"${k}"])

    def size(self, expr):
        """An element count as C++: each #k is the count given, or the base count when
        the count given is not positive, so that the arrays stay honest; bytes per
        pixel count 3, the most a pixel takes."""

        def factor(kind, v):
            if kind == "num":
                return f"{v}LL"
            if kind == "arg":
                return f"c.counted({self.cpos['$' + str(v)]})"
            return "kSplinePoints" if kind == "nspline" else "3LL"

        return expr.product_sum(factor)

    def element(self, i):
        return self.decl.params[i][0].rstrip("*")

    def add(self, kind, base="0", text="nullptr"):
        pname = self.decl.params[len(self.params)][1]
        self.params.append(f'{{"{pname}", Kind::{kind}, {base}, {text}}}')

    def scalar(self, i):
        ctype, pname, _ = self.decl.params[i]
        given = BASES.get(self.decl.name, {}).get(pname)
        if ctype in ("int", "long"):
            if i in self.counts:
                self.add("count", str(given if given is not None else "kBaseCount"))
                return f"c.count({i})"
            self.add("integer", str(given if given is not None else INT_BASES.get(pname, 2)))
            return f"c.integer({i})"
        if ctype == "short":
            self.add("short_integer", "2")
            return f"c.short_integer({i})"
        if ctype in ("double", "float"):
            self.add("real", repr(given if given is not None else REAL_BASES.get(pname, 1.0)))
            return f"c.real({i})"
        if ctype == "char*":
            if given is not None:
                base = given
            elif pname in AXIS_STRINGS:
                base = "XYZ"
            elif pname in FILE_STRINGS:
                base = "sweep.out"
            elif pname in ("text", "text1", "text2", "title", "s", "str"):
                base = "Text"
            else:
                base = self.decl.keyword()
            writable = not self.decl.params[i][2]
            self.add("writable_text" if writable else "text", "0", f'"{base}"')
            return f"c.writable_text({i})" if writable else f"c.text({i})"
        if ctype == "FILE*":
            self.add("file")
            return f"c.file({i})"
        if ctype == "void*":
            # User data a routine keeps and hands back, never reads.
            self.add("output")
            return f"c.output<char>({i}, 16)"
        if "(*)" in ctype:
            self.add("callback")
            return f"c.callback<{callback_type(ctype)}>({i})"
        return None

    def build(self):
        params = self.decl.params
        if self.row is None:
            for i in range(len(params)):
                arg = self.scalar(i)
                if arg is None:
                    raise ValueError(f"{self.decl.name}: parameter {i + 1} is a pointer, and the "
                                     "routine has no row in the module function table")
                self.args.append(arg)
            return
        outputs = self.row.returns.outputs()
        for i, tok in enumerate(self.row.ctokens):
            if m := re.fullmatch(r"\$(\d+)", tok):
                a = self.row.arg(int(m.group(1)))
                if a.kind in ("I", "I16", "F", "S"):
                    self.args.append(self.scalar(i))
                elif a.kind == "B" or a.is_array():
                    self.add("array")
                    held = a.room or a.size  # the room the routine may use
                    self.args.append(f"c.array<{self.element(i)}>({i}, {self.size(held)})")
                else:
                    raise ValueError(f"{self.decl.name}: argument kind {a.kind}")
            elif m := re.fullmatch(r"@(\d+)(<\$(\d+))?", tok):
                out = outputs[int(m.group(1)) - 1]
                self.add("output")
                if out in ("I", "F"):
                    # An output that starts as an argument (@k<$j) starts at a base value.
                    initial = (", 2" if out == "I" else ", 1.0") if m.group(3) else ""
                    self.args.append(f"c.output<{self.element(i)}>({i}, 1{initial})")
                    continue
                if self.sized_by_next(i):
                    self.args.append(f"c.output<{self.element(i)}>({i}, c.counted({i + 1}))")
                    continue
                size = out[1] if isinstance(out, tuple) else self.row.returns.size
                self.args.append(f"c.output<{self.element(i)}>({i}, {self.size(size)})")
            elif tok in ("&out", "&tmp"):
                self.add("output")
                self.args.append(f"c.output<int>({i}, 1)")
            elif re.fullmatch(r"\d+", tok):
                self.add("derived_count")
                self.args.append(f"c.derived_count({i}, {tok}LL)")
            elif tok.startswith("="):
                self.add("derived_count")
                self.args.append(f"c.derived_count({i}, {self.size(self.gen.Expr(tok[1:]))})")
            elif tok == "legbuf":
                self.add("legend")
                self.args.append(f"c.legend({i})")
            elif tok.startswith("work:"):
                wm = re.fullmatch(r"work:[IF]\[([^\]]+)\]", tok)
                self.add("output")
                self.args.append(
                    f"c.output<{self.element(i)}>({i}, {self.size(self.gen.Expr(wm.group(1)))})")
            elif tok in ("bytes", "shorts"):
                # A buffer with its size in the next parameter (pdfbuf, rbfpng, ldimg).
                self.add("output")
                self.args.append(f"c.output<{self.element(i)}>({i}, c.counted({i + 1}))")
            elif tok == "count":
                self.add("count", "kBaseCount")
                self.args.append(f"c.count({i})")
            elif tok == "text":
                self.add("output")
                self.args.append(f"c.output<char>({i}, kTextBuffer)")
            elif tok in ("file",) or tok.startswith("cb:"):
                self.args.append(self.scalar(i))
            else:
                raise ValueError(f"{self.decl.name}: unknown C parameter '{tok}'")

    def sized_by_next(self, i):
        """A hand-written rule gives an output's size in the parameter after it."""
        tokens = self.row.ctokens
        return i + 1 < len(tokens) and tokens[i + 1] == "count"


def callback_type(ctype):
    m = re.fullmatch(r"(.*?)\(\*\)\((.*)\)", ctype)
    return f"{m.group(1)} (*)({m.group(2)})"


PRELUDE = """// Generated by tests/api/gen_hostile_sweep.py from include/kavrix.h and the Ruby
// module function table. Do not edit.

#include "hostile_sweep.h"

#include <cstdlib>

#include "kavrix.h"

namespace kavrix::sweep {

namespace {
"""


def main():
    generator, table, header, out = sys.argv[1:]
    # The binding's generator is read from the source tree, which stays clean.
    sys.dont_write_bytecode = True
    sys.path.insert(0, os.path.dirname(os.path.abspath(generator)))
    gen = importlib.import_module(os.path.splitext(os.path.basename(generator))[0])
    rows, _ = gen.read_table(table)
    waiting = waiting_routines(table)
    by_routine = {}
    for row in rows:
        by_routine.setdefault(row.routine, row)
    for name, text in HINTS.items():
        by_routine.setdefault(name, gen.Row(0, text))
    declarations = read_declarations(gen, header)
    routines = gen.read_header(header)

    code = [PRELUDE]
    entries = []
    for name in sorted(declarations):
        decl = declarations[name]
        row = by_routine.get(name)
        if row is not None and row.name not in HINTS and gen.match(row, routines) is not None:
            sys.exit(f"{header}: {name} does not match its row of the module function table")
        emitter = Emitter(gen, decl, row)
        try:
            emitter.build()
        except ValueError as e:
            sys.exit(f"gen_hostile_sweep.py: {e}")
        code.append(f"void call_{name}(Call &c)")
        code.append("{")
        if not emitter.args:
            code.append("    (void)c;")
        if name in DIALOG_AROUND:
            code.append(f"    {DIALOG_AROUND[name]}")
        call = f"::{name}({', '.join(emitter.args)})"
        # Texts the routine makes for its caller are released as a caller would.
        if row is not None and row.returns.kind == "S!":
            call = f"std::free({call})"
        code.append(f"    {call};")
        if name in DIALOG_AROUND:
            code.append("    ::wgfin();")
        code.append("}")
        code.append("")
        params = ", ".join(emitter.params)
        wait = "true" if name in waiting else "false"
        raster = "true" if name in RASTER else "false"
        shapes = ("Shapes::plot_windows" if name in PLOT_WINDOW_SHAPERS else
                  "Shapes::main_widgets" if name in WIDGET_SHAPERS else "Shapes::nothing")
        entries.append(
            f'    {{"{name}", {{{params}}}, call_{name}, {wait}, {raster}, {shapes}}},')
    code.append("} // namespace")
    code.append("")
    code.append("const std::vector<Routine> &swept_routines()")
    code.append("{")
    code.append("    static const std::vector<Routine> routines = {")
    code.extend(entries)
    code.append("    };")
    code.append("    return routines;")
    code.append("}")
    code.append("")
    code.append("} // namespace kavrix::sweep")
    text = "\n".join(code) + "\n"
    old = None
    if os.path.exists(out):
        with open(out, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
        with open(out, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
