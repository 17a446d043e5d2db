#include "graphics/stroke_glyph_cache.h"

#include <algorithm>

#include "graphics/line_walk.h"
#include "platform/graphics_frame.h"

namespace charvo {

namespace {

constexpr int kNaturalSize = 4;

// Scale of each stroked size against the natural size 4: the small sizes
// shrink gently so that they stay legible, the large ones grow evenly.
constexpr double kStrokeSizeScale[11] = {
    1.0,  // size 0 acts as the natural size
    0.5, 0.625, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0,
};

}  // namespace

double StrokeFontScale(int font, int charsize) {
    return kStrokeFonts[font - 1].naturalScale * kStrokeSizeScale[charsize];
}

StrokeGlyphCache::Face& StrokeGlyphCache::FaceFor(int font, int charsize, bool vertical) {
    const int size = charsize == 0 ? kNaturalSize : charsize;
    const int slot = ((font - 1) * kSizes + (size - 1)) * 2 + (vertical ? 1 : 0);
    if (faceOfSlot_[slot] < 0) {
        // The slot names the face only once it is there: out of memory, the
        // cache stays as it was.
        faces_.emplace_back(kStrokeFonts[font - 1], StrokeFontScale(font, size), vertical);
        faceOfSlot_[slot] = static_cast<std::int16_t>(faces_.size() - 1);
    }
    return faces_[faceOfSlot_[slot]];
}

StrokeGlyphCache::Face::Face(const StrokeFont& font, double scale, bool vertical)
    : font_(&font), scale_(scale), vertical_(vertical) {
    for (int g = 0; g < kStrokeGlyphCount; ++g)
        advance_[g] = StrokePixels((font.glyphs[g].right - font.glyphs[g].left) * scale);
}

StrokeGlyphCache::Glyph StrokeGlyphCache::Face::Get(std::uint8_t byte) {
    const int glyph = font_->glyphForByte[byte];
    Image& image = images_[glyph];
    if (!image.drawn) Draw(glyph, image);
    return Glyph{
        std::span<const Run>(runs_.data() + image.firstRun, image.runCount),
        std::span<const std::int32_t>(offsets_.data() + image.firstOffset, image.offsetCount),
        image.left,
        image.top,
        image.right,
        image.bottom,
        advance_[glyph]};
}

// Vertices are rounded from the glyph's top left as text used to round them
// one by one; the strokes between them are walked like any one-pixel line
// into a small bitmap of the glyph, whose rows become the runs.
// Each vertex of a glyph as a pixel offset from the pen point, or a pen lift.
std::vector<StrokeGlyphCache::Face::Vertex> StrokeGlyphCache::Face::Vertices(int glyph) const {
    const StrokeGlyph& shape = font_->glyphs[glyph];
    std::vector<Vertex> vertices;
    vertices.reserve(shape.count);
    for (int i = 0; i < shape.count; ++i) {
        const StrokePoint& p = font_->points[shape.first + i];
        if (p.x == kPenUp) {
            vertices.push_back(Vertex{0, 0, true});
            continue;
        }
        const int u = StrokePixels((p.x - shape.left) * scale_);
        const int v = StrokePixels((p.y - font_->capTop) * scale_);
        // Turned a quarter turn to the left, local (u, v) lands one row up.
        vertices.push_back(Vertex{vertical_ ? v : u, vertical_ ? -u - 1 : v, false});
    }
    return vertices;
}

void StrokeGlyphCache::Face::Strokes(std::uint8_t byte, std::vector<StrokeSegment>& out) const {
    bool penDown = false;
    Vertex last{0, 0, true};
    for (const Vertex& vertex : Vertices(font_->glyphForByte[byte])) {
        if (vertex.penUp) {
            penDown = false;
            continue;
        }
        const Vertex& from = penDown ? last : vertex;
        out.push_back(StrokeSegment{from.x, from.y, vertex.x, vertex.y});
        penDown = true;
        last = vertex;
    }
}

void StrokeGlyphCache::Face::Draw(int glyph, Image& image) {
    image.firstRun = static_cast<std::uint32_t>(runs_.size());
    image.firstOffset = static_cast<std::uint32_t>(offsets_.size());
    const std::vector<Vertex> vertices = Vertices(glyph);
    int minX = 0, minY = 0, maxX = -1, maxY = -1;
    for (const Vertex& vertex : vertices) {
        if (vertex.penUp) continue;
        if (maxX < minX) {
            minX = maxX = vertex.x;
            minY = maxY = vertex.y;
        }
        minX = std::min(minX, vertex.x);
        maxX = std::max(maxX, vertex.x);
        minY = std::min(minY, vertex.y);
        maxY = std::max(maxY, vertex.y);
    }
    if (maxX < minX) {  // the blank
        image.drawn = true;
        return;
    }
    image.left = static_cast<std::int16_t>(minX);
    image.top = static_cast<std::int16_t>(minY);
    image.right = static_cast<std::int16_t>(maxX);
    image.bottom = static_cast<std::int16_t>(maxY);

    // A line's pixels lie within its end points' box, so within the glyph's.
    const int width = maxX - minX + 1;
    const int height = maxY - minY + 1;
    std::vector<std::uint8_t> ink(static_cast<std::size_t>(width) * height, 0);
    auto set = [&](std::int64_t x, std::int64_t y) { ink[(y - minY) * width + (x - minX)] = 1; };
    bool penDown = false;
    Vertex last{0, 0, true};
    for (const Vertex& vertex : vertices) {
        if (vertex.penUp) {
            penDown = false;
            continue;
        }
        if (penDown) {
            const LineWalk walk = LineWalk::Between(last.x, last.y, vertex.x, vertex.y);
            walk.Steps(0, walk.n, 0, walk.n, [&](std::int64_t major, std::int64_t minor, auto) {
                if (walk.xMajor) {
                    set(major, minor);
                } else {
                    set(minor, major);
                }
            });
        } else {
            set(vertex.x, vertex.y);
        }
        penDown = true;
        last = vertex;
    }

    for (int row = 0; row < height; ++row) {
        const std::uint8_t* line = &ink[static_cast<std::size_t>(row) * width];
        for (int x = 0; x < width; ++x) {
            if (!line[x]) continue;
            int end = x;
            while (end + 1 < width && line[end + 1])
                ++end;
            runs_.push_back(Run{static_cast<std::int16_t>(row + minY),
                                static_cast<std::int16_t>(x + minX),
                                static_cast<std::int16_t>(end + minX)});
            for (int k = x; k <= end; ++k)
                offsets_.push_back((row + minY) * GraphicsFrame::kWidth + k + minX);
            x = end;
        }
    }
    image.runCount = static_cast<std::uint16_t>(runs_.size() - image.firstRun);
    image.offsetCount = static_cast<std::uint16_t>(offsets_.size() - image.firstOffset);
    // Drawn only when whole: a glyph cut short by memory is drawn again.
    image.drawn = true;
}

}  // namespace charvo
