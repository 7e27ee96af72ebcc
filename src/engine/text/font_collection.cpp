/*
 * Keeps loaded faces and the families built from them, and picks the face for a character. Faces
 * and families are known by their position in append-only vectors, so an id stays valid as more
 * are added. Faces come first, then the families that name them, and a family's fallbacks must be
 * defined before it. AddFamily settles all four styles in advance, which leaves Primary a table
 * lookup and Choose a walk along the family's chain.
 */
#include "engine/text/font_collection.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace zv::text {

// Owns the FreeType handle. If FreeType does not start, the exception leaves through the
// collection's constructor, so no collection exists without a library.
struct FontCollection::FtLibrary {
    FT_Library handle = nullptr;
    FtLibrary() {
        if (FT_Init_FreeType(&handle) != 0) throw std::runtime_error("FreeType cannot start");
    }
    ~FtLibrary() { FT_Done_FreeType(handle); }
};

FontCollection::FontCollection() : library_(std::make_unique<FtLibrary>()) {}
// Defined here because deleting library_ needs the full FtLibrary type, which the header just
// declares.
FontCollection::~FontCollection() {
    fonts_.clear();  // faces go before their library
}

// Nothing is stored until the face has loaded, so an error leaves the collection as it was. fonts_
// and fontNames_ grow together: one index serves both and is the face's FontId.
std::optional<std::string> FontCollection::AddFace(std::string name, FontBytes bytes, int faceIndex) {
    if (FindFace(name)) return fmt::format("font face \"{}\" is already loaded", name);
    // FontId has 16 bits, so at most 65535 faces are taken, with ids 0 to 65534.
    if (fonts_.size() >= std::numeric_limits<FontId>::max()) return std::string("too many font faces");
    std::string error;
    std::unique_ptr<Font> font = Font::Load(library_->handle, std::move(bytes), faceIndex, error);
    if (!font) return fmt::format("font face \"{}\": {}", name, error);
    fonts_.push_back(std::move(font));
    fontNames_.push_back(std::move(name));
    return std::nullopt;
}

std::optional<FontId> FontCollection::FindFace(std::string_view name) const {
    const auto it = std::find(fontNames_.begin(), fontNames_.end(), name);
    if (it == fontNames_.end()) return std::nullopt;
    return static_cast<FontId>(it - fontNames_.begin());
}

// The family is built aside and appended last, so an unknown fallback leaves no half-made family
// behind.
std::optional<std::string> FontCollection::AddFamily(std::string name, const FamilyFaces& faces,
                                                     const std::vector<std::string>& fallbacks) {
    if (FindFamily(name)) return fmt::format("font family \"{}\" is already defined", name);
    const std::optional<FontId> regular = FindFace(faces.regular);
    if (!regular) return fmt::format("font family \"{}\": no face \"{}\"", name, faces.regular);
    // An unknown name gives the same result as an empty one: the style is faked. The regular face
    // is the one that must exist, since the others may be made from it.
    const auto face = [&](const std::string& faceName) { return faceName.empty() ? std::nullopt : FindFace(faceName); };
    const std::optional<FontId> bold = face(faces.bold);
    const std::optional<FontId> italic = face(faces.italic);
    const std::optional<FontId> boldItalic = face(faces.boldItalic);

    Family family{.name = std::move(name)};
    family.styles[0] = {*regular, 0};
    family.styles[1] = bold ? FaceChoice{*bold, 0} : FaceChoice{*regular, kSyntheticBold};
    family.styles[2] = italic ? FaceChoice{*italic, 0} : FaceChoice{*regular, kSyntheticItalic};
    // Bold italic starts from the closest real face to fake as little as possible: with a bold
    // face but no italic, the bold one is slanted; with neither, the regular face gets both
    // distortions.
    if (boldItalic) {
        family.styles[3] = {*boldItalic, 0};
    } else if (bold) {
        family.styles[3] = {*bold, kSyntheticItalic};
    } else if (italic) {
        family.styles[3] = {*italic, kSyntheticBold};
    } else {
        family.styles[3] = {*regular, kSyntheticBold | kSyntheticItalic};
    }
    // The size before the append is the id this family is about to get.
    family.chain.push_back(static_cast<FamilyId>(families_.size()));
    for (const std::string& fallback : fallbacks) {
        // Finding just the families already defined keeps a family out of its own fallbacks. The
        // fallbacks' own chains are not followed, so each family wanted must be listed here.
        const std::optional<FamilyId> id = FindFamily(fallback);
        if (!id) return fmt::format("font family \"{}\": no fallback family \"{}\"", family.name, fallback);
        family.chain.push_back(*id);
    }
    families_.push_back(std::move(family));
    return std::nullopt;
}

std::optional<FamilyId> FontCollection::FindFamily(std::string_view name) const {
    for (size_t i = 0; i < families_.size(); ++i)
        if (families_[i].name == name) return static_cast<FamilyId>(i);
    return std::nullopt;
}

namespace {
// Must agree with the order AddFamily fills: 0 regular, 1 bold, 2 italic, 3 both. Other flags are
// ignored.
int StyleIndex(std::uint16_t flags) {
    return ((flags & kSpanBold) ? 1 : 0) | ((flags & kSpanItalic) ? 2 : 0);
}
}  // namespace

// The id is not checked; callers with a doubtful one can ask HasFamily first.
FaceChoice FontCollection::Primary(FamilyId family, std::uint16_t flags) const {
    return families_[family].styles[StyleIndex(flags)];
}

FaceChoice FontCollection::Choose(FamilyId family, std::uint16_t flags, char32_t cp) const {
    const int style = StyleIndex(flags);
    for (const FamilyId id : families_[family].chain) {
        // The style is looked up anew in each family, so what is faked belongs to the face
        // returned: a family with a faked bold may fall back to one whose bold is real, with
        // synthetic 0.
        const FaceChoice choice = families_[id].styles[style];
        if (fonts_[choice.font]->Has(cp)) return choice;
    }
    return families_[family].styles[style];
}

}  // namespace zv::text
