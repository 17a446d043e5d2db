#include "platform/svg/svg_writer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "platform/graphics_frame.h"

namespace charvo {

namespace {

// Coordinates to a thousandth of a pixel, without trailing zeros: as
// thousandths in an integer, the general formatting of a double being most
// of the time a picture takes to write.
void Number(std::string& out, double v) {
    const double thousandths = std::round(v * 1000);
    if (!(std::abs(thousandths) < 1e15)) {  // beyond any picture; or not a number
        char buffer[32];
        auto [end, ec] =
            std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 0);
        if (ec == std::errc()) out.append(buffer, end);
        return;
    }
    auto n = static_cast<std::int64_t>(thousandths);
    if (n < 0) {
        out += '-';
        n = -n;
    }
    char buffer[24];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, n / 1000).ptr;
    if (int fraction = static_cast<int>(n % 1000); fraction != 0) {
        *end++ = '.';
        for (int unit = 100; fraction != 0; unit /= 10) {
            *end++ = static_cast<char>('0' + fraction / unit);
            fraction %= unit;
        }
    }
    out.append(buffer, end);
}

void Integer(std::string& out, std::int64_t v) {
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

void Point(std::string& out, double x, double y) {
    Number(out, x);
    out += ' ';
    Number(out, y);
}

void Escaped(std::string& out, std::string_view text) {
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

    std::string Write() {
        out_.reserve(16384 + p_.items.size() * 64);
        out_ +=
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" "
            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"640\" height=\"350\" "
            "viewBox=\"0 0 640 350\">\n<title>";
        Escaped(out_, p_.title);
        out_ += "</title>\n";
        Definitions();
        int clip = -1;
        for (const VectorItem& item : p_.items) {
            if (item.clip != clip) {
                if (clip >= 0) out_ += "</g>\n";
                clip = item.clip;
                if (clip >= 0) {
                    out_ += "<g clip-path=\"url(#c";
                    Integer(out_, clip);
                    out_ += ")\">\n";
                }
            }
            Item(item);
        }
        if (clip >= 0) out_ += "</g>\n";
        out_ += "</svg>\n";
        return std::move(out_);
    }

  private:
    void Colour(std::uint8_t entry) {
        static constexpr char kHex[] = "0123456789abcdef";
        const RgbColour c = kPcColours[p_.palette[entry & 15] & 15];
        out_ += '#';
        for (std::uint8_t v : {c.r, c.g, c.b}) {
            out_ += kHex[v >> 4];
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
    static bool OnPixelEdges(const std::vector<PathStep>& path) {
        for (const PathStep& step : path) {
            if (step.kind == PathStep::Kind::Arc) return false;
            if (step.x != std::floor(step.x) || step.y != std::floor(step.y)) return false;
        }
        return true;
    }

    void Path(const std::vector<PathStep>& path) {
        out_ += " d=\"";
        double x = 0, y = 0;
        for (const PathStep& step : path) {
            switch (step.kind) {
                case PathStep::Kind::Move:
                    out_ += 'M';
                    Point(out_, step.x, step.y);
                    x = step.x;
                    y = step.y;
                    break;
                case PathStep::Kind::Line:
                    if (step.y == y && step.x != x) {
                        out_ += 'H';
                        Number(out_, step.x);
                    } else if (step.x == x && step.y != y) {
                        out_ += 'V';
                        Number(out_, step.y);
                    } else {
                        out_ += 'L';
                        Point(out_, step.x, step.y);
                    }
                    x = step.x;
                    y = step.y;
                    break;
                case PathStep::Kind::Arc:
                    Arc(step, x, y);
                    break;
                case PathStep::Kind::Close:
                    out_ += 'Z';
                    break;
            }
        }
        out_ += '"';
    }

    // An arc counter-clockwise as the screen shows it: sweep flag 0 in the
    // y-down view box; a whole turn as two halves.
    void Arc(const PathStep& a, double& x, double& y) {
        auto at = [&](double degrees) {
            const double t = degrees * M_PI / 180;
            return std::make_pair(a.x + a.rx * std::cos(t), a.y - a.ry * std::sin(t));
        };
        auto piece = [&](double to, bool large) {
            const auto [ex, ey] = at(to);
            out_ += 'A';
            Point(out_, a.rx, a.ry);
            out_ += large ? " 0 1 0 " : " 0 0 0 ";
            Point(out_, ex, ey);
            x = ex;
            y = ey;
        };
        if (a.to - a.from >= 360) {
            piece(a.from + 180, false);
            piece(a.from + 360, false);
            return;
        }
        if (a.to - a.from <= 0) return;
        piece(a.to, a.to - a.from > 180);
    }

    void Item(const VectorItem& item) {
        switch (item.kind) {
            case VectorItem::Kind::Fill:
                out_ += "<path";
                if (OnPixelEdges(item.path)) out_ += " shape-rendering=\"crispEdges\"";
                out_ += " fill-rule=\"evenodd\" fill=\"";
                if (item.paint.patterned) {
                    out_ += "url(#p";
                    Integer(out_, patterns_.at({item.paint.rows, item.paint.colour}));
                    out_ += ')';
                } else {
                    Colour(item.paint.colour);
                }
                out_ += '"';
                Path(item.path);
                out_ += "/>\n";
                return;
            case VectorItem::Kind::Stroke:
                out_ += "<path fill=\"none\" stroke=\"";
                Colour(item.paint.colour);
                out_ += '"';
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
                Text(item);
                return;
            case VectorItem::Kind::Glyphs:
                if (item.places.empty()) return;
                out_ += "<g fill=\"";
                Colour(item.paint.colour);
                out_ += "\">";
                for (const VectorItem::Place& place : item.places) {
                    out_ += "<use xlink:href=\"#g";
                    Integer(out_, place.glyph);
                    out_ += "\" x=\"";
                    Integer(out_, place.x);
                    out_ += "\" y=\"";
                    Integer(out_, place.y);
                    out_ += "\"/>";
                }
                out_ += "</g>\n";
                return;
        }
    }

    // Over the glyphs, as wide as they are, and not drawn.
    void Text(const VectorItem& item) {
        if (item.text.empty()) return;
        out_ +=
            "<text xml:space=\"preserve\" fill-opacity=\"0\" font-family=\"monospace\" "
            "font-size=\"";
        Number(out_, item.across);
        out_ += "\" textLength=\"";
        Number(out_, item.along);
        out_ += "\" lengthAdjust=\"spacingAndGlyphs\"";
        const double baseline = item.across * 0.8;
        if (item.upwards) {
            out_ += " transform=\"translate(";
            Point(out_, item.x + baseline, item.y + item.along);
            out_ += ") rotate(-90)\" x=\"0\" y=\"0\">";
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
    std::string out_;
    std::map<std::pair<std::array<std::uint8_t, 8>, std::uint8_t>, int> patterns_;
};

}  // namespace

std::string SvgDocument(const VectorPicture& picture) {
    return SvgWriter(picture).Write();
}

}  // namespace charvo
