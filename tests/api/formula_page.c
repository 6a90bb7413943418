/* The demo's formula page (examples/formula_pages.h) for the ink checks.
 * Usage: formula_page DEVICE FILE BOXES. BOXES receives, per formula, its
 * box "x y angle height length above below" (the corner of its first cell,
 * what nlmess measured, and how far the formula may reach above the cell and
 * below the base line), and for the three small cases the lines where the
 * layout puts ink: "line x0 y0 x1 y1 above below" (plot units; no other
 * ink within above units over the line's middle and below units under it,
 * 0 for a side not checked):
 *
 *   $x^2$          the 2 is 0.6 h high on a base line raised 1.1 times that,
 *                  so its foot stands there, behind the x;
 *   $\frac{1}{2}$  the bar 0.42 h above the base line, as long as the 1;
 *   $\sqrt{x}$     the sign's bar 0.4 h above the top of x, from h behind
 *                  the start to the end of x. */
#include <stdio.h>

#include "formula_pages.h"
#include "measured_page.h"

int main(int argc, char **argv)
{
    FILE *boxes;
    int k, x, y;
    double h, base, script, raise, width;

    if (argc < 4) return 2;
    boxes = open_measured_page(argv);
    if (boxes == NULL) return 1;
    formula_page();
    texmod("ON");
    for (k = 0; k < kFormulaLineCount; ++k) {
        kFormulaLines[k].font();
        height(kFormulaLines[k].height);
        formula_corner(k, &x, &y);
        fprintf(boxes, "%d %d 0 %d %d %d %d\n", x, y, kFormulaLines[k].height,
                nlmess(kFormulaLines[k].text), 2 * kFormulaLines[k].height,
                2 * kFormulaLines[k].height);
    }
    /* The grid font: every character is h - 1 wide, glyph units (h - 1) / 6
     * across and (h - 1) / 7 up; its 2 has its foot from 0 to 4 units. */
    h = 60;
    formula_corner(0, &x, &y);
    base = y + h - 1;
    script = (int)(h * 0.6000000238418579 + 0.5);
    raise = script * 1.100000023841858;
    fprintf(boxes, "line %.3f %.3f %.3f %.3f 0 8\n", x + h - 1, base - raise,
            x + h - 1 + 4 * (script - 1) / 6, base - raise);
    formula_corner(1, &x, &y);
    fprintf(boxes, "line %d %.3f %.3f %.3f 8 8\n", x, base - 0.41999998688697815 * h, x + h - 1,
            base - 0.41999998688697815 * h);
    formula_corner(2, &x, &y);
    width = h - 1;
    fprintf(boxes, "line %.3f %.3f %.3f %.3f 8 8\n", x + h, base - h - 0.4000000059604645 * h,
            x + 1.2000000476837158 * h + width, base - h - 0.4000000059604645 * h);
    kavfin();
    fclose(boxes);
    return 0;
}
