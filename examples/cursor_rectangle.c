/* Cursor input: the user drags a rectangle with the left mouse button in a
 * plot window; the program prints its corners in plot units and in window
 * pixels, then outlines it in the plot.
 *
 * Build: cc cursor_rectangle.c -lkavrix -o cursor_rectangle. Without a
 * display (or with KAVRIX_HEADLESS set) nobody can drag: the routine returns
 * at once and leaves the corners as they were. */

#include <kavrix.h>
#include <stdio.h>

int main(void)
{
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;

    metafl("XWIN");
    kavini();
    pagera();
    csrtyp("CROS");                      /* a cross while the user drags */
    csrrec(&x1, &y1, &x2, &y2);          /* plot units, the default of csruni */
    if (x1 < 0) {
        printf("no rectangle was dragged\n");
    } else {
        printf("rectangle from (%d, %d) to (%d, %d) in plot units\n", x1, y1, x2, y2);
        rectan(x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 < x2 ? x2 - x1 : x1 - x2,
               y1 < y2 ? y2 - y1 : y1 - y2);
    }

    csruni("PIXE");
    printf("click once more: ");
    x1 = y1 = -1;
    csrpt1(&x1, &y1);
    if (x1 < 0) printf("no click\n");
    else printf("(%d, %d) in window pixels\n", x1, y1);
    kavfin();
    return 0;
}
