#include "platform/pdf/pdf_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/deferred_start.h"
#include "platform/graphics_frame.h"
#include "platform/pdf/cairo_bytes.h"

namespace charvo {

namespace {

constexpr double kMargin = 36;  // half an inch round the chart on a sheet

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PatternFree {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};

struct FontFree {
    void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
};

constexpr double kBaseline = 0.8;  // of a text's height, from its top

// The picture's glyphs as a font: what cairo's calls for them find through
// the face's user data, which the face owns.
struct GlyphFont {
    const VectorPicture* picture;
    std::vector<double> advances;  // each glyph's cell along its text
};
const cairo_user_data_key_t kGlyphFontKey{};

const GlyphFont* GlyphFontOf(cairo_scaled_font_t* font) {
    return static_cast<const GlyphFont*>(
        cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(font), &kGlyphFontKey));
}

// Pixel squares a hair inside their edges: a viewer that paints every
// pixel a shape touches (poppler without smoothing) then paints just
// those pixels, and one that paints the pixels whose centres are inside
// paints the same.
void InsetPath(cairo_t* cr, const std::vector<PathStep>& path) {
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
                cairo_close_path(cr);
            } else if (step.kind == PathStep::Kind::Move) {
                cairo_move_to(cr, in(step.x, x1, x2), in(step.y, y1, y2));
            } else {
                cairo_line_to(cr, in(step.x, x1, x2), in(step.y, y1, y2));
            }
        }
        first = end;
    }
}

cairo_status_t RenderPictureGlyph(cairo_scaled_font_t* font, unsigned long glyph, cairo_t* cr,
                                  cairo_text_extents_t* extents) {
    const GlyphFont* data = GlyphFontOf(font);
    if (data == nullptr || glyph >= data->picture->glyphs.size()) return CAIRO_STATUS_SUCCESS;
    // A reader takes a gap between glyphs for a space, so a glyph is as
    // wide as its cell.
    extents->x_advance = data->advances[glyph];
    InsetPath(cr, data->picture->glyphs[glyph].path);
    cairo_fill(cr);
    return CAIRO_STATUS_SUCCESS;
}

// The font's size as cairo bounds each run by it: from the top of every
// glyph, at its place, to below the lowest, and across the widest.
cairo_status_t MeasurePictureFont(cairo_scaled_font_t* font, cairo_t*,
                                  cairo_font_extents_t* extents) {
    const GlyphFont* data = GlyphFontOf(font);
    double below = 1, across = 1;
    if (data != nullptr)
        for (const VectorGlyph& glyph : data->picture->glyphs)
            for (const PathStep& step : glyph.path) {
                below = std::max(below, step.y);
                across = std::max(across, step.x);
            }
    extents->ascent = 0;
    extents->descent = below;
    extents->height = below;
    extents->max_x_advance = across;
    extents->max_y_advance = 0;
    return CAIRO_STATUS_SUCCESS;
}

std::unique_ptr<cairo_font_face_t, FontFree> MakeGlyphFont(const VectorPicture& picture,
                                                           std::vector<double> advances) {
    std::unique_ptr<cairo_font_face_t, FontFree> face(cairo_user_font_face_create());
    cairo_user_font_face_set_init_func(face.get(), MeasurePictureFont);
    cairo_user_font_face_set_render_glyph_func(face.get(), RenderPictureGlyph);
    auto data = std::make_unique<GlyphFont>(GlyphFont{&picture, std::move(advances)});
    if (cairo_font_face_set_user_data(face.get(), &kGlyphFontKey, data.get(), [](void* d) {
            delete static_cast<GlyphFont*>(d);  // NOLINT(cppcoreguidelines-owning-memory)
        }) == CAIRO_STATUS_SUCCESS)
        static_cast<void>(data.release());
    return face;
}

// The unseen font's glyphs: a character in a cell of one of kWidths
// widths, in sixteenths of the text's height. A reader takes a gap
// between cells for a space, so a cell is as wide as the text lays it.
constexpr unsigned long kWidths = 32;

unsigned long UnseenGlyph(unsigned long character, double cellWidth) {
    const double sixteenths =
        std::clamp(std::round(cellWidth * 16), 1.0, static_cast<double>(kWidths));
    return character * kWidths + static_cast<unsigned long>(sixteenths) - 1;
}

// Nothing drawn, but a glyph's box all the same: a reader places and
// orders the texts by their boxes.
cairo_status_t RenderUnseenGlyph(cairo_scaled_font_t*, unsigned long glyph, cairo_t*,
                                 cairo_text_extents_t* extents) {
    const double width = static_cast<double>(glyph % kWidths + 1) / 16;
    extents->x_bearing = 0;
    extents->y_bearing = -kBaseline;
    extents->width = width;
    extents->height = 1;
    extents->x_advance = width;
    return CAIRO_STATUS_SUCCESS;
}

std::unique_ptr<cairo_font_face_t, FontFree> MakeTextFont() {
    std::unique_ptr<cairo_font_face_t, FontFree> face(cairo_user_font_face_create());
    cairo_user_font_face_set_render_glyph_func(face.get(), RenderUnseenGlyph);
    return face;
}

class PdfPainter {
  public:
    PdfPainter(const VectorPicture& p, cairo_t* cr) : p_(p), cr_(cr) {}

    void Paint() {
        // A text of glyphs is found through the glyphs themselves; the
        // others' texts go first, under the picture.
        carried_.resize(p_.items.size());
        for (std::size_t i = 0; i < p_.items.size(); ++i)
            carried_[i] = p_.items[i].kind == VectorItem::Kind::Text && CarriedText(i);
        for (std::size_t i = 0; i < p_.items.size(); ++i)
            if (p_.items[i].kind == VectorItem::Kind::Text && !carried_[i]) Text(p_.items[i]);
        // One clip for each run of shapes under the same view port.
        int clip = -1;
        cairo_save(cr_);
        for (std::size_t i = 0; i < p_.items.size(); ++i) {
            const VectorItem& item = p_.items[i];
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
            if (item.kind == VectorItem::Kind::Glyphs) {
                Glyphs(item,
                       i + 1 < p_.items.size() && carried_[i + 1] ? &p_.items[i + 1] : nullptr);
            } else {
                Shape(item);
            }
        }
        cairo_restore(cr_);
    }

  private:
    void Shape(const VectorItem& item) {
        if (item.kind == VectorItem::Kind::Fill && OnPixelEdges(item.path)) {
            cairo_new_path(cr_);
            InsetPath(cr_, item.path);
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

    // Each glyph's cell, as the texts that carry it lay it; 8 pixels, a
    // cell of the smallest size, for the others.
    std::vector<double> GlyphAdvances() const {
        std::vector<double> advances(p_.glyphs.size(), 8);
        for (std::size_t i = 1; i < p_.items.size(); ++i)
            if (carried_[i])
                for (const VectorItem::Place& place : p_.items[i - 1].places)
                    advances[static_cast<std::size_t>(place.glyph)] = p_.items[i].across;
        return advances;
    }

    // The text of the glyphs drawn just before it, each character that has
    // a glyph in its cell along the text, as the replay lays them.
    bool CarriedText(std::size_t at) const {
        const VectorItem& text = p_.items[at];
        // A text that reads upwards stays with the unseen font, turned as it
        // reads: the glyphs stand upright in theirs.
        if (at == 0 || text.text.empty() || text.across <= 0 || text.upwards) return false;
        const VectorItem& glyphs = p_.items[at - 1];
        if (glyphs.kind != VectorItem::Kind::Glyphs || glyphs.places.empty()) return false;
        const std::vector<std::size_t> characters = CharacterStarts(text.text);
        std::size_t next = 0;
        for (const VectorItem::Place& place : glyphs.places) {
            const std::optional<std::size_t> cell = CellOf(text, place);
            if (!cell || *cell < next || *cell >= characters.size()) return false;
            next = *cell + 1;
        }
        return true;
    }

    static std::optional<std::size_t> CellOf(const VectorItem& text, const VectorItem::Place& p) {
        const double along = text.upwards ? text.y + text.along - p.y : p.x - text.x;
        const double cell = along / text.across;
        if (cell < 0 || cell != std::floor(cell)) return std::nullopt;
        return static_cast<std::size_t>(cell);
    }

    static std::vector<std::size_t> CharacterStarts(const std::string& utf8) {
        std::vector<std::size_t> starts;
        for (std::size_t i = 0; i < utf8.size(); ++i)
            if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) starts.push_back(i);
        return starts;
    }

    static unsigned long CodePoint(const std::string& utf8, std::size_t from, std::size_t to) {
        const auto lead = static_cast<unsigned char>(utf8[from]);
        const std::size_t length = to - from;
        unsigned long code = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t i = from + 1; i < to; ++i)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3Fu);
        return code;
    }

    // A text's glyphs in one run of the picture's own font: the document
    // holds each glyph's shape once, and a run is a few bytes a glyph.
    // With its text, each glyph stands for its character, so that a reader
    // finds and copies the text where it shows.
    void Glyphs(const VectorItem& item, const VectorItem* text) {
        if (item.places.empty()) return;
        if (!glyphFont_) glyphFont_ = MakeGlyphFont(p_, GlyphAdvances());
        runs_.clear();
        runs_.reserve(item.places.size());
        for (const VectorItem::Place& place : item.places)
            runs_.push_back({static_cast<unsigned long>(place.glyph), static_cast<double>(place.x),
                             static_cast<double>(place.y)});
        cairo_set_font_face(cr_, glyphFont_.get());
        cairo_set_font_size(cr_, 1);  // a unit of the glyphs' own space a pixel
        SetColour(item.paint.colour);
        if (text == nullptr) {
            cairo_show_glyphs(cr_, runs_.data(), static_cast<int>(runs_.size()));
            return;
        }
        // The characters with glyphs, a cluster each.
        const std::vector<std::size_t> starts = CharacterStarts(text->text);
        std::string shown;
        clusters_.clear();
        for (const VectorItem::Place& place : item.places) {
            const std::size_t k = *CellOf(*text, place);
            const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : text->text.size();
            shown.append(text->text, starts[k], end - starts[k]);
            clusters_.push_back({static_cast<int>(end - starts[k]), 1});
        }
        cairo_show_text_glyphs(cr_, shown.c_str(), static_cast<int>(shown.size()), runs_.data(),
                               static_cast<int>(runs_.size()), clusters_.data(),
                               static_cast<int>(clusters_.size()), cairo_text_cluster_flags_t{});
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

    // In a font whose glyphs are empty and square, spread over the text's
    // box: a reader finds and copies the text where it shows, and no font
    // of the machine is asked for or embedded.
    void Text(const VectorItem& item) {
        if (item.text.empty() || item.along <= 0 || item.across <= 0) return;
        if (!textFont_) textFont_ = MakeTextFont();
        cairo_save(cr_);
        if (item.upwards) {
            cairo_translate(cr_, item.x + item.across * kBaseline, item.y + item.along);
            cairo_rotate(cr_, -M_PI / 2);
        } else {
            cairo_translate(cr_, item.x, item.y + item.across * kBaseline);
        }
        cairo_set_font_face(cr_, textFont_.get());
        // By the size, not by a stretch: cairo makes a font for each scale
        // it is shown at, and texts come in few sizes.
        cairo_set_font_size(cr_, item.across);
        const std::vector<std::size_t> starts = CharacterStarts(item.text);
        const double cell = item.along / static_cast<double>(starts.size());
        runs_.clear();
        clusters_.clear();
        for (std::size_t k = 0; k < starts.size(); ++k) {
            const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : item.text.size();
            runs_.push_back({UnseenGlyph(CodePoint(item.text, starts[k], end), cell / item.across),
                             cell * static_cast<double>(k), 0});
            clusters_.push_back({static_cast<int>(end - starts[k]), 1});
        }
        cairo_show_text_glyphs(cr_, item.text.c_str(), static_cast<int>(item.text.size()),
                               runs_.data(), static_cast<int>(runs_.size()), clusters_.data(),
                               static_cast<int>(clusters_.size()), cairo_text_cluster_flags_t{});
        cairo_restore(cr_);
    }

    const VectorPicture& p_;
    cairo_t* cr_;
    std::map<std::pair<std::array<std::uint8_t, 8>, std::uint8_t>,
             std::unique_ptr<cairo_pattern_t, PatternFree>>
        patterns_;
    std::unique_ptr<cairo_font_face_t, FontFree> glyphFont_;
    std::unique_ptr<cairo_font_face_t, FontFree> textFont_;
    std::vector<cairo_glyph_t> runs_;
    std::vector<cairo_text_cluster_t> clusters_;
    std::vector<bool> carried_;  // each item: a text its glyphs carry
};

}  // namespace

std::vector<std::uint8_t> PdfDocument(const VectorPicture& picture, std::optional<PdfSheet> sheet) {
    StartDeferredLibraries();
    const double width = sheet ? sheet->width : VectorPicture::kWidth;
    const double height = sheet ? sheet->height : VectorPicture::kHeight;
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
        cairo_pdf_surface_create_for_stream(AppendToBytes, &bytes, width, height));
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
