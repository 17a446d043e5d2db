#include "platform/svg/svg_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/graphics_frame.h"

namespace charvo {

namespace {

// The document's bytes as they are written: what the file gets, with no
// copy to make of them at the end.
class Bytes {
  public:
    void reserve(std::size_t size) { bytes_.resize(std::max(size, bytes_.size())); }
    Bytes& operator+=(char c) {
        *Room(1) = c;
        ++used_;
        return *this;
    }
    Bytes& operator+=(std::string_view text) {
        append(text.data(), text.data() + text.size());
        return *this;
    }
    void append(const char* from, const char* to) {
        const auto size = static_cast<std::size_t>(to - from);
        std::memcpy(Room(size), from, size);
        used_ += size;
    }
    // Room for `size` bytes written in place, up to the end that Wrote
    // is given: a number goes straight where it belongs.
    char* Room(std::size_t size) {
        if (bytes_.size() - used_ < size) bytes_.resize(std::max(bytes_.size() * 2, used_ + size));
        return reinterpret_cast<char*>(bytes_.data()) + used_;
    }
    void Wrote(const char* end) {
        used_ = static_cast<std::size_t>(end - reinterpret_cast<const char*>(bytes_.data()));
    }
    std::vector<std::uint8_t> Take() {
        bytes_.resize(used_);
        used_ = 0;
        return std::move(bytes_);
    }

  private:
    // The vector is all room, `used_` of it written: a small append is a
    // copy, not the vector's general insertion.
    std::vector<std::uint8_t> bytes_;
    std::size_t used_ = 0;
};

// The most a number, or two, take as written here.
constexpr std::size_t kNumberRoom = 24;
constexpr std::size_t kPairRoom = 2 * kNumberRoom;

// Coordinates are written as whole thousandths of a pixel: formatted as
// integers, the general formatting of a double being most of the time a
// picture takes to write, and relative steps taken between the rounded
// points, so that they add up to where the absolute ones would be.
std::int64_t Thousandths(double v) {
    const double t = v * 1000;
    if (!(std::abs(t) < 1e15)) {  // beyond any picture, kept on its side; or not a number
        constexpr std::int64_t kFar = 1'000'000'000'000'000;
        return t > 0 ? kFar : t < 0 ? -kFar : 0;
    }
    return static_cast<std::int64_t>(t + (t < 0 ? -0.5 : 0.5));  // half away from zero
}

// The digits of the numbers a picture is mostly made of, counted and
// written by table: whole pixels below 1000 ("0" to "999") and thousandths
// (".001" to ".999", none for 0), four bytes copied and the size added.
struct Written {
    std::array<char, 4> text;
    std::uint8_t size;
};

constexpr std::array<Written, 1000> WholeTable() {
    std::array<Written, 1000> table{};
    for (int n = 0; n < 1000; ++n) {
        Written& w = table[n];
        if (n >= 100) w.text[w.size++] = static_cast<char>('0' + n / 100);
        if (n >= 10) w.text[w.size++] = static_cast<char>('0' + n / 10 % 10);
        w.text[w.size++] = static_cast<char>('0' + n % 10);
    }
    return table;
}

// Without trailing zeros: 500 is ".5", 250 ".25".
constexpr std::array<Written, 1000> FractionTable() {
    std::array<Written, 1000> table{};
    for (int n = 1; n < 1000; ++n) {
        Written& w = table[n];
        w.text[w.size++] = '.';
        for (int rest = n, unit = 100; rest != 0; unit /= 10) {
            w.text[w.size++] = static_cast<char>('0' + rest / unit);
            rest %= unit;
        }
    }
    return table;
}

constexpr std::array<Written, 1000> kWholes = WholeTable();
constexpr std::array<Written, 1000> kFractions = FractionTable();

// A number of thousandths split once into what its digits are written
// from, so that counting them and writing them take no second division.
// Whole pixels of 1000 and more (beyond the screen) are written by the
// library.
struct Split {
    std::uint64_t whole;
    std::uint32_t fraction;
    bool negative;
};

constexpr std::uint64_t kTabledWholes = 1000;

inline Split SplitOf(std::int64_t n) {
    const std::uint64_t u =
        n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    // Within four million pixels either way the division is a 32-bit one.
    if (u < (std::uint64_t{1} << 32)) {
        const auto v = static_cast<std::uint32_t>(u);
        return {v / 1000, v % 1000, n < 0};
    }
    return {u / 1000, static_cast<std::uint32_t>(u % 1000), n < 0};
}

// Without trailing zeros nor a leading one ("-.5", "12.25"); returns the end.
inline char* Digits(char* at, const Split& n) {
    *at = '-';
    at += n.negative ? 1 : 0;
    if (n.whole >= kTabledWholes) {
        at = std::to_chars(at, at + 20, n.whole).ptr;
    } else if (n.whole != 0 || n.fraction == 0) {
        const Written& whole = kWholes[n.whole];
        std::memcpy(at, whole.text.data(), 4);
        at += whole.size;
    }
    const Written& part = kFractions[n.fraction];
    std::memcpy(at, part.text.data(), 4);
    return at + part.size;
}

char* Digits(char* at, std::int64_t n) {
    return Digits(at, SplitOf(n));
}

// What Digits writes, counted without writing it.
inline int DigitsSize(const Split& n) {
    int size = (n.negative ? 1 : 0) + kFractions[n.fraction].size;
    if (n.whole >= kTabledWholes) {
        char digits[20];
        size += static_cast<int>(std::to_chars(digits, digits + 20, n.whole).ptr - digits);
    } else if (n.whole != 0 || n.fraction == 0) {
        size += kWholes[n.whole].size;
    }
    return size;
}

void Number(Bytes& out, double v) {
    out.Wrote(Digits(out.Room(kNumberRoom), Thousandths(v)));
}

void Integer(Bytes& out, std::int64_t v) {
    char* at = out.Room(kNumberRoom);
    out.Wrote(std::to_chars(at, at + kNumberRoom, v).ptr);
}

// Two numbers; a minus sign parts them without a space.
inline char* Pair(char* at, const Split& x, const Split& y) {
    at = Digits(at, x);
    *at = ' ';
    at += y.negative ? 0 : 1;
    return Digits(at, y);
}

char* Pair(char* at, std::int64_t x, std::int64_t y) {
    return Pair(at, SplitOf(x), SplitOf(y));
}

inline int PairSize(const Split& x, const Split& y) {
    return DigitsSize(x) + (y.negative ? 0 : 1) + DigitsSize(y);
}

void Point(Bytes& out, double x, double y) {
    out.Wrote(Pair(out.Room(kPairRoom), Thousandths(x), Thousandths(y)));
}

void Escaped(Bytes& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
}

class SvgWriter {
  public:
    explicit SvgWriter(const VectorPicture& picture) : p_(picture) {}

    std::vector<std::uint8_t> Write() {
        out_.reserve(16384 + p_.items.size() * 64);
        out_ +=
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" "
            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"640\" height=\"350\" "
            "viewBox=\"0 0 640 350\" fill-rule=\"evenodd\">\n<title>";
        Escaped(out_, p_.title);
        out_ += "</title>\n";
        Definitions();
        int clip = -1;
        const std::vector<VectorItem>& items = p_.items;
        for (std::size_t i = 0; i < items.size();) {
            const VectorItem& item = items[i];
            if (item.kind == VectorItem::Kind::Text) {  // written last, over everything
                ++i;
                continue;
            }
            if (item.clip != clip) {
                EndGroup();
                SwitchClip(clip, item.clip);
            }
            if (Blocks(item)) {
                EndGroup();
                i = BlockFills(i);
                continue;
            }
            Item(item);
            ++i;
        }
        EndGroup();
        SwitchClip(clip, -1);
        Texts();
        out_ += "</svg>\n";
        return out_.Take();
    }

  private:
    // Out of the clip's group, if any, and into the next one's (none for
    // -1); `clip` follows.
    void SwitchClip(int& clip, int next) {
        if (clip >= 0) out_ += "</g>\n";
        clip = next;
        if (clip < 0) return;
        out_ += "<g clip-path=\"url(#c";
        Integer(out_, clip);
        out_ += ")\">\n";
    }

    // As three digits where it can be, as every PC colour can.
    void Colour(std::uint8_t entry) {
        static constexpr char kHex[] = "0123456789abcdef";
        const RgbColour c = kPcColours[p_.palette[entry & 15] & 15];
        const std::array<std::uint8_t, 3> parts = {c.r, c.g, c.b};
        const bool shortened =
            std::all_of(parts.begin(), parts.end(), [](auto v) { return v >> 4 == (v & 15); });
        out_ += '#';
        for (std::uint8_t v : parts) {
            if (!shortened) out_ += kHex[v >> 4];
            out_ += kHex[v & 15];
        }
    }

    // The clip rectangles and each pattern once, numbered as first used.
    void Definitions() {
        out_ += "<defs>\n";
        for (std::size_t i = 0; i < p_.clips.size(); ++i) {
            const VectorClip& c = p_.clips[i];
            out_ += "<clipPath id=\"c" + std::to_string(i) + "\"><rect x=\"" +
                    std::to_string(c.left) + "\" y=\"" + std::to_string(c.top) + "\" width=\"" +
                    std::to_string(c.right - c.left + 1) + "\" height=\"" +
                    std::to_string(c.bottom - c.top + 1) + "\"/></clipPath>\n";
        }
        // Glyphs as pixel squares, used wherever a text has them.
        for (std::size_t i = 0; i < p_.glyphs.size(); ++i) {
            if (p_.glyphs[i].path.empty()) continue;  // a space: placed nowhere
            out_ += "<path id=\"g" + std::to_string(i) + "\" shape-rendering=\"crispEdges\"";
            Path(p_.glyphs[i].path);
            out_ += "/>\n";
        }
        for (const VectorItem& item : p_.items) {
            if (item.kind != VectorItem::Kind::Fill || !item.paint.patterned) continue;
            const auto key = std::make_pair(item.paint.rows, item.paint.colour);
            if (patterns_.count(key) != 0) continue;
            const int id = static_cast<int>(patterns_.size());
            patterns_[key] = id;
            out_ += "<pattern id=\"p" + std::to_string(id) +
                    "\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\" "
                    "shape-rendering=\"crispEdges\"><rect width=\"8\" height=\"8\" fill=\"";
            Colour(0);
            out_ += "\"/><path fill=\"";
            Colour(item.paint.colour);
            out_ += "\" d=\"";
            for (int r = 0; r < 8; ++r) {
                for (int c = 0; c < 8; ++c) {
                    if (!(item.paint.rows[r] & (0x80 >> c))) continue;
                    int end = c;
                    while (end + 1 < 8 && (item.paint.rows[r] & (0x80 >> (end + 1))))
                        ++end;
                    out_ += "M" + std::to_string(c) + " " + std::to_string(r) + "h" +
                            std::to_string(end - c + 1) + "v1h-" + std::to_string(end - c + 1) +
                            "z";
                    c = end;
                }
            }
            out_ += "\"/></pattern>\n";
        }
        out_ += "</defs>\n";
    }

    // Pixel squares only: drawn without smoothing, so that they stay the
    // screen's pixels at any size.
    // Where a path's pen is, in thousandths, and where its figure began.
    struct Pen {
        std::int64_t x = 0, y = 0, startX = 0, startY = 0;
    };

    // A step to (x, y) as `command` takes it, absolute or relative to the
    // pen, whichever is shorter (counted first, then written once).
    void To(Pen& pen, char command, std::int64_t x, std::int64_t y) {
        char* at = out_.Room(1 + kPairRoom);
        if (command == 'H' || command == 'V') {
            const bool across = command == 'H';
            const Split absolute = SplitOf(across ? x : y);
            const Split relative = SplitOf(across ? x - pen.x : y - pen.y);
            const bool shorter = DigitsSize(relative) < DigitsSize(absolute);
            *at++ = shorter ? static_cast<char>(command - 'A' + 'a') : command;
            at = Digits(at, shorter ? relative : absolute);
        } else {
            const Split ax = SplitOf(x), ay = SplitOf(y);
            const Split rx = SplitOf(x - pen.x), ry = SplitOf(y - pen.y);
            const bool shorter = PairSize(rx, ry) < PairSize(ax, ay);
            *at++ = shorter ? static_cast<char>(command - 'A' + 'a') : command;
            at = shorter ? Pair(at, rx, ry) : Pair(at, ax, ay);
        }
        out_.Wrote(at);
        pen.x = x;
        pen.y = y;
    }

    void Path(const std::vector<PathStep>& path) {
        out_ += " d=\"";
        Pen pen;
        PathData(path, pen);
        out_ += '"';
    }

    void PathData(const std::vector<PathStep>& path, Pen& pen) {
        for (const PathStep& step : path) {
            const std::int64_t x = Thousandths(step.x), y = Thousandths(step.y);
            switch (step.kind) {
                case PathStep::Kind::Move:
                    To(pen, 'M', x, y);
                    pen.startX = x;
                    pen.startY = y;
                    break;
                case PathStep::Kind::Line:
                    if (y == pen.y && x != pen.x) {
                        To(pen, 'H', x, y);
                    } else if (x == pen.x && y != pen.y) {
                        To(pen, 'V', x, y);
                    } else {
                        To(pen, 'L', x, y);
                    }
                    break;
                case PathStep::Kind::Arc:
                    Arc(step, pen);
                    break;
                case PathStep::Kind::Close:
                    out_ += 'Z';
                    pen.x = pen.startX;
                    pen.y = pen.startY;
                    break;
            }
        }
    }

    // An arc counter-clockwise as the screen shows it: sweep flag 0 in the
    // y-down view box; a whole turn as two halves.
    void Arc(const PathStep& a, Pen& pen) {
        auto piece = [&](double to, bool large) {
            const double t = to * M_PI / 180;
            out_ += 'A';
            Point(out_, a.rx, a.ry);
            out_ += large ? " 0 1 0 " : " 0 0 0 ";
            const std::int64_t x = Thousandths(a.x + a.rx * std::cos(t));
            const std::int64_t y = Thousandths(a.y - a.ry * std::sin(t));
            out_.Wrote(Pair(out_.Room(kPairRoom), x, y));
            pen.x = x;
            pen.y = y;
        };
        if (a.to - a.from >= 360) {
            piece(a.from + 180, false);
            piece(a.from + 360, false);
            return;
        }
        if (a.to - a.from <= 0) return;
        piece(a.to, a.to - a.from > 180);
    }

    void Fill(const VectorPaint& paint) {
        out_ += " fill=\"";
        if (paint.patterned) {
            out_ += "url(#p";
            Integer(out_, patterns_.at({paint.rows, paint.colour}));
            out_ += ')';
        } else {
            Colour(paint.colour);
        }
        out_ += '"';
    }

    // Strokes one after another in a colour share a group that says it, and
    // so do the glyphs of texts one after another in a colour.
    enum class Group : std::uint8_t { None, Strokes, Glyphs };

    void Open(Group group, std::uint8_t colour) {
        if (group_ == group && groupColour_ == colour) return;
        EndGroup();
        out_ += group == Group::Strokes ? "<g fill=\"none\" stroke=\"" : "<g fill=\"";
        Colour(colour);
        out_ += "\">\n";
        group_ = group;
        groupColour_ = colour;
    }

    void EndGroup() {
        if (group_ == Group::None) return;
        out_ += "</g>\n";
        group_ = Group::None;
    }

    // A fill of pixel squares only, each one's corners in the same turn:
    // several such fills together are one path whose parts may overlap,
    // filled by the nonzero rule.
    static bool Blocks(const VectorItem& item) {
        using Kind = PathStep::Kind;
        const std::vector<PathStep>& path = item.path;
        if (item.kind != VectorItem::Kind::Fill || path.empty() || path.size() % 5 != 0)
            return false;
        if (!OnPixelEdges(path)) return false;
        for (std::size_t i = 0; i < path.size(); i += 5) {
            const PathStep* s = &path[i];
            if (s[0].kind != Kind::Move || s[1].kind != Kind::Line || s[2].kind != Kind::Line ||
                s[3].kind != Kind::Line || s[4].kind != Kind::Close)
                return false;
            if (!(s[1].x > s[0].x && s[1].y == s[0].y && s[2].x == s[1].x && s[2].y > s[1].y &&
                  s[3].x == s[0].x && s[3].y == s[2].y))
                return false;
        }
        return true;
    }

    // The block fills from `first` on in its paint and clip, as one path;
    // returns the item after them.
    std::size_t BlockFills(std::size_t first) {
        const std::vector<VectorItem>& items = p_.items;
        const VectorItem& head = items[first];
        out_ += "<path shape-rendering=\"crispEdges\" fill-rule=\"nonzero\"";
        Fill(head.paint);
        out_ += " d=\"";
        Pen pen;
        std::size_t i = first;
        // The texts between them draw nothing here: they are written last.
        for (; i < items.size(); ++i) {
            const VectorItem& item = items[i];
            if (item.kind == VectorItem::Kind::Text) continue;
            if (item.paint != head.paint || item.clip != head.clip || !Blocks(item)) break;
            PathData(item.path, pen);
        }
        out_ += "\"/>\n";
        return i;
    }

    void Item(const VectorItem& item) {
        switch (item.kind) {
            case VectorItem::Kind::Fill:
                EndGroup();
                out_ += "<path";
                if (OnPixelEdges(item.path)) out_ += " shape-rendering=\"crispEdges\"";
                Fill(item.paint);
                Path(item.path);
                out_ += "/>\n";
                return;
            case VectorItem::Kind::Stroke:
                Open(Group::Strokes, item.paint.colour);
                out_ += "<path";
                if (item.width != 1) {
                    out_ += " stroke-width=\"";
                    Number(out_, item.width);
                    out_ += '"';
                }
                if (!item.dashes.empty()) {
                    out_ += " stroke-dasharray=\"";
                    for (std::size_t i = 0; i < item.dashes.size(); ++i) {
                        if (i > 0) out_ += ' ';
                        Number(out_, item.dashes[i]);
                    }
                    out_ += "\" stroke-dashoffset=\"";
                    Number(out_, item.dashOffset);
                    out_ += '"';
                }
                Path(item.path);
                out_ += "/>\n";
                return;
            case VectorItem::Kind::Text:
                return;  // written last
            case VectorItem::Kind::Glyphs:
                if (item.places.empty()) return;
                Open(Group::Glyphs, item.paint.colour);
                for (const VectorItem::Place& place : item.places) {
                    out_ += "<use xlink:href=\"#g";
                    Integer(out_, place.glyph);
                    out_ += "\" x=\"";
                    Integer(out_, place.x);
                    out_ += "\" y=\"";
                    Integer(out_, place.y);
                    out_ += "\"/>";
                }
                out_ += '\n';
                return;
        }
    }

    // The texts over everything, as wide as their glyphs and not drawn, in
    // one group that says what they share; in their clips, so that a text
    // clipped away is not found either.
    void Texts() {
        const std::int64_t size = CommonTextSize();
        if (size < 0) return;
        out_ += "<g fill-opacity=\"0\" font-family=\"monospace\" font-size=\"";
        out_.Wrote(Digits(out_.Room(kNumberRoom), size));
        out_ += "\">\n";
        int clip = -1;
        for (const VectorItem& item : p_.items) {
            if (item.kind != VectorItem::Kind::Text || item.text.empty()) continue;
            if (item.clip != clip) SwitchClip(clip, item.clip);
            Text(item, size);
        }
        SwitchClip(clip, -1);
        out_ += "</g>\n";
    }

    // The size most of the texts have, which their group then says, in
    // thousandths; -1 when there is no text.
    std::int64_t CommonTextSize() const {
        std::map<std::int64_t, int> counts;
        for (const VectorItem& item : p_.items)
            if (item.kind == VectorItem::Kind::Text && !item.text.empty())
                ++counts[Thousandths(item.across)];
        const auto most = std::max_element(counts.begin(), counts.end(),
                                           [](auto& a, auto& b) { return a.second < b.second; });
        return most == counts.end() ? -1 : most->first;
    }

    // Spaces kept only where a viewer would otherwise drop them: at either
    // end or more than one together.
    static bool SpacesToKeep(std::string_view text) {
        return text.front() == ' ' || text.back() == ' ' || text.find("  ") != std::string::npos;
    }

    // `size` the group's, said again only by a text of another.
    void Text(const VectorItem& item, std::int64_t size) {
        out_ += SpacesToKeep(item.text) ? "<text xml:space=\"preserve\"" : "<text";
        if (const std::int64_t own = Thousandths(item.across); own != size) {
            out_ += " font-size=\"";
            out_.Wrote(Digits(out_.Room(kNumberRoom), own));
            out_ += '"';
        }
        out_ += " textLength=\"";
        Number(out_, item.along);
        out_ += "\" lengthAdjust=\"spacingAndGlyphs\"";
        const double baseline = item.across * 0.8;
        if (item.upwards) {
            out_ += " transform=\"translate(";
            Point(out_, item.x + baseline, item.y + item.along);
            out_ += ") rotate(-90)\">";
        } else {
            out_ += " x=\"";
            Number(out_, item.x);
            out_ += "\" y=\"";
            Number(out_, item.y + baseline);
            out_ += "\">";
        }
        Escaped(out_, item.text);
        out_ += "</text>\n";
    }

    const VectorPicture& p_;
    Bytes out_;
    std::map<std::pair<std::array<std::uint8_t, 8>, std::uint8_t>, int> patterns_;
    Group group_ = Group::None;     // the open group, of
    std::uint8_t groupColour_ = 0;  // this colour entry
};

}  // namespace

std::vector<std::uint8_t> SvgDocument(const VectorPicture& picture) {
    return SvgWriter(picture).Write();
}

}  // namespace charvo
