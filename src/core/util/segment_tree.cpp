#include "core/util/segment_tree.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zv {

namespace {

// An interval with a not-a-number end holds no point. It is left out of the tree altogether: its endpoint would
// break the sort and give the root a range that holds no point either.
bool Usable(Segment s) {
    return !std::isnan(s.begin) && !std::isnan(s.end);
}

}  // namespace

SegmentTree::SegmentTree(std::span<const Segment> segments) {
    if (segments.size() > (std::size_t{1} << 30)) throw std::length_error("SegmentTree: too many intervals");

    std::vector<float> points;
    points.reserve(segments.size() * 2);
    for (const Segment& s : segments) {
        if (!Usable(s)) continue;
        points.push_back(s.begin);
        points.push_back(s.end);
    }
    if (points.empty()) return;
    std::sort(points.begin(), points.end());

    // Leaves are the pieces between neighbouring endpoints; equal neighbours give zero-width leaves.
    std::vector<int32_t> level;
    nodes_.reserve(points.size() * 2);
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        level.push_back(static_cast<int32_t>(nodes_.size()));
        nodes_.push_back(Node{.segment = {points[k], points[k + 1]}});
    }
    // Pair neighbours level by level; an odd last node moves up unchanged as the next level's last.
    while (level.size() > 1) {
        std::vector<int32_t> next;
        next.reserve(level.size() / 2 + 1);
        for (std::size_t i = 0; i + 1 < level.size(); i += 2) {
            const Segment joined{nodes_[level[i]].segment.begin, nodes_[level[i + 1]].segment.end};
            next.push_back(static_cast<int32_t>(nodes_.size()));
            nodes_.push_back(Node{.segment = joined, .left = level[i], .right = level[i + 1]});
        }
        if (level.size() % 2 == 1) next.push_back(level.back());
        level = std::move(next);
    }
    root_ = level.front();

    std::vector<std::pair<int32_t, uint32_t>> stored;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (Usable(segments[i])) Insert(root_, segments[i], static_cast<uint32_t>(i), stored);
    }

    // Lay each node's indices out contiguously, keeping insertion order within a node.
    std::vector<uint32_t> counts(nodes_.size() + 1, 0);
    for (const auto& [node, index] : stored) ++counts[static_cast<std::size_t>(node) + 1];
    for (std::size_t n = 1; n < counts.size(); ++n) counts[n] += counts[n - 1];
    for (std::size_t n = 0; n < nodes_.size(); ++n) {
        nodes_[n].firstIndex = counts[n];
        nodes_[n].endIndex = counts[n];
    }
    indices_.resize(stored.size());
    for (const auto& [node, index] : stored) indices_[nodes_[node].endIndex++] = index;
}

void SegmentTree::Insert(int32_t node, Segment interval, uint32_t index,
                         std::vector<std::pair<int32_t, uint32_t>>& stored) {
    const Node& n = nodes_[node];
    if (SegmentHelper::Contains(interval, n.segment)) {
        stored.emplace_back(node, index);
        return;
    }
    const int32_t left = n.left;
    const int32_t right = n.right;
    if (left != kNone && SegmentHelper::Intersects(nodes_[left].segment, interval)) {
        Insert(left, interval, index, stored);
    }
    if (right != kNone && SegmentHelper::Intersects(nodes_[right].segment, interval)) {
        Insert(right, interval, index, stored);
    }
}

SegmentTree::Query SegmentTree::PointQuery(float point) const {
    return Query(this, point);
}

SegmentTree::Query::Iterator::Iterator(const SegmentTree* tree, float point) : tree_(tree), point_(point) {
    if (tree_ == nullptr || tree_->root_ == kNone) return;
    done_ = false;
    stack_[depth_++] = tree_->root_;
    next_ = stop_ = 0;
    Settle();
}

SegmentTree::Query::Iterator& SegmentTree::Query::Iterator::operator++() {
    ++next_;
    Settle();
    return *this;
}

// Moves to the next stored index of a node that holds the point, walking depth first, pre-order.
void SegmentTree::Query::Iterator::Settle() {
    while (next_ == stop_) {
        if (depth_ == 0) {
            done_ = true;
            return;
        }
        const Node& n = tree_->nodes_[stack_[--depth_]];
        if (!SegmentHelper::Contains(n.segment, point_)) continue;
        // Right first, so that the left child is walked first.
        if (n.right != kNone) stack_[depth_++] = n.right;
        if (n.left != kNone) stack_[depth_++] = n.left;
        next_ = n.firstIndex;
        stop_ = n.endIndex;
    }
}

}  // namespace zv
