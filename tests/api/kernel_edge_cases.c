/* The kernel as a C program sees it, without a plot: warning lines byte for
 * byte, message switches, thread-mode messages, releasing the record, the
 * version, the string and bit utilities, colour values, reset before a plot
 * and a refused page size. The output is compared with
 * kernel_edge_cases.expected. */
#include <stdio.h>
#include <string.h>

#include "kavrix.h"

int main(void)
{
    char text[300];
    double x[4] = {3.0, 1.0, 2.0, 1.5};
    double y[4] = {30.0, 10.0, 20.0, 15.0};
    int words[1] = {1};
    int i;

    printf("-- warning with a string value\n");
    errdev("XYZ");

    printf("-- a parameter routine before kavini warns and still stores\n");
    errmod("WARN", "OFF");
    errdev("XYZ");
    errmod("WARN", "ON");
    errdev("XYZ");

    printf("-- a too long keyword gives a line cut at 132 characters\n");
    memset(text, 'K', 200);
    text[200] = '\0';
    errdev(text);

    printf("-- thread mode messages\n");
    thrfin();
    thrini(0);

    printf("-- messages off, but a level failure at level 0 switches them on\n");
    unit(NULL);
    errdev("OFF");
    sortr2(x, y, 4, "x");
    errdev("BACK");

    printf("-- delglb at level 0 gives a fresh record\n");
    unit(NULL);
    delglb();
    errdev("NEW");

    printf("-- version\n");
    printf("%.1f %d\n", getver(), getplv());

    printf("-- utilities\n");
    strcpy(text, "landscape  ");
    upstr(text);
    printf("%s|%d\n", text, trmlen(text));
    printf("%d %d\n", bitsi2(4, (short)0x00F0, 8, 0, 0), bitsi4(8, 0x12345678, 8, 0, 24));
    swapi4(words, 1);
    printf("%d\n", words[0]);
    sortr2(x, y, 4, "A");
    for (i = 0; i < 4; ++i) printf("%.1f:%.1f ", x[i], y[i]);
    printf("\n");
    sortr2(x, y, 4, "descending");
    for (i = 0; i < 4; ++i) printf("%.1f:%.1f ", x[i], y[i]);
    printf("\n");

    printf("-- colour values and conversions without a plot\n");
    printf("%d %d %d\n", intrgb(1.0, 0.0, 0.0), intrgb(0.5, 0.5, 0.5), intrgb(1.002, 0.0, 0.0));
    hsvrgb(240.0, 1.0, 1.0, &x[0], &x[1], &x[2]);
    printf("%.1f %.1f %.1f\n", x[0], x[1], x[2]);

    printf("-- reset before a plot, and a page with a side of one unit\n");
    reset("ALL ");
    page(1, 100);
    return 0;
}
