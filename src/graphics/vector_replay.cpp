#include "graphics/vector_replay.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "fonts/font_data.h"
#include "graphics/line_walk.h"
#include "platform/cp437.h"

namespace charvo {

namespace {

using Kind = PathStep::Kind;

// A pixel's centre, where the raster's lines and curves run.
constexpr double kCentre = 0.5;

// The five steps in one go: one look at the path's room, not five.
void AddRect(std::vector<PathStep>& path, double x1, double y1, double x2, double y2) {
    const PathStep steps[] = {
        {Kind::Move, x1, y1}, {Kind::Line, x2, y1}, {Kind::Line, x2, y2},
        {Kind::Line, x1, y2}, {Kind::Close},
    };
    path.insert(path.end(), std::begin(steps), std::end(steps));
}

// Degrees as the kernel takes them: an arc from `from` on to `to`, a whole
// turn when they are 360 or more apart.
std::pair<double, double> Sweep(int from, int to) {
    if (to - from >= 360) return {0, 360};
    int a = from % 360;
    if (a < 0) a += 360;
    int b = to % 360;
    if (b < 0) b += 360;
    if (b < a) b += 360;
    return {a, b};
}

class Replayer {
  public:
    explicit Replayer(const DisplayList& list)
        : list_(list), g_(std::make_unique<GraphicsKernel>()) {}

    VectorPicture Run() {
        // The settings are all the shapes need. The pixels are drawn only
        // up to the last call that asks for them (a flood fill, the
        // console's scroll): a chart's closing texts, most of a pie, and a
        // chart with no fill at all are never drawn as pixels.
        const auto asks = std::find_if(list_.ops.rbegin(), list_.ops.rend(), [](const DrawOp& op) {
            return op.call == DrawCall::FloodFill || op.call == DrawCall::ScrollConsoleUp;
        });
        const auto pixelsUntil = static_cast<std::size_t>(list_.ops.rend() - asks);
        g_->Record(nullptr, pixelsUntil > 0);
        picture_.items.reserve(list_.ops.size());  // about a shape a call
        for (std::size_t i = 0; i < list_.ops.size(); ++i) {
            if (i == pixelsUntil) g_->Record(nullptr, false);
            const DrawOp& op = list_.ops[i];
            replayed_ = false;
            MakeShapes(op);
            if (!replayed_) ReplayCall(op, *g_);
            if (op.call == DrawCall::FloodFill) told_.reset();
        }
        picture_.palette = g_->frame().palette;
        return std::move(picture_);
    }

  private:
    // What a told shape was: a polygon's corners or a slice's arc.
    struct Told {
        DrawCall call;
        std::vector<PointType> points;
        std::array<int, 6> n;
    };

    std::int64_t AbsX(std::int64_t x) const { return x + g_->getviewsettings().left; }
    std::int64_t AbsY(std::int64_t y) const { return y + g_->getviewsettings().top; }

    int Clip() {
        const ViewPortType v = g_->getviewsettings();
        if (!v.clip) return -1;
        const VectorClip clip{v.left, v.top, v.right, v.bottom};
        const auto at = std::find(picture_.clips.begin(), picture_.clips.end(), clip);
        if (at != picture_.clips.end()) return static_cast<int>(at - picture_.clips.begin());
        picture_.clips.push_back(clip);
        return static_cast<int>(picture_.clips.size()) - 1;
    }

    VectorPaint FillPaint() const {
        const FillSettingsType fill = g_->getfillsettings();
        const FillPattern rows = fill.pattern == FillStyle::kUser
                                     ? g_->getfillpattern()
                                     : StandardFillPattern(fill.pattern);
        const auto colour = static_cast<std::uint8_t>(fill.color & 15);
        const bool full = std::all_of(rows.begin(), rows.end(), [](auto r) { return r == 0xFF; });
        const bool none = std::all_of(rows.begin(), rows.end(), [](auto r) { return r == 0; });
        if (colour == 0 || none) return {0};
        if (full) return {colour};
        return {colour, true, rows};
    }

    VectorItem& Add(VectorItem::Kind kind, VectorPaint paint, int clip) {
        VectorItem& item = picture_.items.emplace_back();
        item.kind = kind;
        item.paint = paint;
        item.clip = clip;
        return item;
    }

    // A solid line goes on the path of the one before when it looks the
    // same: a chart's many lines are then a few paths.
    VectorItem& StrokeFor(VectorPaint paint, int clip, double width, bool solid) {
        if (solid && !picture_.items.empty()) {
            VectorItem& last = picture_.items.back();
            if (last.kind == VectorItem::Kind::Stroke && last.paint == paint && last.clip == clip &&
                last.width == width && last.dashes.empty() && Straight(last.path))
                return last;
        }
        VectorItem& item = Add(VectorItem::Kind::Stroke, paint, clip);
        item.width = width;
        item.path.reserve(solid ? 8 : 2);  // room for the next lines it takes
        return item;
    }

    static bool Straight(const std::vector<PathStep>& path) {
        return std::none_of(path.begin(), path.end(),
                            [](const PathStep& s) { return s.kind == Kind::Arc; });
    }

    void FillRect(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                  VectorPaint paint, int clip) {
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        std::vector<PathStep>& path = Add(VectorItem::Kind::Fill, paint, clip).path;
        path.reserve(5);
        AddRect(path, static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2 + 1),
                static_cast<double>(y2 + 1));
    }

    // One pixel wide from pixel to pixel as the raster walks it: through the
    // pixels' centres and half a step beyond each end, the pattern's bits
    // one a step.
    void ThinLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                  std::uint16_t pattern, std::uint8_t colour, int clip) {
        if (pattern == 0) return;
        const double dx = static_cast<double>(x2 - x1), dy = static_cast<double>(y2 - y1);
        const double steps = std::max(std::abs(dx), std::abs(dy));
        if (steps == 0) {
            if (pattern & 0x8000) FillRect(x1, y1, x1, y1, {colour}, clip);
            return;
        }
        const double ex = dx / steps / 2, ey = dy / steps / 2;
        // As wide as makes it one pixel across its minor axis: the pixel
        // centres it covers are then the ones the raster's walk takes.
        const double width = steps / std::hypot(dx, dy);
        VectorItem& item = StrokeFor({colour}, clip, width, pattern == 0xFFFF);
        item.path.push_back({Kind::Move, static_cast<double>(x1) + kCentre - ex,
                             static_cast<double>(y1) + kCentre - ey});
        item.path.push_back({Kind::Line, static_cast<double>(x2) + kCentre + ex,
                             static_cast<double>(y2) + kCentre + ey});
        if (pattern == 0xFFFF) return;
        // The pattern's runs from its first set bit, the offset bringing bit
        // 0 to the path's start.
        const double unit = std::hypot(ex, ey) * 2;
        int first = 0;
        while (!(pattern & (0x8000u >> first)))
            ++first;
        for (int i = 0; i < 16;) {
            const bool on = pattern & (0x8000u >> ((first + i) & 15));
            int run = 0;
            while (i < 16 && static_cast<bool>(pattern & (0x8000u >> ((first + i) & 15))) == on) {
                ++run;
                ++i;
            }
            item.dashes.push_back(run * unit);
        }
        if (item.dashes.size() % 2 == 1) item.dashes.push_back(0);
        // A pattern that repeats within its 16 bits once.
        auto& d = item.dashes;
        while (d.size() % 4 == 0 &&
               std::equal(d.begin(), d.begin() + d.size() / 2, d.begin() + d.size() / 2))
            d.resize(d.size() / 2);
        item.dashOffset = (16 - first) % 16 * unit;
    }

    // In the current colour, style and thickness; a thick line is three
    // thin ones side by side across its minor axis, as on the screen.
    void StyledLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
        StyledLine(x1, y1, x2, y2, g_->LinePattern());
    }
    void StyledLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                    std::uint16_t pattern) {
        const auto colour = static_cast<std::uint8_t>(g_->getcolor());
        const int clip = Clip();
        auto thin = [&](std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
            ThinLine(a, b, c, d, pattern, colour, clip);
        };
        if (g_->getlinesettings().thickness < LineStyle::kThickWidth) {
            thin(x1, y1, x2, y2);
        } else {
            ThreeThinLines(x1, y1, x2, y2, thin);
        }
    }

    void Line(int x1, int y1, int x2, int y2) {
        StyledLine(AbsX(x1), AbsY(y1), AbsX(x2), AbsY(y2));
    }

    void Polygon(std::vector<PathStep>& path, const std::vector<PointType>& points) {
        path.reserve(path.size() + points.size() + 1);
        for (std::size_t i = 0; i < points.size(); ++i)
            path.push_back({i == 0 ? Kind::Move : Kind::Line,
                            static_cast<double>(AbsX(points[i].x)) + kCentre,
                            static_cast<double>(AbsY(points[i].y)) + kCentre});
        path.push_back({Kind::Close});
    }

    // The elliptic arc through the pixels' centres; with `slice` from the
    // centre and back to it.
    void ArcPath(std::vector<PathStep>& path, int x, int y, int from, int to, double rx, double ry,
                 bool slice) {
        const double cx = static_cast<double>(AbsX(x)) + kCentre;
        const double cy = static_cast<double>(AbsY(y)) + kCentre;
        const auto [a, b] = Sweep(from, to);
        const double start = a * M_PI / 180;
        const bool whole = b - a >= 360;
        if (slice && !whole) path.push_back({Kind::Move, cx, cy});
        path.push_back({slice && !whole ? Kind::Line : Kind::Move, cx + rx * std::cos(start),
                        cy - ry * std::sin(start)});
        path.push_back({Kind::Arc, cx, cy, rx, ry, a, b});
        if (slice || whole) path.push_back({Kind::Close});
    }

    // An outline drawn solid, in the current colour and thickness, where
    // the raster's rim lies: the rim is the filled ellipse's outermost
    // pixels, whose half widths are rounded (so their centres lie on the
    // curve across the x axis) but whose rows are whole (so along the y axis
    // their centres lie half a pixel inside it, on average).
    void ArcStroke(int x, int y, int from, int to, std::int64_t xr, std::int64_t yr, bool slice) {
        VectorItem& item =
            Add(VectorItem::Kind::Stroke, {static_cast<std::uint8_t>(g_->getcolor())}, Clip());
        item.width = g_->getlinesettings().thickness >= LineStyle::kThickWidth ? 3 : 1;
        const double rimY = std::max(static_cast<double>(yr) - kCentre, 0.0);
        ArcPath(item.path, x, y, from, to, static_cast<double>(xr), rimY, slice);
    }

    // A slice's sides, as the raster draws them: solid lines from the
    // centre to the arc's ends rounded to pixels.
    void SliceRadii(int x, int y, int from, int to, std::int64_t xr, std::int64_t yr) {
        const auto [a, b] = Sweep(from, to);
        if (b - a >= 360) return;
        const std::int64_t cx = AbsX(x), cy = AbsY(y);
        for (const double degrees : {a, b}) {
            const double t = degrees * M_PI / 180;
            StyledLine(cx, cy, cx + std::llround(static_cast<double>(xr) * std::cos(t)),
                       cy - std::llround(static_cast<double>(yr) * std::sin(t)), 0xFFFF);
        }
    }

    void Bar3d(const DrawOp& op) {
        int left = op.n[0], top = op.n[1], right = op.n[2], bottom = op.n[3];
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
        FillRect(AbsX(left), AbsY(top), AbsX(right), AbsY(bottom), FillPaint(), Clip());
        Line(left, top, right, top);
        Line(right, top, right, bottom);
        Line(right, bottom, left, bottom);
        Line(left, bottom, left, top);
        const std::int64_t d = op.n[4];
        if (d == 0) return;
        const std::int64_t l = AbsX(left), r = AbsX(right), t = AbsY(top), b = AbsY(bottom);
        StyledLine(r, b, r + d, b - d);
        StyledLine(r + d, b - d, r + d, t - d);
        if (op.n[5] == 0) return;
        StyledLine(r, t, r + d, t - d);
        StyledLine(l, t, l + d, t - d);
        StyledLine(l + d, t - d, r + d, t - d);
    }

    // The told shape filled, and its outline again in the border colour,
    // which the fill stops at and so leaves as it was.
    void FloodTold(int border) {
        const Told& told = *told_;
        const int clip = Clip();
        VectorItem& fill = Add(VectorItem::Kind::Fill, FillPaint(), clip);
        VectorItem outline;
        outline.kind = VectorItem::Kind::Stroke;
        outline.paint = {static_cast<std::uint8_t>(border & 15)};
        outline.clip = clip;
        if (told.call == DrawCall::OutlinedPolygon) {
            Polygon(fill.path, told.points);
        } else {
            const std::array<int, 6>& n = told.n;
            ArcPath(fill.path, n[0], n[1], n[2], n[3], std::abs(n[4]), std::abs(n[5]), true);
        }
        outline.path = fill.path;
        picture_.items.push_back(std::move(outline));
    }

    // A fill nobody described: the pixels it changes, row runs per colour.
    void TraceCall(const DrawOp& op) {
        const auto before = std::make_unique<GraphicsFrame>(g_->frame());
        ReplayCall(op, *g_);
        replayed_ = true;
        TracePixels(*before, g_->frame());
    }

    void TracePixels(const GraphicsFrame& before, const GraphicsFrame& after) {
        constexpr int kWidth = GraphicsFrame::kWidth;
        for (int y = 0; y < GraphicsFrame::kHeight; ++y) {
            for (int x = 0; x < kWidth;) {
                const std::uint8_t colour = after.At(x, y);
                if (before.At(x, y) == colour) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end + 1 < kWidth && after.At(end + 1, y) == colour &&
                       before.At(end + 1, y) != colour)
                    ++end;
                FillRect(x, y, end, y, {colour}, -1);
                x = end + 1;
            }
        }
    }

    void Text(int x, int y, const std::string& text) {
        strokes_.clear();
        blocks_.clear();
        const auto colour = static_cast<std::uint8_t>(g_->getcolor());
        const int clip = Clip();
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
        auto extend = [&](double x1, double y1, double x2, double y2) {
            left = std::min(left, x1);
            top = std::min(top, y1);
            right = std::max(right, x2);
            bottom = std::max(bottom, y2);
        };
        const TextSettingsType settings = g_->gettextsettings();
        if (settings.font == FontId::kDefault) {
            // The glyphs' cells: the box of the text as the kernel lays it.
            const auto [ox, oy] = g_->TextOrigin(x, y, text);
            const double length = g_->textwidth(text), side = 8.0 * std::max(settings.charsize, 1);
            const double fx = static_cast<double>(ox), fy = static_cast<double>(oy);
            if (settings.direction == TextDirection::kVertical) {
                extend(fx, fy - length, fx + side, fy);
            } else {
                extend(fx, fy, fx + length, fy + side);
            }
            BitmapGlyphs(x, y, text, colour, clip);
        } else {
            g_->TextShapes(x, y, text, strokes_, blocks_);
        }
        for (const StrokeSegment& t : strokes_)
            extend(std::min(t.x1, t.x2), std::min(t.y1, t.y2), std::max(t.x1, t.x2) + 1,
                   std::max(t.y1, t.y2) + 1);
        TextStrokes(colour, clip);
        if (right <= left || text.find_first_not_of(' ') == std::string::npos) return;
        const bool upwards = g_->gettextsettings().direction == TextDirection::kVertical;
        std::string shown = Cp437ToUtf8(text);
        ForgetShadow(shown, left, top);
        VectorItem& found = Add(VectorItem::Kind::Text, {colour}, clip);
        found.text = std::move(shown);
        found.upwards = upwards;
        found.x = left;
        found.y = top;
        found.along = upwards ? bottom - top : right - left;
        found.across = upwards ? right - left : bottom - top;
    }

    // A row's or a column's pixels `from` to `to` of a text's strokes.
    struct PixelRun {
        int line, from, to;
        auto operator<=>(const PixelRun&) const = default;
    };

    // Runs on one line that overlap or touch as one: a small font's strokes
    // are mostly short steps along a row or a column that go over each
    // other, and its dots mostly lie on them.
    static void MergeRuns(std::vector<PixelRun>& runs) {
        std::sort(runs.begin(), runs.end());
        std::size_t kept = 0;
        for (const PixelRun& r : runs) {
            PixelRun& last = runs[kept - (kept > 0 ? 1 : 0)];
            if (kept > 0 && r.line == last.line && r.from <= last.to + 1) {
                last.to = std::max(last.to, r.to);
            } else {
                runs[kept++] = r;
            }
        }
        runs.resize(kept);
    }

    // Whether a column run covers pixel (x, y): `columns` merged and sorted.
    static bool Covered(const std::vector<PixelRun>& columns, int x, int y) {
        auto at = std::upper_bound(columns.begin(), columns.end(), PixelRun{x, y, INT_MAX});
        return at != columns.begin() && (--at)->line == x && at->to >= y;
    }

    // A stroked text's strokes from pixel to pixel, as the raster walks
    // them, each one pixel across its minor axis. Those along a row or a
    // column (a dot is one along a row) are the pixels they cover, as
    // merged runs one pixel wide; the slanted ones are kept as they are, by
    // their widths in twentieths, so that a text is a few paths.
    void TextStrokes(std::uint8_t colour, int clip) {
        rows_.clear();
        columns_.clear();
        slanted_.clear();
        for (const StrokeSegment& t : strokes_) {
            if (t.y1 == t.y2) {
                rows_.push_back({t.y1, std::min(t.x1, t.x2), std::max(t.x1, t.x2)});
            } else if (t.x1 == t.x2) {
                columns_.push_back({t.x1, std::min(t.y1, t.y2), std::max(t.y1, t.y2)});
            } else {
                const double dx = t.x2 - t.x1, dy = t.y2 - t.y1;
                const double steps = std::max(std::abs(dx), std::abs(dy));
                slanted_.emplace_back(
                    static_cast<int>(std::lround(20 * steps / std::hypot(dx, dy))), t);
            }
        }
        MergeRuns(rows_);
        MergeRuns(columns_);
        // Widest first, as the straight runs' width of one pixel is.
        std::stable_sort(slanted_.begin(), slanted_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < slanted_.size();) {
            VectorItem& item = Add(VectorItem::Kind::Stroke, {colour}, clip);
            item.width = slanted_[i].first / 20.0;
            for (const int key = slanted_[i].first; i < slanted_.size() && slanted_[i].first == key;
                 ++i) {
                const StrokeSegment& t = slanted_[i].second;
                const double dx = t.x2 - t.x1, dy = t.y2 - t.y1;
                const double steps = std::max(std::abs(dx), std::abs(dy));
                const double ex = dx / steps / 2, ey = dy / steps / 2;
                item.path.push_back({Kind::Move, t.x1 + kCentre - ex, t.y1 + kCentre - ey});
                item.path.push_back({Kind::Line, t.x2 + kCentre + ex, t.y2 + kCentre + ey});
            }
        }
        if (rows_.empty() && columns_.empty()) return;
        std::vector<PathStep>& path = Add(VectorItem::Kind::Stroke, {colour}, clip).path;
        path.reserve(2 * (rows_.size() + columns_.size()));
        for (const PixelRun& r : rows_) {
            if (r.from == r.to && Covered(columns_, r.from, r.line)) continue;
            path.push_back({Kind::Move, static_cast<double>(r.from), r.line + kCentre});
            path.push_back({Kind::Line, r.to + 1.0, r.line + kCentre});
        }
        for (const PixelRun& c : columns_) {
            path.push_back({Kind::Move, c.line + kCentre, static_cast<double>(c.from)});
            path.push_back({Kind::Line, c.line + kCentre, c.to + 1.0});
        }
    }

    // Font 0's glyphs each drawn once and placed where the text has them.
    void BitmapGlyphs(int x, int y, const std::string& text, std::uint8_t colour, int clip) {
        const TextSettingsType settings = g_->gettextsettings();
        const int s = std::max(settings.charsize, 1);
        const bool vertical = settings.direction == TextDirection::kVertical;
        const auto [ox, oy] = g_->TextOrigin(x, y, text);
        VectorItem& item = Add(VectorItem::Kind::Glyphs, {colour}, clip);
        item.places.reserve(text.size());
        for (std::size_t k = 0; k < text.size(); ++k) {
            const int glyph = GlyphOf(static_cast<std::uint8_t>(text[k]), s, vertical);
            if (picture_.glyphs[static_cast<std::size_t>(glyph)].path.empty()) continue;
            const int along = static_cast<int>(k) * 8 * s;
            item.places.push_back({static_cast<int>(vertical ? ox : ox + along),
                                   static_cast<int>(vertical ? oy - along : oy), glyph});
        }
    }

    // The glyph's pixel runs from its cell's corner: the top left one, or
    // for vertical text the bottom left one, the glyph turned to read up. A
    // run the rows below repeat is one block down through them.
    int GlyphOf(std::uint8_t code, int s, bool vertical) {
        std::int16_t uncounted = -1;  // a size the kernel does not make: made each time
        std::int16_t& known =
            s <= kSizes ? glyphOfKey_[(code * kSizes + s - 1) * 2 + (vertical ? 1 : 0)] : uncounted;
        if (known >= 0) return known;
        std::vector<PathStep>& path = glyphPath_;
        path.clear();
        std::array<std::uint8_t, 8> rows = kFont8x8[code];
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                if (!(rows[r] & (0x80 >> c))) continue;
                int end = c;
                while (end + 1 < 8 && (rows[r] & (0x80 >> (end + 1))))
                    ++end;
                // The run's bits, and the bits either side of it, which
                // must be clear in a row that repeats it.
                const auto run = static_cast<std::uint8_t>((0xFF >> c) & (0xFF << (7 - end)));
                const auto edges = static_cast<std::uint8_t>(((run << 1) | (run >> 1)) & ~run);
                int last = r;
                while (last + 1 < 8 && (rows[last + 1] & run) == run &&
                       (rows[last + 1] & edges) == 0)
                    ++last;
                for (int k = r + 1; k <= last; ++k)
                    rows[k] = static_cast<std::uint8_t>(rows[k] & ~run);
                const int u = c * s, v = r * s, along = (end - c + 1) * s,
                          down = (last - r + 1) * s;
                if (vertical) {
                    AddRect(path, v, -u - along, v + down, -u);
                } else {
                    AddRect(path, u, v, u + along, v + down);
                }
                c = end;
            }
        }
        picture_.glyphs.push_back({{path.begin(), path.end()}});  // of the size it is
        known = static_cast<std::int16_t>(picture_.glyphs.size() - 1);
        return known;
    }

    // A text drawn again a few pixels off (the shadow of a 3D chart's note
    // first): found once, where it is drawn last.
    void ForgetShadow(const std::string& text, double left, double top) {
        constexpr double kNear = 8;
        constexpr std::ptrdiff_t kLookBack = 64;  // items: the shadow was drawn just before
        const auto end = picture_.items.rend() - picture_.items.rbegin() > kLookBack
                             ? picture_.items.rbegin() + kLookBack
                             : picture_.items.rend();
        for (auto it = picture_.items.rbegin(); it != end; ++it) {
            if (it->kind != VectorItem::Kind::Text || it->text != text) continue;
            if (std::abs(it->x - left) <= kNear && std::abs(it->y - top) <= kNear) it->text.clear();
            return;
        }
    }

    void ConsoleGlyph(const DrawOp& op) {
        const int column = op.n[0], row = op.n[1];
        if (column < 0 || column >= 80 || row < 0 || row >= 25) return;
        FillRect(column * 8, row * 14, column * 8 + 7, row * 14 + 13, {0}, -1);
        const auto& glyph = kFont8x14[static_cast<std::uint8_t>(op.n[2])];
        const VectorPaint ink{static_cast<std::uint8_t>(op.n[3] & 15)};
        for (int r = 0; r < 14; ++r)
            for (int c = 0; c < 8; ++c)
                if (glyph[r] & (0x80 >> c))
                    FillRect(column * 8 + c, row * 14 + r, column * 8 + c, row * 14 + r, ink, -1);
    }

    void FillPoly(const DrawOp& op) {
        if (op.points.empty()) return;
        Polygon(Add(VectorItem::Kind::Fill, FillPaint(), Clip()).path, op.points);
        for (std::size_t i = 0; i < op.points.size(); ++i) {
            const PointType& a = op.points[i];
            const PointType& b = op.points[i + 1 == op.points.size() ? 0 : i + 1];
            Line(a.x, a.y, b.x, b.y);
        }
    }

    void FloodFill(const DrawOp& op) {
        const std::array<int, 6>& n = op.n;
        const ViewPortType v = g_->getviewsettings();
        const std::int64_t x = AbsX(n[0]), y = AbsY(n[1]);
        const bool inside = v.clip ? x >= v.left && x <= v.right && y >= v.top && y <= v.bottom
                                   : x >= 0 && x <= g_->getmaxx() && y >= 0 && y <= g_->getmaxy();
        if (!inside || g_->getpixel(n[0], n[1]) == (n[2] & 15)) return;  // fills nothing
        if (told_) {
            FloodTold(n[2]);
        } else {
            TraceCall(op);
        }
    }

    void Curve(const DrawOp& op) {
        const std::array<int, 6>& n = op.n;
        const auto aspect = [](std::int64_t xr) {
            return xr * GraphicsKernel::kAspectX / GraphicsKernel::kAspectY;
        };
        switch (op.call) {
            case DrawCall::PieSlice: {
                const std::int64_t xr = std::llabs(std::int64_t{n[4]});
                ArcPath(Add(VectorItem::Kind::Fill, FillPaint(), Clip()).path, n[0], n[1], n[2],
                        n[3], static_cast<double>(xr), static_cast<double>(aspect(xr)), true);
                ArcStroke(n[0], n[1], n[2], n[3], xr, aspect(xr), false);
                return SliceRadii(n[0], n[1], n[2], n[3], xr, aspect(xr));
            }
            case DrawCall::Ellipse:
                return ArcStroke(n[0], n[1], n[2], n[3], std::abs(n[4]), std::abs(n[5]), false);
            case DrawCall::Arc: {
                const std::int64_t xr = std::llabs(std::int64_t{n[4]});
                return ArcStroke(n[0], n[1], n[2], n[3], xr, aspect(xr), false);
            }
            default: {
                const std::int64_t xr = std::llabs(std::int64_t{n[2]});
                return ArcStroke(n[0], n[1], 0, 360, xr, aspect(xr), false);
            }
        }
    }

    // The shapes of a call, made from the settings as they are before it.
    void MakeShapes(const DrawOp& op) {
        const std::array<int, 6>& n = op.n;
        switch (op.call) {
            case DrawCall::InitGraph:
            case DrawCall::ClearDevice:
                picture_.items.clear();  // hidden by what comes now
                FillRect(0, 0, GraphicsFrame::kWidth - 1, GraphicsFrame::kHeight - 1, {0}, -1);
                return;
            case DrawCall::ClearViewPort: {
                const ViewPortType v = g_->getviewsettings();
                FillRect(v.left, v.top, v.right, v.bottom, {0}, -1);
                return;
            }
            case DrawCall::PutPixel:
                FillRect(AbsX(n[0]), AbsY(n[1]), AbsX(n[0]), AbsY(n[1]),
                         {static_cast<std::uint8_t>(n[2] & 15)}, Clip());
                return;
            case DrawCall::Line:
                return Line(n[0], n[1], n[2], n[3]);
            case DrawCall::LineTo:
                return Line(g_->getx(), g_->gety(), n[0], n[1]);
            case DrawCall::Rectangle:
                Line(n[0], n[1], n[2], n[1]);
                Line(n[2], n[1], n[2], n[3]);
                Line(n[2], n[3], n[0], n[3]);
                Line(n[0], n[3], n[0], n[1]);
                return;
            case DrawCall::DrawPoly:
                for (std::size_t i = 1; i < op.points.size(); ++i)
                    Line(op.points[i - 1].x, op.points[i - 1].y, op.points[i].x, op.points[i].y);
                return;
            case DrawCall::Bar:
                return FillRect(AbsX(n[0]), AbsY(n[1]), AbsX(n[2]), AbsY(n[3]), FillPaint(),
                                Clip());
            case DrawCall::Bar3d:
                return Bar3d(op);
            case DrawCall::FillPoly:
                return FillPoly(op);
            case DrawCall::FloodFill:
                return FloodFill(op);
            case DrawCall::PieSlice:
            case DrawCall::Ellipse:
            case DrawCall::Arc:
            case DrawCall::Circle:
                return Curve(op);
            case DrawCall::OutTextXY:
                return Text(n[0], n[1], op.text);
            case DrawCall::OutText:
                return Text(g_->getx(), g_->gety(), op.text);
            case DrawCall::ConsoleGlyph:
                return ConsoleGlyph(op);
            case DrawCall::ScrollConsoleUp: {
                // Everything moves: the picture becomes the frame's pixels.
                ReplayCall(op, *g_);
                replayed_ = true;
                picture_.items.clear();
                auto blank = std::make_unique<GraphicsFrame>();
                blank->pixels.fill(0xFF);  // no entry: every pixel differs
                TracePixels(*blank, g_->frame());
                return;
            }
            case DrawCall::OutlinedPolygon:
                told_ = Told{op.call, op.points, {}};
                return;
            case DrawCall::OutlinedSlice:
                told_ = Told{op.call, {}, op.n};
                return;
            default:
                return;  // settings: the shadow kernel keeps them
        }
    }

    const DisplayList& list_;
    // The settings (and, as far as asked for, the pixels) as the calls
    // before the one being made shapes of leave them.
    std::unique_ptr<GraphicsKernel> g_;
    bool replayed_ = false;  // the call has been made on g_ already (to be traced)
    VectorPicture picture_;
    std::optional<Told> told_;
    // Font 0's glyph of each (code, size, direction) by its index, or -1;
    // the kernel's sizes are 1 to 10.
    static constexpr int kSizes = 10;
    std::vector<std::int16_t> glyphOfKey_ = std::vector<std::int16_t>(256 * kSizes * 2, -1);
    std::vector<PathStep> glyphPath_;     // the one being made
    std::vector<StrokeSegment> strokes_;  // a text's, kept for the next one's room
    std::vector<PixelRun> rows_, columns_;
    std::vector<std::pair<int, StrokeSegment>> slanted_;  // by width in twentieths
    std::vector<GraphicsKernel::TextBlock> blocks_;
};

}  // namespace

VectorPicture VectorReplay(const DisplayList& list) {
    return Replayer(list).Run();
}

}  // namespace charvo
