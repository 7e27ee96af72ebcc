#include "engine/widgets/recycling_list.h"
#include "widgets_fixture.h"

#include <set>
#include <vector>

namespace zv {
namespace {

using testing_support::WidgetWorld;

// 1,000 entries of 100 units in a 1000-unit viewport: ten rows in sight.
struct ListFixture {
    WidgetWorld w;
    RecyclingList* list = nullptr;
    int entries = 1000;
    int made = 0;
    std::vector<int> filled;  // every index handed to setItem, in order

    ListFixture() {
        Object& viewport = WidgetWorld::Box(*w.canvas, "List", {0, 0}, {800, 1000});
        viewport.AddComponent<Image>();
        list = &viewport.AddComponent<RecyclingList>();
        Object& content = viewport.AddChild("Content");
        list->content = &content.AddComponent<RectTransform>();
        list->rowHeight = 100;
        list->count = [this] { return entries; };
        list->makeRow = [this](Object& row) {
            ++made;
            row.AddComponent<Image>();
        };
        list->setItem = [this](Object& row, int index) {
            filled.push_back(index);
            row.SetName("Row " + std::to_string(index));
        };
        w.Frames(2);  // the first layout gives the viewport its size
    }

    // Every live row shows an entry in [first, last] at its own place, and each such entry has one row.
    void ExpectRowsCover(int first, int last) const {
        std::set<int> shown;
        for (size_t i = 0; i < list->RowCount(); ++i) {
            const int index = list->IndexAt(i);
            if (index < 0) continue;
            EXPECT_TRUE(shown.insert(index).second) << "two rows show " << index;
            EXPECT_EQ(list->RowAt(i)->Name(), "Row " + std::to_string(index));
            EXPECT_FLOAT_EQ(list->RowAt(i)->GetComponent<RectTransform>()->anchoredPosition.y,
                            -list->RowTop(index));
        }
        for (int i = first; i <= last; ++i) EXPECT_TRUE(shown.count(i)) << "entry " << i << " has no row";
    }
};

TEST(RecyclingListTest, FillsOnlyTheRowsInSight) {
    ListFixture f;
    // Rows 0 to 9 are in sight, plus one spare row below.
    EXPECT_LE(f.made, 12);
    EXPECT_EQ(f.filled.size(), size_t(f.made));
    f.ExpectRowsCover(0, 9);
    EXPECT_FLOAT_EQ(f.list->content->sizeDelta.y, 100000.0f);
    f.w.Frames(5);
    EXPECT_EQ(f.filled.size(), size_t(f.made));  // standing still fills nothing
}

TEST(RecyclingListTest, ScrollingRefillsTheRowsThatCameIntoSightAndMakesNoMore) {
    ListFixture f;
    // Ten rows in sight, one more when they straddle the edges, and a spare at each end.
    constexpr int kMost = 13;
    f.filled.clear();
    f.list->inertia = false;
    // Drag up by 290 units (the first 10 only pass the threshold): three more rows come into sight.
    f.w.Drag(1, {1280, 400}, {0, 10}, 29);
    EXPECT_FLOAT_EQ(f.list->content->anchoredPosition.y, 280.0f);
    f.ExpectRowsCover(2, 12);
    EXPECT_LE(f.made, kMost);
    const int made = f.made;
    EXPECT_LE(f.filled.size(), 2u);
    for (int index : f.filled) EXPECT_GE(index, 10);

    f.list->ScrollToRow(500);
    f.w.Frame();
    f.ExpectRowsCover(496, 504);
    EXPECT_EQ(f.made, made);

    f.list->SetVerticalNormalizedPosition(0.0f);  // the very end
    f.w.Frame();
    f.ExpectRowsCover(990, 999);
    for (size_t i = 0; i < f.list->RowCount(); ++i) EXPECT_LT(f.list->IndexAt(i), 1000);
    EXPECT_EQ(f.made, made);
}

TEST(RecyclingListTest, RefreshAfterTheEntriesChangeShowsOnlyWhatExists) {
    ListFixture f;
    f.list->ScrollToRow(700);
    f.w.Frame();
    f.entries = 5;
    f.filled.clear();
    f.list->Refresh();
    f.w.Frames(120);  // the content is now shorter than the view and springs back to its top
    f.ExpectRowsCover(0, 4);
    int active = 0;
    for (size_t i = 0; i < f.list->RowCount(); ++i) active += f.list->RowAt(i)->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(active, 5);
    EXPECT_NEAR(f.list->content->anchoredPosition.y, 0.0f, 1e-3f);
    f.entries = 0;
    f.list->Refresh();
    f.w.Frame();
    for (size_t i = 0; i < f.list->RowCount(); ++i) EXPECT_FALSE(f.list->RowAt(i)->ActiveSelf());
}

}  // namespace
}  // namespace zv
