// Recycling list: a vertical scroll view over many rows of one height that keeps only the rows in sight alive.
// As it scrolls, a row that leaves the view is handed the index that came into it and is filled again, so a
// list of a thousand tracks costs the thirty rows a screen shows.
#pragma once

#include <functional>
#include <vector>

#include "engine/widgets/scroll_view.h"

namespace zv {

class Object;

class RecyclingList : public ScrollView {
public:
    RecyclingList();

    // The item source: how many entries there are, and how to fill a row with entry `index`.
    std::function<int()> count;
    std::function<void(Object& row, int index)> setItem;
    // Builds the children of a new row; called once for each row the list ever makes.
    std::function<void(Object& row)> makeRow;

    float rowHeight = 100.0f;
    float spacing = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    int extraRows = 1;  // rows kept filled just beyond each edge, so that a fast scroll shows no gap

    // The entries changed: the content is sized again and every row in sight is filled again.
    void Refresh();
    // From the content's top edge down to entry `index`'s top edge, and to its centre.
    [[nodiscard]] float RowTop(int index) const;
    [[nodiscard]] float CentredScrollPosition(int index) const;
    // Moves at once so that entry `index` is centred, as far as the ends allow.
    void ScrollToRow(int index);

    // The live rows, and the entry each one shows (-1: spare).
    [[nodiscard]] size_t RowCount() const { return rows_.size(); }
    [[nodiscard]] Object* RowAt(size_t slot) const { return rows_[slot].object.TryGet(); }
    [[nodiscard]] int IndexAt(size_t slot) const { return rows_[slot].index; }
    // The row showing entry `index`, if it is alive.
    [[nodiscard]] Object* RowFor(int index) const;

protected:
    void LateUpdate() override;

private:
    struct Row {
        Ref<Object> object;
        int index = -1;
    };
    void Bind();
    void SizeContent(int entries);
    Row& FreeRow();
    std::vector<Row> rows_;
    bool dirty_ = true;
};

}  // namespace zv
