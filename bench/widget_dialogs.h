// The dialog the widget benchmarks measure, and the repaint test paints
// again: one widget of every kind in a
// vertical main widget, in the standard font or a large one of swgfnt, where
// the windows grow with the square of the font's height and every repaint
// shows how much of them it touches.
#pragma once

#include "kavrix.h"

// Makes the dialog; the caller shows and ends it. Height 0 keeps the
// standard font (wgfin lets a font of swgfnt go). The progress bar's id goes
// to `progressBar` when given.
inline int make_dialog_of_every_kind(int fontHeight, int *progressBar = nullptr)
{
    if (fontHeight > 0) swgfnt("Arial Bold Italic", fontHeight);
    const int main = wgini("VERT");
    wglab(main, "Label");
    wgtxt(main, "Text field");
    wgltxt(main, "Name", "labelled", 50);
    wglis(main, "One|Two|Three", 1);
    wgdlis(main, "Red|Green|Blue", 2);
    wgbox(main, "Yes|No", 1);
    wgscl(main, "Scale", 0.0, 10.0, 5.0, 1);
    const int bar = wgpbar(main, 0.0, 100.0, 10.0);
    if (progressBar != nullptr) *progressBar = bar;
    wgpbut(main, "Push");
    wgbut(main, "Check", 1);
    wgtbl(main, 3, 2);
    wgdraw(main);
    swgtxt(wgstxt(main, 3, 10), "A line of scrolled text");
    wgfil(main, "File", "data.txt", "*.txt");
    wgsep(main);
    return main;
}
