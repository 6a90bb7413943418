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

/* A titled, gridded axis system with named axes and a logarithmic Y axis
 * that carries decade ticks and powers of ten. */
static void axis_picture(const char *device, const char *file)
{
    metafl(device);
    setfil(file);
    filmod("DELETE");
    kavini();
    errmod("PROT", "OFF");
    name("Frequency in kHz", "X");
    name("Amplitude", "Y");
    titlin("Response of the filter", 1);
    titlin("measured at room temperature", 3);
    axsscl("LOG", "Y");
    labels("LOG", "Y");
    digits(-1, "Y");
    ticks(9, "Y");
    graf(0, 10, 0, 1, -2, 2, -2, 1);
    grid(1, 1);
    title();
    endgrf();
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
    axis_picture("PS", "axes.ps");
    printf("Kavrix demo: output written to %s\n", folder);
    return 0;
}
