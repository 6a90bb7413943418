/* A page of formulas through the C API, drawn into the open plot: scripts,
 * fractions, roots, sums and integrals with limits, brackets that grow with
 * their contents, Greek letters, symbols, accents and function names, in
 * the default font, complx and the filled helve. The demo writes it, and the
 * API tests have ghostscript render it and look for the ink where the
 * layout puts it. */
#ifndef KAVRIX_EXAMPLES_FORMULA_PAGES_H
#define KAVRIX_EXAMPLES_FORMULA_PAGES_H

#include "kavrix.h"

struct formula_line {
    void (*font)(void);
    int height;
    const char *text;
};

/* The first three lines are the small cases whose numbers the tests check:
 * a superscript, a fraction and a root in the default font. */
static const struct formula_line kFormulaLines[] = {
    {kavalf, 60, "$x^2$"},
    {kavalf, 60, "$\\frac{1}{2}$"},
    {kavalf, 60, "$\\sqrt{x}$"},
    {kavalf, 50, "$x^2 + y_i^2 = z_{ij}$ and $\\alpha\\beta\\gamma \\Gamma\\Omega \\leq \\infty$"},
    {complx, 50, "$\\sum_{i=1}^{n} i^2 = \\frac{n(n+1)(2n+1)}{6}$"},
    {complx, 50, "$\\int_0^1 e^{-x^2} dx \\quad \\lim_{x \\to 0} \\frac{\\sin x}{x} = 1$"},
    {complx, 50, "$\\left( \\frac{a+b}{c} \\right)^2 \\big[ x \\big] \\sqrt[3]{a^2+b^2}$"},
    {helve, 50, "$\\overline{AB} \\hat{x} \\vec{v} \\tilde{n} \\pm \\frac{\\pi}{2}$"},
};

enum { kFormulaLineCount = sizeof kFormulaLines / sizeof kFormulaLines[0] };

/* Where line k starts: the upper left corner of its first character cell. */
static void formula_corner(int k, int *x, int *y)
{
    *x = 200 + (k < 3 ? 700 * k : 0);
    *y = k < 3 ? 250 : 250 + 250 * (k - 2);
}

/* Draws the formula lines in formula mode, the filled font filled. */
static void formula_page(void)
{
    int k, x, y;
    texmod("ON");
    shdcha();
    for (k = 0; k < kFormulaLineCount; ++k) {
        kFormulaLines[k].font();
        height(kFormulaLines[k].height);
        formula_corner(k, &x, &y);
        messag(kFormulaLines[k].text, x, y);
    }
    texmod("OFF");
}

#endif
