/*
 * Checks which fonts and families a FontCollection accepts and which face it picks for a
 * character. AddFace and AddFamily return an error text on failure and nothing on success, so
 * EXPECT_TRUE on them means refused. LoadStandardFamilies is fed through readers that hide or
 * spoil chosen files, and returns either the families or an error text.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <variant>

#include "base/durable_file.h"
#include "engine/text/font_collection.h"
#include "engine/text/standard_fonts.h"

namespace zv::text {
namespace {

FontBytes Bytes(std::string bytes) { return std::make_shared<const std::string>(std::move(bytes)); }

FontBytes SystemFile(const char* path) {
  std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) ADD_FAILURE() << "missing " << path;
  // A missing file fails the test but does not end it; the empty bytes passed on are then refused
  // by AddFace.
  return Bytes(bytes.value_or(""));
}

TEST(FontCollection, RefusesWhatIsNoFontAndKeepsNothing) {
  FontCollection fonts;
  // The explicit length 8 keeps the zero bytes in the last string; without it the string would end
  // after "OTTO".
  for (const std::string& bad : {std::string(), std::string("not a font at all"), std::string(4096, '\0'),
                                 std::string("OTTO\x00\x0A\x00\x80", 8) + std::string(200, '\xFF')}) {
    const std::optional<std::string> error = fonts.AddFace("broken", Bytes(bad));
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("broken"), std::string::npos) << *error;
  }
  EXPECT_TRUE(fonts.AddFace("null", nullptr));
  EXPECT_EQ(fonts.FontCount(), 0u);
  EXPECT_TRUE(fonts.AddFamily("Broken", {.regular = "broken"}));
  EXPECT_FALSE(fonts.FindFamily("Broken"));
}

TEST(FontCollection, FamiliesNeedKnownFacesAndFallbacks) {
  FontCollection fonts;
  ASSERT_FALSE(fonts.AddFace("Inter Regular", SystemFile("/usr/share/fonts/opentype/inter/Inter-Regular.otf")));
  EXPECT_TRUE(fonts.AddFace("Inter Regular", SystemFile("/usr/share/fonts/opentype/inter/Inter-Regular.otf")));
  EXPECT_TRUE(fonts.AddFace("second face", SystemFile("/usr/share/fonts/opentype/inter/Inter-Regular.otf"), 7));
  // One unknown fallback refuses the whole family: the name is still free on the next line, where
  // a missing bold face is accepted.
  EXPECT_TRUE(fonts.AddFamily("Inter", {.regular = "Inter Regular"}, {"Nowhere"}));
  ASSERT_FALSE(fonts.AddFamily("Inter", {.regular = "Inter Regular", .bold = "missing bold"}));
  EXPECT_TRUE(fonts.AddFamily("Inter", {.regular = "Inter Regular"}));
  const std::optional<FamilyId> inter = fonts.FindFamily("Inter");
  ASSERT_TRUE(inter);
  // A bold face that is not there is faked on the regular one.
  EXPECT_EQ(fonts.Choose(*inter, kSpanBold, U'A'), (FaceChoice{0, kSyntheticBold}));
  // A character no face has is drawn by the family's own face, as its "missing" box.
  EXPECT_EQ(fonts.Choose(*inter, 0, U'信'), (FaceChoice{0, 0}));
}

TEST(StandardFamilies, MissingOptionalFilesAreFakedMissingRegularOnesFail) {
  const FontFileReader system = SystemFontReader();
  std::map<std::string, int> asked;
  const FontFileReader noBold = [&](std::string_view file) -> std::optional<std::string> {
    ++asked[std::string(file)];
    // Hides the bold files only; requests are counted first, so hidden ones count too.
    if (file.find("Bold") != std::string_view::npos) return std::nullopt;
    return system(file);
  };
  FontCollection fonts;
  const auto loaded = LoadStandardFamilies(fonts, noBold);
  ASSERT_TRUE(std::holds_alternative<StandardFamilies>(loaded));
  const StandardFamilies families = std::get<StandardFamilies>(loaded);
  EXPECT_EQ(fonts.Choose(families.prose, kSpanBold, U'A').synthetic, kSyntheticBold);
  EXPECT_EQ(fonts.Choose(families.heading, kSpanBold, U'信').synthetic, kSyntheticBold);
  // Looking up a name that was never asked for inserts 0, so the check also fails if the file was
  // not read at all.
  EXPECT_EQ(asked["Inter-Regular.otf"], 1);

  const FontFileReader noJura = [&](std::string_view file) -> std::optional<std::string> {
    if (file.starts_with("Jura")) return std::nullopt;
    return system(file);
  };
  FontCollection other;
  const auto failed = LoadStandardFamilies(other, noJura);
  ASSERT_TRUE(std::holds_alternative<std::string>(failed));
  EXPECT_NE(std::get<std::string>(failed).find("Jura-Medium.otf"), std::string::npos);

  const FontFileReader garbage = [&](std::string_view file) -> std::optional<std::string> {
    if (file == "Inter-Regular.otf") return std::string("garbage");
    return system(file);
  };
  FontCollection third;
  // A file that is there but holds no font fails the load just as a missing regular one does.
  EXPECT_TRUE(std::holds_alternative<std::string>(LoadStandardFamilies(third, garbage)));
  EXPECT_FALSE(SystemFontReader("/nowhere")("Inter-Regular.otf"));
}

}  // namespace
}  // namespace zv::text
