#include "platform/pdf/pdf_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <new>
#include <utility>

#include "platform/deferred_start.h"
#include "platform/graphics_frame.h"

namespace charvo {

namespace {

constexpr double kMargin = 36;  // half an inch round the chart on a sheet

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    // No exception may leave through cairo's own frames.
    try {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
        bytes->insert(bytes->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
}

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PatternFree {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};

class PdfPainter {
  public:
    PdfPainter(const VectorPicture& p, cairo_t* cr) : p_(p), cr_(cr) {}

    void Paint() {
        // The texts first: the picture's first shape, the cleared screen,
        // then hides them, and a reader still finds them.
        for (const VectorItem& item : p_.items)
            if (item.kind == VectorItem::Kind::Text) Text(item);
        // One clip for each run of shapes under the same view port.
        int clip = -1;
        cairo_save(cr_);
        for (const VectorItem& item : p_.items) {
            if (item.kind == VectorItem::Kind::Text) continue;
            if (item.clip != clip) {
                cairo_restore(cr_);
                cairo_save(cr_);
                clip = item.clip;
                if (clip >= 0) {
                    const VectorClip& c = p_.clips[static_cast<std::size_t>(clip)];
                    cairo_rectangle(cr_, c.left, c.top, c.right - c.left + 1, c.bottom - c.top + 1);
                    cairo_clip(cr_);
                }
            }
            Shape(item);
        }
        cairo_restore(cr_);
    }

  private:
    void Shape(const VectorItem& item) {
        if (item.kind == VectorItem::Kind::Glyphs) {
            for (const VectorItem::Place& place : item.places) {
                cairo_set_source_surface(cr_, GlyphSurface(place.glyph, item.paint.colour), place.x,
                                         place.y);
                cairo_paint(cr_);
            }
            return;
        }
        if (item.kind == VectorItem::Kind::Fill && OnPixelEdges(item.path)) {
            cairo_new_path(cr_);
            InsetPath(item.path);
        } else {
            Path(item.path);
        }
        if (item.kind == VectorItem::Kind::Fill) {
            Paint(item.paint);
            cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr_);
            return;
        }
        SetColour(item.paint.colour);
        // Half as wide: a viewer that paints every pixel a stroke touches
        // (poppler without smoothing) paints a line of the screen's one
        // pixel about one pixel wide, not two.
        cairo_set_line_width(cr_, item.width * 0.5);
        cairo_set_dash(cr_, item.dashes.data(), static_cast<int>(item.dashes.size()),
                       item.dashOffset);
        cairo_stroke(cr_);
    }

    // A glyph in a colour, drawn once: the document then holds it once and
    // shows it wherever a text has it.
    cairo_surface_t* GlyphSurface(int glyph, std::uint8_t colour) {
        const auto key = std::make_pair(glyph, colour);
        auto found = glyphs_.find(key);
        if (found != glyphs_.end()) return found->second.get();
        const std::vector<PathStep>& path = p_.glyphs[static_cast<std::size_t>(glyph)].path;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        for (const PathStep& step : path) {
            if (step.kind == PathStep::Kind::Close) continue;
            x1 = std::min(x1, step.x);
            y1 = std::min(y1, step.y);
            x2 = std::max(x2, step.x);
            y2 = std::max(y2, step.y);
        }
        const cairo_rectangle_t box{x1, y1, x2 - x1, y2 - y1};
        std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
            cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &box));
        cairo_t* outer = cr_;
        std::unique_ptr<cairo_t, ContextFree> inner(cairo_create(surface.get()));
        cr_ = inner.get();
        cairo_new_path(cr_);
        InsetPath(path);
        SetColour(colour);
        cairo_fill(cr_);
        cr_ = outer;
        return glyphs_.emplace(key, std::move(surface)).first->second.get();
    }

    void SetColour(std::uint8_t entry) {
        const RgbColour c = kPcColours[p_.palette[entry & 15] & 15];
        cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0);
    }

    // A pattern is an 8x8 image tiled from the screen's origin, each pixel
    // kept as a square.
    void Paint(const VectorPaint& paint) {
        if (!paint.patterned) {
            SetColour(paint.colour);
            return;
        }
        const auto key = std::make_pair(paint.rows, paint.colour);
        auto found = patterns_.find(key);
        if (found == patterns_.end()) {
            // Drawn as shapes, not as an image a viewer would smooth.
            const cairo_rectangle_t tileBox{0, 0, 8, 8};
            std::unique_ptr<cairo_surface_t, SurfaceFree> tile(
                cairo_recording_surface_create(CAIRO_CONTENT_COLOR, &tileBox));
            std::unique_ptr<cairo_t, ContextFree> t(cairo_create(tile.get()));
            const RgbColour ink = kPcColours[p_.palette[paint.colour & 15] & 15];
            const RgbColour ground = kPcColours[p_.palette[0] & 15];
            cairo_set_source_rgb(t.get(), ground.r / 255.0, ground.g / 255.0, ground.b / 255.0);
            cairo_paint(t.get());
            cairo_set_source_rgb(t.get(), ink.r / 255.0, ink.g / 255.0, ink.b / 255.0);
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c)
                    if (paint.rows[r] & (0x80 >> c))
                        cairo_rectangle(t.get(), c + 0.1, r + 0.1, 0.8, 0.8);
            cairo_fill(t.get());
            std::unique_ptr<cairo_pattern_t, PatternFree> pattern(
                cairo_pattern_create_for_surface(tile.get()));
            cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
            found = patterns_.emplace(key, std::move(pattern)).first;
        }
        cairo_set_source(cr_, found->second.get());
    }

    static bool OnPixelEdges(const std::vector<PathStep>& path) {
        for (const PathStep& step : path) {
            if (step.kind == PathStep::Kind::Arc) return false;
            if (step.x != std::floor(step.x) || step.y != std::floor(step.y)) return false;
        }
        return true;
    }

    // Pixel squares a hair inside their edges: a viewer that paints every
    // pixel a shape touches (poppler without smoothing) then paints just
    // those pixels, and one that paints the pixels whose centres are inside
    // paints the same.
    void InsetPath(const std::vector<PathStep>& path) {
        constexpr double kHair = 1.0 / 64;
        for (std::size_t first = 0; first < path.size();) {
            std::size_t end = first + 1;
            while (end < path.size() && path[end].kind != PathStep::Kind::Move)
                ++end;
            double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
            for (std::size_t i = first; i < end; ++i) {
                if (path[i].kind == PathStep::Kind::Close) continue;
                x1 = std::min(x1, path[i].x);
                y1 = std::min(y1, path[i].y);
                x2 = std::max(x2, path[i].x);
                y2 = std::max(y2, path[i].y);
            }
            auto in = [&](double v, double lo, double hi) {
                return v == lo ? v + kHair : v == hi ? v - kHair : v;
            };
            for (std::size_t i = first; i < end; ++i) {
                const PathStep& step = path[i];
                if (step.kind == PathStep::Kind::Close) {
                    cairo_close_path(cr_);
                } else if (step.kind == PathStep::Kind::Move) {
                    cairo_move_to(cr_, in(step.x, x1, x2), in(step.y, y1, y2));
                } else {
                    cairo_line_to(cr_, in(step.x, x1, x2), in(step.y, y1, y2));
                }
            }
            first = end;
        }
    }

    void Path(const std::vector<PathStep>& path) {
        cairo_new_path(cr_);
        for (const PathStep& step : path) {
            switch (step.kind) {
                case PathStep::Kind::Move:
                    cairo_move_to(cr_, step.x, step.y);
                    break;
                case PathStep::Kind::Line:
                    cairo_line_to(cr_, step.x, step.y);
                    break;
                case PathStep::Kind::Arc:
                    Arc(step);
                    break;
                case PathStep::Kind::Close:
                    cairo_close_path(cr_);
                    break;
            }
        }
    }

    // Counter-clockwise as the screen shows it, so clockwise in cairo's
    // y-down angles; an ellipse is a unit circle stretched.
    void Arc(const PathStep& a) {
        const double from = -a.from * M_PI / 180, to = -a.to * M_PI / 180;
        if (a.rx <= 0 || a.ry <= 0) {
            cairo_line_to(cr_, a.x + a.rx * std::cos(to), a.y + a.ry * std::sin(to));
            return;
        }
        cairo_matrix_t saved;
        cairo_get_matrix(cr_, &saved);
        cairo_translate(cr_, a.x, a.y);
        cairo_scale(cr_, a.rx, a.ry);
        cairo_arc_negative(cr_, 0, 0, 1, from, to);
        cairo_set_matrix(cr_, &saved);
    }

    void Text(const VectorItem& item) {
        if (item.text.empty() || item.along <= 0 || item.across <= 0) return;
        cairo_save(cr_);
        cairo_select_font_face(cr_, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_, item.across);
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, item.text.c_str(), &extents);
        const double baseline = item.across * 0.8;
        if (item.upwards) {
            cairo_translate(cr_, item.x + baseline, item.y + item.along);
            cairo_rotate(cr_, -M_PI / 2);
        } else {
            cairo_translate(cr_, item.x, item.y + baseline);
        }
        if (extents.x_advance > 0) cairo_scale(cr_, item.along / extents.x_advance, 1);
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_move_to(cr_, 0, 0);
        cairo_show_text(cr_, item.text.c_str());
        cairo_restore(cr_);
    }

    const VectorPicture& p_;
    cairo_t* cr_;
    std::map<std::pair<std::array<std::uint8_t, 8>, std::uint8_t>,
             std::unique_ptr<cairo_pattern_t, PatternFree>>
        patterns_;
    std::map<std::pair<int, std::uint8_t>, std::unique_ptr<cairo_surface_t, SurfaceFree>> glyphs_;
};

}  // namespace

std::vector<std::uint8_t> PdfDocument(const VectorPicture& picture, std::optional<PdfSheet> sheet) {
    StartDeferredLibraries();
    const double width = sheet ? sheet->width : VectorPicture::kWidth;
    const double height = sheet ? sheet->height : VectorPicture::kHeight;
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
        cairo_pdf_surface_create_for_stream(Append, &bytes, width, height));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, picture.title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "charvo");
    // No date of making: the same chart gives the same file.
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, "");
    {
        std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(surface.get()));
        if (sheet) {
            // Across the sheet between its side margins, below the top one.
            const double scale = (width - 2 * kMargin) / VectorPicture::kWidth;
            cairo_translate(cr.get(), kMargin, kMargin);
            cairo_scale(cr.get(), scale, scale);
        }
        cairo_rectangle(cr.get(), 0, 0, VectorPicture::kWidth, VectorPicture::kHeight);
        cairo_clip(cr.get());
        PdfPainter(picture, cr.get()).Paint();
        cairo_show_page(cr.get());
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return {};
    }
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
    return bytes;
}

}  // namespace charvo
