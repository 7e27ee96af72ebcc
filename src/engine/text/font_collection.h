// The loaded faces and the families built from them: which face draws a character in a given style, and which
// families stand behind a family for the characters it lacks (CJK behind Latin).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/font.h"
#include "engine/text/text_style.h"

namespace zv::text {

using FontId = std::uint16_t;

// Names of the faces (as given to AddFace) a family uses; empty where the file is missing and the style is faked.
struct FamilyFaces {
    std::string regular, bold, italic, boldItalic;
};

// The face chosen for a character, and what must be faked on it.
struct FaceChoice {
    FontId font = 0;
    std::uint8_t synthetic = 0;
    friend bool operator==(const FaceChoice&, const FaceChoice&) = default;
};

// Not thread-safe: the game thread lays out text.
class FontCollection {
public:
    FontCollection();
    ~FontCollection();
    FontCollection(const FontCollection&) = delete;
    FontCollection& operator=(const FontCollection&) = delete;

    // Reads face `faceIndex` of a font file. Returns an error text, and keeps nothing, when the bytes are no font.
    [[nodiscard]] std::optional<std::string> AddFace(std::string name, FontBytes bytes, int faceIndex = 0);

    // A family over faces already added; `fallbacks` are families, tried in order for characters this one lacks.
    // Returns an error text when the regular face or a fallback is unknown.
    [[nodiscard]] std::optional<std::string> AddFamily(std::string name, const FamilyFaces& faces,
                                                       const std::vector<std::string>& fallbacks = {});

    [[nodiscard]] std::optional<FamilyId> FindFamily(std::string_view name) const;
    [[nodiscard]] bool HasFamily(FamilyId family) const { return family < families_.size(); }

    // The face that draws `cp` in `family` with `flags` (kSpanBold, kSpanItalic): the first of the family and its
    // fallbacks that has the character, else the family's own face (which draws its "missing" box).
    [[nodiscard]] FaceChoice Choose(FamilyId family, std::uint16_t flags, char32_t cp) const;

    // The family's own face for `flags`, whose metrics set its lines.
    [[nodiscard]] FaceChoice Primary(FamilyId family, std::uint16_t flags) const;

    [[nodiscard]] const Font& Get(FontId font) const { return *fonts_[font]; }
    [[nodiscard]] size_t FontCount() const { return fonts_.size(); }

private:
    // The four styles of a family as faces, with what each fakes; index = bold | italic << 1.
    using Styles = std::array<FaceChoice, 4>;
    struct Family {
        std::string name;
        Styles styles;
        std::vector<FamilyId> chain;  // itself first, then its fallbacks
    };

    std::optional<FontId> FindFace(std::string_view name) const;

    struct FtLibrary;
    std::unique_ptr<FtLibrary> library_;
    std::vector<std::unique_ptr<Font>> fonts_;
    std::vector<std::string> fontNames_;
    std::vector<Family> families_;
};

}  // namespace zv::text
