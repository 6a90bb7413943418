/* A page with a titled, gridded and framed axis system and a logarithmic
 * axis with decade ticks, for the checks of tick, grid, label and title
 * positions in the rendered picture. Usage: axis_page DEVICE FILE LENGTHS;
 * LENGTHS receives the length nlmess measures for every label and title
 * line, one "kind index length" line each (kind x, y, log, title). */
#include <stdio.h>

#include "measured_page.h"

int main(int argc, char **argv)
{
    static const char *const x_labels[] = {"0.0", "2.0", "4.0", "6.0", "8.0", "10.0"};
    static const char *const y_labels[] = {"0.0", "1.0", "2.0", "3.0", "4.0", "5.0"};
    static const char *const log_labels[] = {"1", "10", "100", "1000"};
    static const char *const titles[] = {"Axis page", "with grid and frame"};
    FILE *lengths;
    int i;

    if (argc < 4) return 2;
    lengths = open_measured_page(argv);
    if (lengths == NULL) return 1;

    axspos(400, 1300);
    axslen(1001, 501);
    name("Distance", "X");
    name("Height", "Y");
    titlin(titles[0], 1);
    titlin(titles[1], 2);
    graf(0, 10, 0, 2, 0, 5, 0, 1);
    grid(1, 1);
    title();
    for (i = 0; i < 6; ++i) fprintf(lengths, "x %d %d\n", i, nlmess(x_labels[i]));
    for (i = 0; i < 6; ++i) fprintf(lengths, "y %d %d\n", i, nlmess(y_labels[i]));
    for (i = 0; i < 4; ++i) fprintf(lengths, "log %d %d\n", i, nlmess(log_labels[i]));
    for (i = 0; i < 2; ++i) fprintf(lengths, "title %d %d\n", i, nlmess(titles[i]));
    endgrf();

    digits(-1, "X");
    xaxlg(0, 3, 0, 1, 901, "Frequency", 0, 400, 1900);
    kavfin();
    fclose(lengths);
    return 0;
}
