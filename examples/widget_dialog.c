/* A small dialog: a label, a check button, a push button whose routine
 * counts the presses, a separator, OK and Quit in a row, and a menu whose
 * entry shows a message box. The program goes on once OK has ended the
 * dialog; Quit ends the program.
 *
 * Build: cc widget_dialog.c -lkavrix -o widget_dialog. Without a display
 * (or with KAVRIX_HEADLESS set) nobody can answer: wgfin ends at once, as
 * if OK had been pressed. */

#include <kavrix.h>
#include <stdio.h>

static int presses = 0;

static void pressed(int id)
{
    (void)id;
    ++presses;
}

static void about(int id)
{
    (void)id;
    msgbox("A Kavrix dialog|made with wgini and wgfin");
}

int main(void)
{
    swgtit("Kavrix dialog");
    int dialog = wgini("VERT");
    wglab(dialog, "Choose and press:");
    wgbut(dialog, "Show the grid", 1);
    swgcbk(wgpbut(dialog, "Press me"), pressed);
    wgsep(dialog);
    int row = wgbas(dialog, "HORI");
    wgok(row);
    wgquit(row);
    int menu = wgpop(dialog, "&More");
    swgcbk(wgapp(menu, "&About"), about);
    wgfin();
    printf("the dialog ended; the button was pressed %d times\n", presses);
    return 0;
}
