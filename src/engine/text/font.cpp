/*
 * Opens one face of a font file twice over the same bytes: FreeType supplies outlines, header
 * metrics and character lookup, HarfBuzz supplies shaping and advances. Load sets up both and
 * turns the metrics into em, so later readers need no knowledge of the file's own units. RenderSdf
 * draws a glyph's coverage at an enlarged size, after any faked bold or slant, and hands it to
 * CoverageToDistanceField. It resizes the shared FreeType face and overwrites its glyph slot
 * although it is const, so two calls on one font must not overlap.
 */
#include "engine/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <fmt/format.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>

#include "engine/text/distance_field.h"

namespace zv::text {

std::unique_ptr<Font> Font::Load(FT_LibraryRec_* library, FontBytes bytes, int faceIndex, std::string& error) {
    if (!bytes || bytes->empty()) {
        error = "the font file is empty";
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    // Both libraries read these bytes in place, so the font takes its share of them before either
    // one is opened.
    font->bytes_ = std::move(bytes);
    const auto* data = reinterpret_cast<const FT_Byte*>(font->bytes_->data());
    const auto size = static_cast<FT_Long>(font->bytes_->size());
    if (const FT_Error e = FT_New_Memory_Face(library, data, size, faceIndex, &font->face_); e != 0) {
        // A null face tells the destructor that there is nothing to close when this half-built
        // font is dropped.
        font->face_ = nullptr;
        // FT_Error_String returns null when FreeType is built without its message table, hence the
        // plain word instead.
        error = fmt::format("FreeType cannot read face {} ({})", faceIndex,
                            FT_Error_String(e) ? FT_Error_String(e) : "error");
        return nullptr;
    }
    FT_Face face = font->face_;
    // Bitmap-only faces stop here, and so does a zero em, by which all the metrics below are
    // divided.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        error = "the face has no outlines";
        return nullptr;
    }
    font->unitsPerEm_ = static_cast<float>(face->units_per_EM);

    hb_blob_t* blob = hb_blob_create(font->bytes_->data(), static_cast<unsigned>(font->bytes_->size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(faceIndex));
    // HarfBuzz objects are reference counted: the face keeps the blob and the font keeps the face,
    // so dropping the local references here leaves shaper_ as the one handle to release.
    hb_blob_destroy(blob);
    font->shaper_ = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    hb_ot_font_set_funcs(font->shaper_);
    const int upem = static_cast<int>(face->units_per_EM);
    // With the scale set to the em, HarfBuzz reports advances in font units: 556 in a face of 1000
    // units is 0.556 em.
    hb_font_set_scale(font->shaper_, upem, upem);

    const float em = font->unitsPerEm_;
    // Digits the face lacks are skipped; with no digits at all the advance stays 0.
    for (char32_t digit = U'0'; digit <= U'9'; ++digit)
        if (const FT_UInt glyph = FT_Get_Char_Index(face, digit); glyph != 0)
            font->figureAdvance_ = std::max(font->figureAdvance_,
                                            static_cast<float>(hb_font_get_glyph_h_advance(font->shaper_, glyph)) / em);
    FontMetrics& m = font->metrics_;
    m.ascender = static_cast<float>(face->ascender) / em;
    m.descender = static_cast<float>(face->descender) / em;
    // The face's height is the distance between baselines, so the gap is what ascender and
    // descender leave of it: 1200 - (900 + 250) = 50 units, or 0.05 em at 1000 units. A negative
    // result becomes 0.
    m.lineGap = static_cast<float>(face->height - (face->ascender - face->descender)) / em;
    if (m.lineGap < 0.0f) m.lineGap = 0.0f;
    // Version 0xFFFF is FreeType's mark for a face without an OS/2 table. Without usable values
    // the defaults in FontMetrics stay.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
        m.strikePosition = static_cast<float>(os2->yStrikeoutPosition) / em;
        m.strikeThickness = static_cast<float>(os2->yStrikeoutSize) / em;
    }
    return font;
}

// Runs for partly loaded fonts too, hence the null checks. bytes_ is a member and so is released
// after this body, when neither library reads it any more.
Font::~Font() {
    if (shaper_) hb_font_destroy(shaper_);
    if (face_) FT_Done_Face(face_);
}

std::uint32_t Font::GlyphFor(char32_t cp) const {
    return FT_Get_Char_Index(face_, cp);
}

bool Font::RenderSdf(std::uint32_t glyph, std::uint8_t synthetic, const SdfSettings& settings,
                     DistanceFieldScratch& scratch, SdfBitmap& out) const {
    // An em of 64 pixels with an oversample of 2 is drawn at 128; an oversample below 1 counts as
    // 1.
    const int finePixels = settings.emPixels * std::max(settings.oversample, 1);
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(finePixels)) != 0) return false;
    // Hinting would bend the outline to this size's pixel grid, while the field is meant to be
    // shown at other sizes.
    if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = face_->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return false;
    if (synthetic & kSyntheticBold) {
        // Outline coordinates are in 1/64 pixel: at 64 pixels to the em, 64 / 24 * 64 gives 170,
        // about 2.7 pixels.
        const auto strength = static_cast<FT_Pos>(static_cast<float>(finePixels) * kSyntheticBoldEm * 64.0f);
        FT_Outline_EmboldenXY(&slot->outline, strength, strength);
    }
    if (synthetic & kSyntheticItalic) {
        // The matrix is 16.16 fixed point, 0x10000 being 1. A point 100 pixels above the baseline
        // moves 21 to the right, and one on the baseline stays put.
        FT_Matrix shear{0x10000, static_cast<FT_Fixed>(kSyntheticSlant * 65536.0f), 0, 0x10000};
        FT_Outline_Transform(&slot->outline, &shear);
    }
    // Rendering replaces the outline in the slot with a bitmap, so the distortions have to come
    // before it.
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
    // A negative pitch means the bottom row is stored first, so the top row is the last one in the
    // buffer. The signed pitch passed on below then steps down the glyph either way.
    const unsigned char* first =
        bitmap.pitch >= 0 ? bitmap.buffer : bitmap.buffer + static_cast<ptrdiff_t>(bitmap.rows - 1) * -bitmap.pitch;
    CoverageToDistanceField(first, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), bitmap.pitch,
                            slot->bitmap_left, slot->bitmap_top, settings.oversample, settings.spread, scratch, out);
    return true;
}

}  // namespace zv::text
