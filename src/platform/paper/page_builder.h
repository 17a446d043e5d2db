// One page's dots as a printer places them: the printer works in its own
// units from its own origin on the sheet; the first dot it prints fixes the
// grid of the page at the resolution it prints with, so that every dot of
// that resolution falls on the grid exactly. Shared by the two printers.
#pragma once

#include "platform/paper/paper_page.h"

namespace charvo::paper {

class PageBuilder {
  public:
    // (originX, originY): where the printer's position 0,0 lies on the sheet,
    // in inches from its top-left corner; unitsX, unitsY: the printer's
    // positions to the inch.
    PageBuilder(PaperSize paper, double originX, double originY, int unitsX, int unitsY);

    // Fixes the page's grid, unless a dot has fixed it already: xDpi by yDpi
    // dots to the inch, with position (x, y) on a corner of the grid.
    void Anchor(int xDpi, int yDpi, long x, long y);
    // The dot whose top-left corner is at position (x, y); off the sheet it
    // is lost. The grid must be anchored.
    void Dot(long x, long y);

    bool Marked() const { return marked_; }
    // The page so far, and a clean sheet for the next.
    PaperPage Finish();

  private:
    void Fit(PaperPage& page, int xDpi, int yDpi, double x, double y) const;

    PaperSize paper_;
    double originX_;
    double originY_;
    int unitsX_;
    int unitsY_;
    PaperPage page_;
    bool anchored_ = false;
    bool marked_ = false;
    long anchorX_ = 0;  // the anchoring position, and its grid column and row
    long anchorY_ = 0;
    long anchorColumn_ = 0;
    long anchorRow_ = 0;
};

}  // namespace charvo::paper
