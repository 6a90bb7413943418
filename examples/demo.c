/* The Kavrix demo: writes its plots into the folder given as the first
 * argument (default "kavrix-demo") and says where they are. */
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kavrix.h"

/* A small picture: lines in several colours, styles and widths, clipped by a
 * window, written in one of the vector formats. */
static void lines_picture(const char *device, const char *file)
{
    int i;
    metafl(device);
    setfil(file);
    filmod("DELETE");
    kavini();
    errmod("PROT", "OFF");
    clpwin(300, 300, 2369, 1499);
    for (i = 0; i < 8; ++i) {
        setclr(30 + 30 * i);
        lintyp(i);
        linwid(1 + 3 * (i % 3));
        line(100, 350 + 180 * i, 2869, 150 + 200 * i);
    }
    linwid(1);
    solid();
    color("RED");
    pagera();
    kavfin();
}

/* Filled areas in every shading pattern, a region that shields lines, and
 * thick lines with each cap, written as PostScript or EPS. */
static void areas_picture(const char *device, const char *file)
{
    static const char *caps[] = {"CUT", "ROUN", "LONG"};
    int i;
    psmeta("%%Title: Kavrix areas", "INFO");
    metafl(device);
    setfil(file);
    filmod("DELETE");
    kavini();
    errmod("PROT", "OFF");
    for (i = 0; i < 18; ++i) {
        int x = 150 + 150 * i;
        int xs[4], ys[4];
        xs[0] = x, xs[1] = x + 120, xs[2] = x + 120, xs[3] = x;
        ys[0] = 200, ys[1] = 200, ys[2] = 500, ys[3] = 500;
        setclr(20 + 12 * i);
        shdpat(i);
        areaf(xs, ys, 4);
    }
    color("FORE");
    shlcir(1500, 1100, 150);
    for (i = 0; i < 7; ++i) line(600, 800 + 100 * i, 2400, 800 + 100 * i);
    linwid(40);
    for (i = 0; i < 3; ++i) {
        lncap(caps[i]);
        line(300 + 800 * i, 1800, 800 + 800 * i, 1800);
    }
    kavfin();
}

int main(int argc, char **argv)
{
    const char *folder = argc > 1 ? argv[1] : "kavrix-demo";
    FILE *info;

    mkdir(folder, 0777);
    if (chdir(folder) != 0) {
        fprintf(stderr, "cannot enter %s\n", folder);
        return 1;
    }
    info = fopen("version.txt", "w");
    if (info == NULL) return 1;
    fprintf(info, "Kavrix %.1f patch level %d\n", getver(), getplv());
    fclose(info);
    lines_picture("GKSL", "lines.met");
    lines_picture("HPGL", "lines.hpg");
    lines_picture("JAVA", "Lines.java");
    lines_picture("PS", "lines.ps");
    areas_picture("POST", "areas.ps");
    areas_picture("EPS", "areas.eps");
    lines_picture("PDF", "lines.pdf");
    lines_picture("SVG", "lines.svg");
    lines_picture("IPE", "lines.ipe");
    cgmver(4);
    lines_picture("CGM", "lines.cgm");
    wmfmod("PLAC", "FORM");
    lines_picture("WMF", "lines.wmf");
    lines_picture("EMF", "lines.emf");
    printf("Kavrix demo: output written to %s\n", folder);
    return 0;
}
