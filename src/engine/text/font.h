// One face of a font file, ready for shaping (HarfBuzz) and for drawing its glyphs as distance fields (FreeType).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

namespace zv::text {

// A font file's bytes, shared by the faces read from it; they must outlive the faces, which read them in place.
using FontBytes = std::shared_ptr<const std::string>;

// Vertical metrics in em; y grows upwards, so `descender` is negative.
struct FontMetrics {
    float ascender = 0.8f;
    float descender = -0.2f;
    float lineGap = 0.0f;
    float strikePosition = 0.3f;
    float strikeThickness = 0.05f;
};

// What a face lacks and is faked by distorting its outlines.
enum SyntheticFlags : std::uint8_t {
    kSyntheticBold = 1 << 0,
    kSyntheticItalic = 1 << 1,
};

// Extra advance of a synthetic bold glyph, and the slant of a synthetic italic (x moves by this times y).
inline constexpr float kSyntheticBoldEm = 1.0f / 24.0f;
inline constexpr float kSyntheticSlant = 0.2126f;

// A glyph drawn as a signed distance field: 128 is the outline, larger inside, one step is spread/128 pixels.
struct SdfBitmap {
    int width = 0, rows = 0;
    float left = 0, top = 0;           // pixels from the pen position to the bitmap's left edge and up to its top edge
    std::vector<std::uint8_t> pixels;  // rows of `width` bytes
};

struct DistanceFieldScratch;

// How glyphs become fields: pixels to the em of the field, the spread in field pixels, and how many times finer
// the coverage is drawn before it is turned into distances.
struct SdfSettings {
    int emPixels = 64;
    int spread = 4;
    int oversample = 2;
};

class Font {
public:
    // The face `faceIndex` of `bytes`, or an error text.
    static std::unique_ptr<Font> Load(FT_LibraryRec_* library, FontBytes bytes, int faceIndex, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The glyph for `cp`, or 0 when the face has none.
    [[nodiscard]] std::uint32_t GlyphFor(char32_t cp) const;
    [[nodiscard]] bool Has(char32_t cp) const { return GlyphFor(cp) != 0; }
    [[nodiscard]] hb_font_t* Shaper() const { return shaper_; }
    [[nodiscard]] float UnitsPerEm() const { return unitsPerEm_; }
    [[nodiscard]] const FontMetrics& Metrics() const { return metrics_; }
    // The advance of the widest of 0-9, in em: what each digit takes when figures are set in columns.
    [[nodiscard]] float FigureAdvance() const { return figureAdvance_; }

    // Draws `glyph` into `out`. False when the glyph has no outline to draw (a space) or FreeType fails.
    bool RenderSdf(std::uint32_t glyph, std::uint8_t synthetic, const SdfSettings& settings,
                   DistanceFieldScratch& scratch, SdfBitmap& out) const;

private:
    Font() = default;

    FontBytes bytes_;
    FT_FaceRec_* face_ = nullptr;
    hb_font_t* shaper_ = nullptr;
    float unitsPerEm_ = 1000.0f;
    FontMetrics metrics_;
    float figureAdvance_ = 0.0f;
};

}  // namespace zv::text
