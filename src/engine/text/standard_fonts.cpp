/*
 * Fills a font collection from a fixed table of files and groups the faces into three families.
 * LoadStandardFamilies gets each file's bytes through a reader, which SystemFontReader supplies
 * for installed fonts, and notes which faces loaded so that the families name only those. Trouble
 * with an optional face is logged and skipped, while trouble with a required face or a family ends
 * the load with a message.
 */
#include "engine/text/standard_fonts.h"

#include <fmt/format.h>

#include <array>
#include <filesystem>
#include <memory>

#include "base/durable_file.h"
#include "base/log.h"
#include "engine/text/font_collection.h"

namespace zv::text {
namespace {

struct FaceFile {
    std::string_view face;
    std::string_view file;
    bool required;
};

// Noto Sans CJK's collections hold one face per region; the first is the Japanese one, whose shapes are also the
// common choice for mixed text.
constexpr int kCjkFaceIndex = 0;

// LoadStandardFamilies refers to these entries by position, 0 to 7, so adding or moving one means
// changing the name(...) calls as well.
constexpr std::array kFaceFiles{
    FaceFile{"Noto Sans CJK Regular", "NotoSansCJK-Regular.ttc", true},
    FaceFile{"Noto Sans CJK Bold", "NotoSansCJK-Bold.ttc", false},
    FaceFile{"Inter Regular", "Inter-Regular.otf", true},
    FaceFile{"Inter Bold", "Inter-Bold.otf", false},
    FaceFile{"Inter Italic", "Inter-Italic.otf", false},
    FaceFile{"Inter Bold Italic", "Inter-BoldItalic.otf", false},
    // Jura's regular weight is hairline-thin on a dark panel; medium reads as the labels' weight.
    FaceFile{"Jura Medium", "Jura-Medium.otf", true},
    FaceFile{"Jura Bold", "Jura-Bold.otf", false},
};

}  // namespace

// An early return takes nothing back: faces and families added before the error stay in `fonts`.
std::variant<StandardFamilies, std::string> LoadStandardFamilies(FontCollection& fonts, const FontFileReader& read) {
    std::array<bool, kFaceFiles.size()> loaded{};
    for (size_t i = 0; i < kFaceFiles.size(); ++i) {
        const FaceFile& face = kFaceFiles[i];
        std::optional<std::string> bytes = read(face.file);
        if (!bytes) {
            if (face.required) return fmt::format("font file {} is missing", face.file);
            log::Warning("font file {} is missing; its style is faked", face.file);
            continue;
        }
        // Only a .ttc collection holds several faces; a plain font file has just face 0.
        const int index = face.file.ends_with(".ttc") ? kCjkFaceIndex : 0;
        if (auto error =
                fonts.AddFace(std::string(face.face), std::make_shared<const std::string>(std::move(*bytes)), index)) {
            if (face.required) return *error;
            log::Warning("{}", *error);
            continue;
        }
        loaded[i] = true;
    }
    // A face that didn't load gives an empty name, the same mark used for styles a family has no
    // file for, such as Jura's italics.
    const auto name = [&](size_t i) { return loaded[i] ? std::string(kFaceFiles[i].face) : std::string(); };
    const std::pair<std::string_view, FamilyFaces> families[] = {
        {"Noto Sans CJK", {name(0), name(1), "", ""}},
        {"Inter", {name(2), name(3), name(4), name(5)}},
        {"Jura", {name(6), name(7), "", ""}},
    };
    // Noto Sans CJK comes first and has no fallback; the other two name it as theirs.
    for (const auto& [family, faces] : families) {
        const std::vector<std::string> fallbacks =
            family == "Noto Sans CJK" ? std::vector<std::string>{} : std::vector<std::string>{"Noto Sans CJK"};
        if (auto error = fonts.AddFamily(std::string(family), faces, fallbacks)) return *error;
    }
    // Reached only when all three families were added, which is what the unchecked dereferences
    // rely on. The order follows the fields: heading, prose, cjk.
    return StandardFamilies{*fonts.FindFamily("Jura"), *fonts.FindFamily("Inter"), *fonts.FindFamily("Noto Sans CJK")};
}

FontFileReader SystemFontReader(std::string root) {
    // Owns its copy of `root`, so the reader may outlive this call.
    return [root = std::move(root)](std::string_view fileName) -> std::optional<std::string> {
        for (const char* folder : {"inter", "jura", "noto"}) {
            const std::filesystem::path path = std::filesystem::path(root) / folder / fileName;
            std::error_code error;
            // Folders are tried in order and the first match wins. With the error_code overload a
            // missing folder counts as no match instead of throwing.
            if (std::filesystem::is_regular_file(path, error)) return ReadWholeFile(path);
        }
        return std::nullopt;
    };
}

}  // namespace zv::text
