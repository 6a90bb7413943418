#!/usr/bin/env python3
"""Generates the wrappers of the Ruby module functions from src/ruby/module_functions.tbl.

    gen_ruby_module_functions.py TABLE HEADER OUTDIR PARTS
    gen_ruby_module_functions.py --mock-header TABLE OUT


A row becomes a module function when HEADER (include/kavrix.h) declares its routine
with the C parameter types that the row implies; other rows are left out and listed,
with the reason, in OUTDIR/module_functions.report. Writes:

    module_functions_<i>.cpp   (i = 0 .. PARTS-1) the generated wrappers
    module_function_list.h     availability macros of the hand-written rules and the
                               registration functions of the parts
    module_functions.report    what was registered, left out, or has no row

Only the files whose contents change are rewritten, so a header edit that does not
change the binding recompiles nothing.

With --mock-header it writes a header that declares every routine of the table as its
row needs it, so that the wrappers of all rows can be compiled before the routines
exist (the stand-in library of tests/ruby).
"""

import os
import re
import sys

# ---------------------------------------------------------------------------------------
# Table

TYPE_WORDS = {"int", "short", "long", "double", "float", "char", "unsigned", "signed",
              "void", "FILE", "size_t"}

# C types of the callbacks that the hand-written registering functions hand over.
CALLBACK_TYPES = {
    "pie": "void(*)(int,double,double,int*,int*,double*,int*,int*,int*,int*)",
    "prj": "void(*)(double*,double*)",
    "surfcp": "double(*)(double,double,int)",
    "surfun": "double(*)(double,double)",
    "win": "void(*)(int,int,int,int,int)",
    "widget1": "void(*)(int)",
    "widget2": "void(*)(int,int)",
    "widget3": "void(*)(int,int,int)",
}

BYTE_POINTERS = {"char*", "unsigned char*", "signed char*", "void*"}

# The codings a row's text results may name (text=...) besides a String argument's
# ($k) and the coding of the widget whose ID is argument k (widget$k); without one
# they are in the code set of chacod.
TEXT_CODINGS = {"widget": "TextCoding::widget", "utf8": "TextCoding::utf8",
                "file": "TextCoding::file"}


class TableError(Exception):
    pass


class Expr:
    """A count: a sum of products of numbers, #k, nspline and px."""

    def __init__(self, text):
        self.text = text
        self.terms = []
        for term in text.split("+"):
            factors = []
            for f in term.split("*"):
                if re.fullmatch(r"\d+", f):
                    factors.append(("num", int(f)))
                elif re.fullmatch(r"#\d+", f):
                    factors.append(("arg", int(f[1:])))
                elif f in ("nspline", "px"):
                    factors.append((f, None))
                else:
                    raise TableError(f"bad count '{text}'")
            self.terms.append(factors)

    def args(self):
        return [v for term in self.terms for k, v in term if k == "arg"]

    def uses_pixel_bytes(self):
        return any(k == "px" for term in self.terms for k, _ in term)

    def cpp(self, widest_pixels=False):
        """The count in C++; with widest_pixels, px counts as 3 bytes, the most a
        pixel takes, whatever image mode the binding last saw."""

        def factor(f):
            kind, v = f
            if kind == "num":
                return f"Count{{{v}}}"
            if kind == "arg":
                return f"count_of(a{v})"
            if kind == "nspline":
                return "spline_points()"
            return "Count{3}" if widest_pixels else "binding_state().pixel_bytes()"

        def product(term):
            code = factor(term[0])
            for f in term[1:]:
                code = f"count_mul({code}, {factor(f)})"
            return code

        code = product(self.terms[0])
        for term in self.terms[1:]:
            code = f"count_add({code}, {product(term)})"
        return code

    def is_spline_count(self):
        return self.terms == [[("nspline", None)]]

    def product_sum(self, factor):
        """The count as C++ calls product({...}) and sum({...}) of the factors, each
        (kind, value) written by factor: for generated code that has those helpers."""
        terms = ["product({" + ", ".join(factor(k, v) for k, v in term) + "})"
                 for term in self.terms]
        return terms[0] if len(terms) == 1 else "sum({" + ", ".join(terms) + "})"


class Arg:
    def __init__(self, index, text):
        self.index = index
        self.text = text
        self.size = None
        self.back = None  # Expr, "out" or "result"
        self.room = None  # Expr: elements the routine may use beyond size
        self.start = False
        m = re.fullmatch(r"([IF])\[([^\]]+)\](room:(\S+?))?(back:(\S+?))?(start)?", text)
        if text in ("I", "I16", "F", "S", "-"):
            self.kind = text
        elif text.startswith("B["):
            m = re.fullmatch(r"B\[([^\]]+)\]", text)
            if not m:
                raise TableError(f"bad argument '{text}'")
            self.kind = "B"
            self.size = Expr(m.group(1))
        elif m:
            self.kind = m.group(1) + "A"
            self.size = Expr(m.group(2))
            if m.group(4):
                self.room = Expr(m.group(4))
            if m.group(6):
                b = m.group(6)
                self.back = b if b in ("out", "result") else Expr(b)
            self.start = bool(m.group(7))
        else:
            raise TableError(f"bad argument '{text}'")

    def is_array(self):
        return self.kind in ("IA", "FA")


class Returns:
    def __init__(self, text):
        self.text = text
        self.elements = []  # for lists: "I", "F" or ("S", Expr)
        self.plus_result = False
        self.size = None
        self.source = None
        if text in ("nil", "I", "I16", "F", "S", "S!", "out", "@I", "B", "[I*result]"):
            self.kind = text
            self.element = "I"
            return
        m = re.fullmatch(r"\[([IF])\*([^\]]+)\](=\$(\d+))?", text)
        if m:
            self.kind = "array_of_arg" if m.group(3) else "array"
            self.element = m.group(1)
            self.size = Expr(m.group(2))
            self.source = int(m.group(4)) if m.group(4) else None
            return
        m = re.fullmatch(r"\[(.*)\](\+I)?", text)
        if m:
            self.kind = "list"
            self.plus_result = bool(m.group(2))
            for e in m.group(1).split(","):
                if e in ("I", "F"):
                    self.elements.append(e)
                else:
                    sm = re.fullmatch(r"S\(([^)]+)\)", e)
                    if not sm:
                        raise TableError(f"bad result '{text}'")
                    self.elements.append(("S", Expr(sm.group(1))))
            return
        m = re.fullmatch(r"S\(([^)]+)\)", text)
        if m:
            self.kind = "text_buffer"
            self.size = Expr(m.group(1))
            return
        m = re.fullmatch(r"S=\$(\d+)", text)
        if m:
            self.kind = "text_of_arg"
            self.source = int(m.group(1))
            return
        m = re.fullmatch(r"B\[([^\]]+)\](\(result\))?", text)
        if m:
            self.kind = "bytes_result" if m.group(2) else "bytes"
            self.size = Expr(m.group(1))
            return
        raise TableError(f"bad result '{text}'")

    def outputs(self):
        """The output parameters (@1, @2, ...) the result is made of."""
        if self.kind == "list":
            return self.elements
        if self.kind in ("array", "text_buffer", "bytes", "bytes_result"):
            return [self.kind]
        if self.kind == "[I*result]":
            return ["array"]
        if self.kind == "@I":
            return ["I"]
        return []

    def result_type(self):
        """Accepted normalised C result types, None for any."""
        if self.kind == "I" or self.plus_result:
            return {"int"}
        if self.kind == "I16":
            return {"short"}
        if self.kind == "F":
            return {"double"}
        if self.kind in ("S", "S!"):
            return {"char*"}
        if self.kind in ("bytes_result", "B", "[I*result]"):
            return {"int"}
        return None


class Row:
    def __init__(self, line_no, line):
        self.line_no = line_no
        parts = [p.strip() for p in line.split("|")]
        while len(parts) < 3:
            parts.append("")
        head, ctext, ruletext = parts[0], parts[1], parts[2]
        m = re.fullmatch(r"([a-z0-9]+)/(\d+)\s+(.*?)\s*->\s*(\S+)", head)
        if not m:
            raise TableError("expected 'name/arity arguments -> returns'")
        self.name = m.group(1)
        self.arity = int(m.group(2))
        argtexts = m.group(3).split()
        self.args = [Arg(i + 1, t) for i, t in enumerate(argtexts)]
        if len(self.args) != self.arity:
            raise TableError(f"{self.name}: {len(self.args)} arguments for arity {self.arity}")
        self.returns = Returns(m.group(4))
        self.result_override = None
        if "=>" in ctext:
            ctext, rtype = ctext.split("=>")
            self.result_override = normalise_type(rtype.strip())
        self.ctokens = ctext.split() if ctext.strip() else self.default_ctokens()
        self.hand = False
        self.count = False
        self.routine = self.name
        self.text = None
        for word in ruletext.split():
            if word == "hand":
                self.hand = True
            elif word == "count":
                self.count = True
            elif word.startswith("routine="):
                self.routine = word[len("routine="):]
            elif word.startswith("text="):
                self.text = word[len("text="):]
            else:
                raise TableError(f"unknown rule '{word}'")
        self.check()

    def default_ctokens(self):
        tokens = [f"${a.index}" for a in self.args if a.kind != "-"]
        tokens += [f"@{i + 1}" for i in range(len(self.returns.outputs()))]
        if self.returns.kind == "out":
            tokens.append("&out")
        return tokens

    def arg(self, k):
        if not 1 <= k <= self.arity:
            raise TableError(f"{self.name}: no argument {k}")
        return self.args[k - 1]

    def check(self):
        for a in self.args:
            exprs = [a.size] if a.size else []
            if a.room is not None:
                exprs.append(a.room)
            if isinstance(a.back, Expr):
                exprs.append(a.back)
            for e in exprs:
                for k in e.args():
                    if self.arg(k).kind != "I":
                        raise TableError(f"{self.name}: count #{k} is not an Integer argument")
            if a.start and (len(a.size.terms) != 1 or len(a.size.args()) != 1):
                raise TableError(f"{self.name}: start points need one count #k")
        if self.returns.source and self.arg(self.returns.source).kind not in ("IA", "S"):
            raise TableError(f"{self.name}: result source is not an array or text")
        if self.returns.kind == "text_of_arg" and self.text is None:
            self.text = f"${self.returns.source}"
        if self.text is not None:
            m = re.fullmatch(r"\$(\d+)", self.text)
            if m and self.arg(int(m.group(1))).kind != "S":
                raise TableError(f"{self.name}: text={self.text} is not a String argument")
            w = re.fullmatch(r"widget\$(\d+)", self.text)
            if w and self.arg(int(w.group(1))).kind != "I":
                raise TableError(f"{self.name}: text={self.text} is not a widget ID argument")
            if not m and not w and self.text not in TEXT_CODINGS:
                raise TableError(f"{self.name}: unknown text coding '{self.text}'")
        if not self.hand:
            used = [int(m.group(1)) for t in self.ctokens
                    if (m := re.fullmatch(r"(?:@\d+<)?\$(\d+)", t))]
            wanted = [a.index for a in self.args if a.kind != "-"]
            if sorted(used) != wanted:
                raise TableError(f"{self.name}: C parameters do not use each argument once")


def read_table(path):
    rows = []
    unbound = set()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("unbound:"):
                unbound.update(line.split(":", 1)[1].split())
                continue
            if line.startswith("waiting:"):
                continue
            try:
                rows.append(Row(number, line))
            except TableError as e:
                sys.exit(f"{path}:{number}: {e}")
    names = [r.name for r in rows]
    if len(names) != len(set(names)):
        sys.exit(f"{path}: a module function is listed twice")
    both = sorted(unbound.intersection(names))
    if both:
        sys.exit(f"{path}: unbound routines with a module function: {' '.join(both)}")
    return rows, unbound


# ---------------------------------------------------------------------------------------
# Header


def split_params(text):
    params, depth, current = [], 0, ""
    for ch in text:
        if ch == "(":
            depth += 1
        elif ch == ")":
            depth -= 1
        if ch == "," and depth == 0:
            params.append(current)
            current = ""
        else:
            current += ch
    if current.strip():
        params.append(current)
    return [p.strip() for p in params]


def normalise_type(decl, typedefs=None):
    """A parameter or result type without const, names and spaces: 'const double *x' -> 'double*'."""
    typedefs = typedefs or {}
    decl = re.sub(r"\b(const|volatile|struct|restrict)\b", " ", decl).strip()
    m = re.fullmatch(r"(.*?)\(\s*\*\s*\w*\s*\)\s*\((.*)\)", decl)
    if m:
        params = [normalise_type(p, typedefs) for p in split_params(m.group(2))]
        if params == ["void"]:
            params = []
        return normalise_type(m.group(1), typedefs) + "(*)(" + ",".join(params) + ")"
    tokens = re.findall(r"\w+|\*|\[\]", decl)
    if len(tokens) >= 2 and tokens[-1] not in TYPE_WORDS and tokens[-1] not in typedefs \
            and re.fullmatch(r"\w+", tokens[-1]):
        tokens = tokens[:-1]
    elif len(tokens) >= 3 and tokens[-1] == "[]" and tokens[-2] not in TYPE_WORDS:
        tokens = tokens[:-2] + ["*"]
    tokens = ["*" if t == "[]" else t for t in tokens]
    words = [t for t in tokens if t != "*"]
    stars = "*" * tokens.count("*")
    base = " ".join(words)
    base = {"short int": "short", "long int": "long", "signed char": "signed char"}.get(base, base)
    return typedefs.get(base, base) + stars


def read_header(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"//[^\n]*", " ", text)
    text = re.sub(r"^\s*#.*$", " ", text, flags=re.M)
    typedefs = {}
    for m in re.finditer(r"typedef\s+([^;]*?)\(\s*\*\s*(\w+)\s*\)\s*\(([^;]*)\)\s*;", text):
        typedefs[m.group(2)] = normalise_type(f"{m.group(1)} (*)({m.group(3)})")
    routines = {}
    for m in re.finditer(r"KAVRIX_API\s+([^;{]*?)\b(\w+)\s*\(((?:[^()]|\([^()]*\))*)\)\s*;", text):
        result = normalise_type(m.group(1), typedefs)
        params = [normalise_type(p, typedefs) for p in split_params(m.group(3))]
        if params == ["void"]:
            params = []
        routines[m.group(2)] = (result, params)
    return routines


# ---------------------------------------------------------------------------------------
# Matching a row to its declaration


def expected_params(row):
    """Accepted normalised C types, one set per C parameter of the row."""
    outputs = row.returns.outputs()
    wanted = []
    for tok in row.ctokens:
        if m := re.fullmatch(r"\$(\d+)", tok):
            a = row.arg(int(m.group(1)))
            # An int argument also reaches a routine that takes a long (window ids).
            wanted.append({"I": {"int", "long"}, "I16": {"short"}, "F": {"double"}, "S": {"char*"},
                           "B": BYTE_POINTERS, "FA": {"double*"},
                           "IA": {"int*"} if row.hand else {"int*", "long*"}}[a.kind])
        elif m := re.fullmatch(r"@(\d+)(<\$\d+)?", tok):
            k = int(m.group(1))
            if not 1 <= k <= len(outputs):
                raise TableError(f"{row.name}: no output {k}")
            out = outputs[k - 1]
            if out == "array":
                wanted.append({"int*"} if row.returns.element == "I" else {"double*"})
            elif out in ("bytes", "bytes_result"):
                wanted.append(BYTE_POINTERS)
            elif out == "text_buffer" or isinstance(out, tuple):
                wanted.append({"char*"})
            else:
                wanted.append({"int*"} if out == "I" else {"double*"})
        elif tok in ("&out", "&tmp"):
            wanted.append({"int*"})
        elif re.fullmatch(r"\d+", tok) or tok.startswith("=") or tok == "count":
            wanted.append({"int"})
        elif tok in ("legbuf", "text"):
            wanted.append({"char*"})
        elif tok.startswith("work:"):
            wanted.append({"int*"} if tok.startswith("work:I") else {"double*"})
        elif tok == "bytes":
            wanted.append(BYTE_POINTERS)
        elif tok == "shorts":
            wanted.append({"short*"})
        elif tok == "file":
            wanted.append({"FILE*"})
        elif tok.startswith("cb:"):
            wanted.append({CALLBACK_TYPES[tok[3:]]})
        else:
            raise TableError(f"{row.name}: unknown C parameter '{tok}'")
    return wanted


def match(row, routines):
    """None when the routine is declared as the row needs it, else the reason."""
    if row.routine not in routines:
        return "routine not declared"
    result, params = routines[row.routine]
    wanted = expected_params(row)
    if len(params) != len(wanted):
        return f"declared with {len(params)} parameters, the table gives {len(wanted)}"
    for i, (have, want) in enumerate(zip(params, wanted), 1):
        if have not in want:
            return f"parameter {i} is '{have}', the table needs {' or '.join(sorted(want))}"
    want_result = {row.result_override} if row.result_override else row.returns.result_type()
    if row.result_override == "any":
        want_result = None
    if row.count:
        want_result = {"int"}
    if want_result and result not in want_result:
        return f"result is '{result}', the table needs {' or '.join(sorted(want_result))}"
    return None


# ---------------------------------------------------------------------------------------
# Code


def element_type(row, param_index, routines):
    return routines[row.routine][1][param_index].rstrip("*")


def emit_body(row, routines):
    """The C++ body of one generated module function."""
    lines = []
    add = lines.append
    params = routines[row.routine][1]
    cpos = {}  # "$k" / "@k" -> C parameter index
    for i, tok in enumerate(row.ctokens):
        cpos[tok.split("<")[0]] = i

    if row.text in TEXT_CODINGS:
        add(f"    c.set_text_coding({TEXT_CODINGS[row.text]});")
    elif row.text is not None and row.text.startswith("widget$"):
        add(f"    c.set_text_coding(TextCoding::widget, {row.text[len('widget$'):]});")
    elif row.text is not None:
        add(f"    c.set_text_coding(TextCoding::argument, {row.text[1:]});")

    # Scalars and Strings first, then arrays and byte Strings, all in argument order.
    for a in row.args:
        k = a.index
        if a.kind == "I":
            add(f"    const int a{k} = c.int_arg({k});")
        elif a.kind == "I16":
            add(f"    const short a{k} = c.short_arg({k});")
        elif a.kind == "F":
            add(f"    const double a{k} = c.double_arg({k});")
        elif a.kind == "S":
            add(f"    char *const a{k} = c.string_arg({k});")
    starts = sorted({a.size.args()[0] for a in row.args if a.start})
    for a in row.args:
        k = a.index
        if a.kind == "B":
            capacity = f", {a.size.cpp(True)}" if a.size.uses_pixel_bytes() else ""
            add(f"    unsigned char *const a{k} = c.bytes_arg({k}, {a.size.cpp()}{capacity});")
        elif a.is_array():
            etype = element_type(row, cpos[f"${k}"], routines)
            capacity = ", spline_buffer_points()" if a.size.is_spline_count() else ""
            if a.room is not None:
                capacity = f", {a.room.cpp()}"
            conv = f"c.array_arg<{etype}>({k}, {a.size.cpp()}{capacity})"
            if a.start:
                conv = f"a{a.size.args()[0]} > 0 ? {conv} : nullptr"
            add(f"    {etype} *const a{k} = {conv};")

    outputs = row.returns.outputs()
    for i, out in enumerate(outputs, 1):
        init = next((t.split("<")[1] for t in row.ctokens if t.startswith(f"@{i}<")), None)
        if out in ("I", "F"):
            ctype = "int" if out == "I" else "double"
            start = f"a{init[1:]}" if init else ("0" if out == "I" else "0.0")
            add(f"    {ctype} o{i} = {start};")
        elif isinstance(out, tuple) or out == "text_buffer":
            size = out[1] if isinstance(out, tuple) else row.returns.size
            add(f"    char *const o{i} = c.text_buffer({size.cpp()});")
        elif out == "array":
            etype = "int" if row.returns.element == "I" else "double"
            add(f"    {etype} *const o{i} = c.zeroed<{etype}>({row.returns.size.cpp()});")
        else:
            add(f"    unsigned char *const o{i} = "
                f"c.zeroed<unsigned char>({row.returns.size.cpp(True)});")
    works = []
    for tok in row.ctokens:
        if tok.startswith("work:"):
            m = re.fullmatch(r"work:([IF])\[([^\]]+)\]", tok)
            etype = "int" if m.group(1) == "I" else "double"
            works.append(tok)
            add(f"    {etype} *const w{len(works)} = c.zeroed<{etype}>({Expr(m.group(2)).cpp()});")
    counts = []
    for tok in row.ctokens:
        if tok.startswith("="):
            counts.append(tok)
            add(f"    const int n{len(counts)} = c.int_count({Expr(tok[1:]).cpp()});")
    if "&out" in row.ctokens:
        add("    int out = 0;")
    if "&tmp" in row.ctokens:
        add("    int tmp = 0;")

    # What a call that never reaches the routine returns.
    rk = row.returns.kind
    if rk == "out" or row.count:
        failure = "INT2FIX(0)"
    elif rk == "list" and not any(isinstance(e, tuple) for e in row.returns.elements):
        failure = None  # the outputs with their initial zeros
    elif rk == "array":
        failure = f"o1 != nullptr ? c.array_value(o1, {row.returns.size.cpp()}) : Qnil"
    else:
        failure = "Qnil"
    skip = " || ".join(["c.failed()"] + [f"a{k} < 0" for k in starts])
    needs_result = rk in ("I", "I16", "F", "S", "S!", "bytes_result") or row.returns.plus_result \
        or any(a.back == "result" for a in row.args)
    if failure is not None:
        add(f"    if ({skip}) return {failure};")
    else:
        # The outputs go back with their initial zeros when the routine is not called.
        if needs_result:
            add("    int r = 0;")
        add(f"    const bool called = !({skip});")

    args = []
    for i, tok in enumerate(row.ctokens):
        ptype = params[i]
        if m := re.fullmatch(r"\$(\d+)", tok):
            a = row.arg(int(m.group(1)))
            expr = f"a{a.index}"
            if a.kind == "B":
                expr = f"reinterpret_cast<{ptype}>(a{a.index})"
        elif m := re.fullmatch(r"@(\d+)(<\$\d+)?", tok):
            k = int(m.group(1))
            out = outputs[k - 1]
            if out in ("I", "F"):
                expr = f"&o{k}"
            elif out in ("bytes", "bytes_result"):
                expr = f"reinterpret_cast<{ptype}>(o{k})"
            else:
                expr = f"o{k}"
        elif tok in ("&out", "&tmp"):
            expr = tok
        elif re.fullmatch(r"\d+", tok):
            expr = tok
        elif tok.startswith("="):
            expr = f"n{counts.index(tok) + 1}"
        elif tok == "legbuf":
            expr = "binding_state().legend_buffer()"
        elif tok.startswith("work:"):
            expr = f"w{works.index(tok) + 1}"
        else:
            raise TableError(f"{row.name}: '{tok}' needs a hand-written rule")
        args.append(expr)
    call = f"::{row.routine}({', '.join(args)})"
    indent = "    "
    if failure is None:
        add("    if (called) {")
        indent = "        "
    if needs_result and failure is None:
        add(f"{indent}r = {call};")
    elif needs_result:
        add(f"{indent}const auto r = {call};")
    else:
        add(f"{indent}{call};")
    add(f"{indent}c.routine_returned();")
    for a in row.args:
        if a.back is None:
            continue
        etype = element_type(row, cpos[f"${a.index}"], routines)
        held = a.room or a.size
        capacity = "spline_buffer_points()" if a.size.is_spline_count() else held.cpp()
        count = {"out": "Count{out}", "result": "Count{r}"}.get(a.back) if isinstance(a.back, str) \
            else a.back.cpp()
        add(f"{indent}c.write_back<{etype}>({a.index}, a{a.index}, {count}, {capacity});")
    if failure is None:
        add("    }")

    if rk == "nil":
        result = "Qnil"
    elif rk in ("I", "I16"):
        result = "INT2NUM(r)"
    elif rk == "F":
        result = "rb_float_new(r)"
    elif rk == "S":
        result = "c.text(r)"
    elif rk == "S!":
        result = "c.owned_text(r)"
    elif rk == "out":
        result = "INT2NUM(out)"
    elif rk == "@I":
        result = "INT2NUM(o1)"
    elif rk == "array":
        result = f"c.array_value(o1, {row.returns.size.cpp()})"
    elif rk == "array_of_arg":
        result = f"c.array_value(a{row.returns.source}, {row.returns.size.cpp()})"
    elif rk == "text_buffer":
        result = f"c.buffer_text(o1, {row.returns.size.cpp()})"
    elif rk == "text_of_arg":
        result = f"c.text(a{row.returns.source})"
    elif rk == "bytes":
        result = f"c.bytes_value(o1, {row.returns.size.cpp()}, {row.returns.size.cpp()})"
    elif rk == "bytes_result":
        result = f"c.bytes_value(o1, {row.returns.size.cpp()}, r)"
    elif rk == "list":
        add("    const VALUE list = rb_ary_new();")
        for i, e in enumerate(row.returns.elements, 1):
            if e == "I":
                add(f"    rb_ary_push(list, INT2NUM(o{i}));")
            elif e == "F":
                add(f"    rb_ary_push(list, rb_float_new(o{i}));")
            else:
                add(f"    rb_ary_push(list, c.buffer_text(o{i}, {e[1].cpp()}));")
        if row.returns.plus_result:
            add("    rb_ary_push(list, INT2NUM(r));")
        result = "list"
    else:
        raise TableError(f"{row.name}: result '{row.returns.text}' needs a hand-written rule")
    add(f"    return {result};")
    return lines


def emit(rows, routines, unbound, outdir, parts):
    registered, left_out = [], []
    for row in rows:
        try:
            reason = match(row, routines)
        except TableError as e:
            sys.exit(str(e))
        if reason:
            left_out.append((row, reason))
        else:
            registered.append(row)

    chunks = [[] for _ in range(parts)]
    for i, row in enumerate(registered):
        chunks[i * parts // max(len(registered), 1)].append(row)

    outputs = {}
    for p, chunk in enumerate(chunks):
        code = [
            "// Generated by tools/gen_ruby_module_functions.py from src/ruby/module_functions.tbl.",
            "// Do not edit: change the table or the generator.",
            "",
            '#include "ruby/binding.h"',
            '#include "ruby/module_function_list.h"',
            "",
            '#include "kavrix.h"',
            "",
            "namespace kavrix::ruby {",
            "",
        ]
        for row in chunk:
            if row.hand:
                continue
            code.append(f"// {row.name}/{row.arity}: "
                        f"{' '.join(a.text for a in row.args)} -> {row.returns.text}")
            code.append(f"static VALUE body_{row.name}(Call &c)")
            code.append("{")
            body = emit_body(row, routines)
            if not any(re.search(r"\bc\.", l) for l in body):
                code.append("    (void)c;")
            code.extend(body)
            code.append("}")
            code.append("")
        for row in chunk:
            params = "".join(f", VALUE a{i}" for i in range(1, row.arity + 1))
            argv = ", ".join(f"a{i}" for i in range(1, row.arity + 1))
            code.append(f"static VALUE mf_{row.name}(VALUE{params})")
            code.append("{")
            if row.arity:
                code.append(f"    const VALUE argv[{row.arity}] = {{{argv}}};")
                code.append(f"    return run_module_function(body_{row.name}, argv, {row.arity});")
            else:
                code.append(f"    return run_module_function(body_{row.name}, nullptr, 0);")
            code.append("}")
        code.append("")
        code.append(f"void define_module_functions_{p}(VALUE module)")
        code.append("{")
        if not chunk:
            code.append("    (void)module;")
        for row in chunk:
            code.append(f'    rb_define_module_function(module, "{row.name}", '
                        f"RUBY_METHOD_FUNC(mf_{row.name}), {row.arity});")
        code.append("}")
        code.append("")
        code.append("} // namespace kavrix::ruby")
        outputs[f"module_functions_{p}.cpp"] = "\n".join(code) + "\n"

    header = [
        "// Generated by tools/gen_ruby_module_functions.py: which hand-written module",
        "// functions have their routine, and the registration of the generated parts.",
        "#pragma once",
        "",
        '#include "ruby/binding.h"',
        "",
    ]
    for row in registered:
        if row.hand:
            header.append(f"#define KAVRIX_RUBY_HAVE_{row.name.upper()} 1")
    header += ["", "namespace kavrix::ruby {", ""]
    for row in registered:
        if row.hand:
            header.append(f"VALUE body_{row.name}(Call &c);")
    header.append("")
    for p in range(parts):
        header.append(f"void define_module_functions_{p}(VALUE module);")
    header.append("")
    header.append("inline void define_module_functions(VALUE module)")
    header.append("{")
    for p in range(parts):
        header.append(f"    define_module_functions_{p}(module);")
    header.append("}")
    header += ["", "} // namespace kavrix::ruby"]
    outputs["module_function_list.h"] = "\n".join(header) + "\n"

    bound = {r.routine for r in rows}
    orphans = sorted(n for n in routines if n not in bound and n not in unbound)
    report = [f"registered {len(registered)} of {len(rows)} module functions"]
    for row, reason in left_out:
        if reason != "routine not declared":
            report.append(f"mismatch {row.name}: {reason}")
    for name in orphans:
        report.append(f"no-row {name}: declared in kavrix.h but the table has no module function")
    report.append(f"waiting {len([1 for _, r in left_out if r == 'routine not declared'])} "
                  "module functions whose routine is not declared yet")
    outputs["module_functions.report"] = "\n".join(report) + "\n"

    os.makedirs(outdir, exist_ok=True)
    for name, text in outputs.items():
        path = os.path.join(outdir, name)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old != text:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    for line in report:
        if line.startswith(("mismatch", "no-row")):
            print(f"kavrix ruby binding: {line}", file=sys.stderr)


PREFERRED = ["int", "short", "double", "unsigned char*", "char*", "int*", "double*", "FILE*"]


def mock_header(rows, path):
    """Declarations of every routine as the table needs it."""
    lines = ["/* Every routine of the Ruby module functions table, declared as its row needs it. */",
             "#include <stdio.h>", "#define KAVRIX_API", '#ifdef __cplusplus', 'extern "C" {',
             "#endif"]
    declared = set()
    for row in rows:
        if row.routine in declared:
            continue
        declared.add(row.routine)
        params = []
        for i, accepted in enumerate(expected_params(row), 1):
            ctype = next((p for p in PREFERRED if p in accepted), sorted(accepted)[0])
            params.append(ctype.replace("(*)", f"(*p{i})") if "(*)" in ctype else f"{ctype} p{i}")
        result = row.result_override or ("int" if row.count else None)
        if result == "any":
            result = "void"
        if result is None:
            accepted = row.returns.result_type()
            result = next((p for p in PREFERRED if p in accepted), "void") if accepted else "void"
        lines.append(f"KAVRIX_API {result} {row.routine}({', '.join(params) or 'void'});")
    lines += ["#ifdef __cplusplus", "}", "#endif"]
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--mock-header":
        rows, _ = read_table(sys.argv[2])
        mock_header(rows, sys.argv[3])
        return
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    table, header, outdir, parts = sys.argv[1:]
    rows, unbound = read_table(table)
    routines = read_header(header)
    emit(rows, routines, unbound, outdir, int(parts))


if __name__ == "__main__":
    main()
