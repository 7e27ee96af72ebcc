/*
 * Loads a small scene holding one style component and checks how stored style indices are turned
 * into entries through static accessors. The entries are told apart by the number of hold lights
 * they were given, and the effect styles by their ground duration.
 */
#include "ui/common/note_style.h"

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "base/clock.h"

#include <gtest/gtest.h>

namespace zv::ui {
namespace {

TEST(Style, StoredIndicesPickTheirEntriesAndBadOnesFallBackToTheDefault) {
    ManualClock clock;
    World world(clock);
    world.Scenes().Define("Play", [](Scene& scene) {
        Style& style = scene.CreateRoot("Style").AddComponent<Style>();
        style.noteStyles.resize(3);
        // Two lights mark entry 2 and one light marks entry 1, so a count of 2 below proves that
        // the default entry was returned.
        style.noteStyles[2].holdLights.resize(2);
        style.noteStyles[1].holdLights.resize(1);
        style.noteEffectStyles.resize(2);
        style.noteEffectStyles[1].groundDuration = 0.8f;
    });
    world.Scenes().Load("Play");
    ASSERT_NE(Style::Note(Style::kDefaultNoteColorStyle), nullptr);
    EXPECT_EQ(Style::Note(Style::kDefaultNoteColorStyle)->holdLights.size(), 2u);
    EXPECT_EQ(Style::Note(1)->holdLights.size(), 1u);
    EXPECT_EQ(Style::Note(-1)->holdLights.size(), 2u) << "a damaged preference plays the default look";
    EXPECT_EQ(Style::Note(7)->holdLights.size(), 2u);
    EXPECT_FLOAT_EQ(Style::NoteEffect(1)->groundDuration, 0.8f);
    // Index 9 lies past the two entries. The 0.5 shows that the fallback is not entry 1, which
    // holds 0.8.
    EXPECT_FLOAT_EQ(Style::NoteEffect(9)->groundDuration, 0.5f);
    // Kind 0 has no special style and gives null, so a caller has to check the result.
    EXPECT_EQ(Style::Instance()->specialTSL.ForKind(0), nullptr);
    EXPECT_EQ(Style::Instance()->specialTSL.ForKind(3), &Style::Instance()->specialTSL.L_Style);
    EXPECT_EQ(Style::ColorDiff[1], Color::Hex("#FF6B6B"));
    EXPECT_EQ(Style::ColorDiff[3], Color::Hex("#FF9731"));
}

}  // namespace
}  // namespace zv::ui
