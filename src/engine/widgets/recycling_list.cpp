/*
 * Shows a long list through a few row objects under the content. Bind does the work: it sizes the
 * content, works out which indices are in sight, parks rows outside that range and fills the
 * missing ones. It runs after each scroll step, and at once from Refresh and ScrollToRow.
 */
#include "engine/widgets/recycling_list.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/object.h"

namespace zv {

RecyclingList::RecyclingList() {
    horizontal = false;
}

// With padding 10, height 100 and spacing 5, row 2 starts at 10 + 2 * 105 = 220.
float RecyclingList::RowTop(int index) const {
    return paddingTop + float(index) * (rowHeight + spacing);
}

float RecyclingList::CentredScrollPosition(int index) const {
    return RowTop(index) + rowHeight * 0.5f;
}

void RecyclingList::ScrollToRow(int index) {
    const Rect v = ViewBounds(), b = ContentBounds();
    // Content top above the view's top by this much puts the row's centre in the middle of the view.
    const float wanted = CentredScrollPosition(index) - v.height * 0.5f;
    // The limit comes from the size the last Bind gave the content, so after the entry count
    // changes call Refresh first.
    const float limit = std::max(0.0f, b.height - v.height);
    const float scrolled = std::clamp(wanted, 0.0f, limit);
    const float now = (b.y + b.height) - (v.y + v.height);
    // A leftover glide would carry the row off centre on the next frame.
    StopMovement();
    MoveContent({0.0f, scrolled - now});
    Bind();
}

void RecyclingList::Refresh() {
    // Without content Bind returns early and the flag stays set for a later call.
    dirty_ = true;
    Bind();
}

Object* RecyclingList::RowFor(int index) const {
    for (const Row& row : rows_) {
        if (row.index == index && row.object) return row.object.TryGet();
    }
    return nullptr;
}

void RecyclingList::LateUpdate() {
    // The base moves the content first, so Bind sees this frame's position.
    ScrollView::LateUpdate();
    Bind();
}

void RecyclingList::SizeContent(int entries) {
    RectTransform* box = content.TryGet();
    if (!box) return;
    box->anchorMin = {0.0f, 1.0f};
    box->anchorMax = {1.0f, 1.0f};
    // With the pivot on the top edge, a change of height grows or shrinks the content at its
    // bottom.
    box->pivot = {0.5f, 1.0f};
    const float rows = entries > 0 ? float(entries) * rowHeight + float(entries - 1) * spacing : 0.0f;
    box->sizeDelta = {0.0f, paddingTop + rows + paddingBottom};
}

// Needs live content. The reference lasts only until rows_ next changes, since adding a row may
// move the vector's storage.
RecyclingList::Row& RecyclingList::FreeRow() {
    for (Row& row : rows_) {
        if (row.index < 0 && row.object) return row;
    }
    Object& object = content->GetObject().AddChild("Row");
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = {0.0f, 1.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    if (makeRow) makeRow(object);
    rows_.push_back({&object, -1});
    return rows_.back();
}

void RecyclingList::Bind() {
    if (!content) return;
    std::erase_if(rows_, [](const Row& row) { return !row.object; });
    const int entries = count ? std::max(0, count()) : 0;
    SizeContent(entries);
    const Rect v = ViewBounds(), b = ContentBounds();
    const float scrolled = (b.y + b.height) - (v.y + v.height);
    const float stride = std::max(rowHeight + spacing, 1e-3f);
    // With stride 105, padding 10, a view of 500 and 220 scrolled, rows 2 to 6 are in sight; one
    // extra row each side makes it 1 to 7.
    int first = int(std::floor((scrolled - paddingTop) / stride)) - extraRows;
    int last = int(std::floor((scrolled + v.height - paddingTop) / stride)) + extraRows;
    first = std::max(first, 0);
    last = std::min(last, entries - 1);

    // Parking comes before filling so that the rows just freed can be reused below. With no
    // entries last is -1, and every row is parked.
    for (Row& row : rows_) {
        const bool keep = row.index >= first && row.index <= last && !dirty_;
        if (keep) continue;
        if (row.index >= 0 || dirty_) {
            row.index = -1;
            if (row.object->ActiveSelf()) row.object->SetActive(false);
        }
    }
    dirty_ = false;
    for (int index = first; index <= last; ++index) {
        if (RowFor(index)) continue;
        Row& row = FreeRow();
        row.index = index;
        Object& object = *row.object;
        if (auto* rect = object.GetComponent<RectTransform>()) {
            rect->sizeDelta = {0.0f, rowHeight};
            rect->anchoredPosition = {0.0f, -RowTop(index)};
        }
        if (!object.ActiveSelf()) object.SetActive(true);
        if (setItem) setItem(object, index);
    }
}

}  // namespace zv
