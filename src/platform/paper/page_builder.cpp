#include "platform/paper/page_builder.h"

#include <cmath>

namespace charvo::paper {

namespace {

// Rounding slack for positions that are exact in the printer's units but
// not in binary fractions of an inch.
constexpr double kSlack = 1e-9;

long FloorDiv(long a, long b) {
    const long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

PageBuilder::PageBuilder(PaperSize paper, double originX, double originY, int unitsX, int unitsY)
    : paper_(paper), originX_(originX), originY_(originY), unitsX_(unitsX), unitsY_(unitsY) {
    Finish();
}

// The grid starts on the last grid line at or before the sheet's top-left
// corner that keeps (x, y) on a grid line: less than a dot from the corner.
void PageBuilder::Fit(PaperPage& page, int xDpi, int yDpi, double x, double y) const {
    const SheetInches sheet = SheetOf(paper_);
    page.xDpi = xDpi;
    page.yDpi = yDpi;
    page.left = x - std::floor(x * xDpi + kSlack) / xDpi;
    page.top = y - std::floor(y * yDpi + kSlack) / yDpi;
    page.columns = static_cast<int>(std::ceil((sheet.width - page.left) * xDpi - kSlack));
    page.rows = static_cast<int>(std::ceil((sheet.height - page.top) * yDpi - kSlack));
    page.ink.assign(static_cast<std::size_t>(page.columns) * static_cast<std::size_t>(page.rows),
                    0);
}

void PageBuilder::Anchor(int xDpi, int yDpi, long x, long y) {
    if (anchored_) return;
    const double inchX = originX_ + static_cast<double>(x) / unitsX_;
    const double inchY = originY_ + static_cast<double>(y) / unitsY_;
    Fit(page_, xDpi, yDpi, inchX, inchY);
    anchorX_ = x;
    anchorY_ = y;
    anchorColumn_ = std::lround((inchX - page_.left) * xDpi);
    anchorRow_ = std::lround((inchY - page_.top) * yDpi);
    anchored_ = true;
}

void PageBuilder::Dot(long x, long y) {
    if (!anchored_) return;
    const long column = anchorColumn_ + FloorDiv((x - anchorX_) * page_.xDpi, unitsX_);
    const long row = anchorRow_ + FloorDiv((y - anchorY_) * page_.yDpi, unitsY_);
    if (column < 0 || column >= page_.columns || row < 0 || row >= page_.rows) return;
    page_.ink[static_cast<std::size_t>(row) * static_cast<std::size_t>(page_.columns) +
              static_cast<std::size_t>(column)] = 1;
    marked_ = true;
}

PaperPage PageBuilder::Finish() {
    PaperPage done = std::move(page_);
    page_ = PaperPage{};
    page_.paper = paper_;
    // A page without a dot still has a grid: the sheet at 72 dots an inch.
    Fit(page_, 72, 72, 0, 0);
    anchored_ = false;
    marked_ = false;
    return done;
}

}  // namespace charvo::paper
