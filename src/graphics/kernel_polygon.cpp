// The polygon fill. Scan lines run through the pixel centres; a row meets an
// edge when it lies in the edge's half-open y range, so shared vertices
// count once, and the row is filled between pairs of crossings (even-odd),
// from the first pixel at or right of one crossing to the last pixel at or
// left of the next.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graphics/display_list.h"
#include "graphics/graphics_kernel.h"
#include "graphics/paint_run.h"

namespace charvo {

namespace {

constexpr std::size_t kSmallPolygon = 64;

// One entry per polygon edge: on the stack for the small polygons charts
// draw, on the heap for larger ones.
template <class T>
class Scratch {
  public:
    explicit Scratch(std::size_t n) {
        if (n > kSmallPolygon) {
            large_.resize(n);
            data_ = large_.data();
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    T& operator[](std::size_t i) { return data_[i]; }
    T* data() { return data_; }

  private:
    std::array<T, kSmallPolygon> small_;
    std::vector<T> large_;
    T* data_ = small_.data();
};

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
    const std::int64_t q = a / b;
    return a % b < 0 ? q - 1 : q;
}

// The crossing of an edge with the rows yTop <= y < yEnd, exactly: x +
// rem / height with 0 <= rem < height, walked down a row at a time. Its
// value 2 floor + (1 when not whole) sorts crossings as the pixels need:
// it gives both the floor and the ceiling.
struct ExactEdge {
    using Value = std::int64_t;
    std::int64_t yTop, yEnd;
    std::int64_t xTop, dx;               // the top vertex, and the bottom one's x minus its x
    std::int64_t height;                 // yEnd - yTop
    std::int64_t x, rem, step, stepRem;  // set when the edge is entered

    void Enter(std::int64_t row) {
        const std::int64_t along = (row - yTop) * dx;
        const std::int64_t whole = FloorDiv(along, height);
        x = xTop + whole;
        rem = along - whole * height;
        step = FloorDiv(dx, height);
        stepRem = dx - step * height;
    }
    Value At() const { return 2 * x + (rem != 0 ? 1 : 0); }
    void Advance() {
        x += step;
        rem += stepRem;
        if (rem >= height) {
            rem -= height;
            ++x;
        }
    }
    static std::int64_t Left(Value v) { return (v + 1) >> 1; }  // the ceiling
    static std::int64_t Right(Value v) { return v >> 1; }       // the floor
};

// The crossing in doubles, from the edge's first vertex in the polygon's
// order, as the fill has always computed it: for coordinates too far out
// for the exact edge's products.
struct RoundedEdge {
    using Value = double;
    std::int64_t yTop, yEnd;
    std::int64_t ya;
    double xa, dx, dy;
    std::int64_t y;  // the row of At

    void Enter(std::int64_t row) { y = row; }
    Value At() const { return xa + static_cast<double>(y - ya) * dx / dy; }
    void Advance() { ++y; }
    // The crossing lies between two int coordinates: far inside int64.
    static std::int64_t Left(Value v) {
        const std::int64_t t = static_cast<std::int64_t>(v);
        return t + (v > static_cast<double>(t) ? 1 : 0);
    }
    static std::int64_t Right(Value v) {
        const std::int64_t t = static_cast<std::int64_t>(v);
        return t - (v < static_cast<double>(t) ? 1 : 0);
    }
};

// Crossings are few, usually two: insertion sort beats std::sort here.
template <class T>
void SortSmall(T* v, std::size_t count) {
    for (std::size_t i = 1; i < count; ++i) {
        const T key = v[i];
        std::size_t j = i;
        for (; j > 0 && v[j - 1] > key; --j)
            v[j] = v[j - 1];
        v[j] = key;
    }
}

// Rows y..end - 1 over the same two edges, nearly every row of a chart's
// polygons: the edges are walked in locals, where they stay in registers.
template <class Edge, class Fill>
void ScanTwoEdges(std::int64_t y, std::int64_t end, Edge& first, Edge& second, Fill& fill) {
    Edge a = first, b = second;
    for (; y < end; ++y) {
        typename Edge::Value u = a.At(), v = b.At();
        a.Advance();
        b.Advance();
        if (v < u) std::swap(u, v);
        fill(y, Edge::Left(u), Edge::Right(v));
    }
    first = a;
    second = b;
}

// One row over the edges it crosses (a closed polygon's rows cross an even
// number): fill(y, x1, x2) gets the runs between pairs of crossings.
template <class Edge, class Fill>
void ScanRow(std::int64_t y, Edge** active, std::size_t count, typename Edge::Value* crossings,
             Fill& fill) {
    for (std::size_t k = 0; k < count; ++k) {
        crossings[k] = active[k]->At();
        active[k]->Advance();
    }
    SortSmall(crossings, count);
    for (std::size_t k = 0; k + 1 < count; k += 2)
        fill(y, Edge::Left(crossings[k]), Edge::Right(crossings[k + 1]));
}

// Rows `top` to `bottom`, each over the edges it crosses only. The edges are
// taken in the order of their top rows; between the rows where an edge
// starts or ends the set of edges stays the same, so it is updated only
// there.
template <class Edge, class Fill>
void ScanEdges(Edge* edges, std::size_t count, std::int64_t top, std::int64_t bottom, Fill&& fill) {
    std::sort(edges, edges + count, [](const Edge& a, const Edge& b) { return a.yTop < b.yTop; });
    Scratch<Edge*> active(count);
    Scratch<typename Edge::Value> crossings(count);
    std::size_t next = 0, activeCount = 0;
    std::int64_t y = count > 0 ? std::max(edges[0].yTop, top) : bottom + 1;
    while (y <= bottom) {
        std::size_t kept = 0;
        for (std::size_t k = 0; k < activeCount; ++k) {
            if (active[k]->yEnd > y) active[kept++] = active[k];
        }
        activeCount = kept;
        for (; next < count && edges[next].yTop <= y; ++next) {
            if (edges[next].yEnd <= y) continue;
            edges[next].Enter(y);
            active[activeCount++] = &edges[next];
        }
        if (activeCount == 0 && next == count) break;
        std::int64_t bandEnd = next < count ? std::min(edges[next].yTop, bottom + 1) : bottom + 1;
        for (std::size_t k = 0; k < activeCount; ++k)
            bandEnd = std::min(bandEnd, active[k]->yEnd);
        if (activeCount == 2) {
            ScanTwoEdges(y, bandEnd, *active[0], *active[1], fill);
            y = bandEnd;
        }
        for (; y < bandEnd; ++y)
            ScanRow(y, active.data(), activeCount, crossings.data(), fill);
    }
}

// The edges of the polygon whose rows the scan lines cross (level edges
// have none), moved by (left, top) onto the screen; their number.
std::size_t ExactEdges(std::span<const PointType> points, std::int64_t left, std::int64_t top,
                       ExactEdge* edges) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PointType& a = points[i];
        const PointType& b = points[i + 1 == points.size() ? 0 : i + 1];
        if (a.y == b.y) continue;
        const PointType& upper = a.y < b.y ? a : b;
        const PointType& lower = a.y < b.y ? b : a;
        ExactEdge& edge = edges[count++];
        edge.yTop = upper.y + top;
        edge.yEnd = lower.y + top;
        edge.xTop = upper.x + left;
        edge.dx = std::int64_t{lower.x} - upper.x;
        edge.height = edge.yEnd - edge.yTop;
    }
    return count;
}

std::size_t RoundedEdges(std::span<const PointType> points, std::int64_t left, std::int64_t top,
                         RoundedEdge* edges) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PointType& a = points[i];
        const PointType& b = points[i + 1 == points.size() ? 0 : i + 1];
        const std::int64_t ya = a.y + top;
        const std::int64_t yb = b.y + top;
        if (ya == yb) continue;
        const double xa = static_cast<double>(a.x + left);
        const double xb = static_cast<double>(b.x + left);
        RoundedEdge& edge = edges[count++];
        edge.yTop = std::min(ya, yb);
        edge.yEnd = std::max(ya, yb);
        edge.ya = ya;
        edge.xa = xa;
        edge.dx = xb - xa;
        edge.dy = static_cast<double>(yb - ya);
    }
    return count;
}

// Up to this size the exact edges give the pixels the doubles give: those
// err by under 2^-30, while a crossing that is not whole lies at least
// 2^-21 from a whole number, so each crossing keeps its floor and ceiling
// and crossings the doubles order differently share both.
constexpr std::int64_t kExactLimit = std::int64_t{1} << 20;

}  // namespace

void GraphicsKernel::fillpoly(std::span<const PointType> points) {
    const Call call(*this, DrawCall::FillPoly, {});
    if (call.op != nullptr) call.op->points.assign(points.begin(), points.end());
    if (call.skip) return;
    const std::size_t n = points.size();
    if (n == 0) return;
    const Rect clip = ClipRect();
    bool exact = true;
    for (const PointType& p : points) {
        exact = exact && std::max(std::abs(AbsX(p.x)), std::abs(AbsY(p.y))) < kExactLimit;
    }
    const FillLook look = CurrentFillLook();
    // The scan visits the clip rectangle's rows only.
    auto fill = [&](std::int64_t y, std::int64_t x1, std::int64_t x2) {
        x1 = std::max(x1, clip.x1);
        x2 = std::min(x2, clip.x2);
        if (x1 > x2) return;
        PaintRun(&frame_.pixels[y * GraphicsFrame::kWidth], x1, x2, look.rows[y & 7].data(),
                 look.even[y & 7]);
    };
    const std::int64_t left = viewport_.left, top = viewport_.top;
    if (exact) {
        Scratch<ExactEdge> edges(n);
        ScanEdges(edges.data(), ExactEdges(points, left, top, edges.data()), clip.y1, clip.y2,
                  fill);
    } else {
        Scratch<RoundedEdge> edges(n);
        ScanEdges(edges.data(), RoundedEdges(points, left, top, edges.data()), clip.y1, clip.y2,
                  fill);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const PointType& a = points[i];
        const PointType& b = points[i + 1 == n ? 0 : i + 1];
        line(a.x, a.y, b.x, b.y);
    }
}

}  // namespace charvo
