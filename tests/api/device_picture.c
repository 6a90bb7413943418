/* One small picture written as GKSLIN, HPGL and Java source through the
 * public API: lines in several colours, styles and widths, clipped by a
 * window. The files are compared with device_picture.met, .hpg and .java. */
#include <stdio.h>
#include <stdlib.h>

#include "kavrix.h"

static void picture(const char *device, const char *file)
{
    metafl(device);
    setfil(file);
    kavini();
    errmod("PROT", "OFF");
    clpwin(200, 200, 1200, 800);

    setclr(50);
    line(100, 300, 1500, 300);        /* cut by the window at both ends */

    setclr(150);
    dash();
    line(300, 100, 300, 700);         /* dashed, cut at the top */

    solid();
    linwid(10);
    setclr(250);
    line(600, 600, 1000, 800);        /* thick: outlines around the centre line */

    linwid(1);
    color("RED");
    dot();
    line(1300, 250, 1500, 900);       /* dotted, leaves the window to the right */
    kavfin();
}

int main(void)
{
    /* A fixed moment makes the date in the Java prologue reproducible. */
    setenv("SOURCE_DATE_EPOCH", "1772701623", 1);
    picture("GKSL", "device_picture.met");
    picture("HPGL", "device_picture.hpg");
    picture("JAVA", "device_picture.java");
    return 0;
}
