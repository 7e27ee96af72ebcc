// A static index over one-dimensional float intervals that answers which of them hold a point. Built once from
// the whole list; a changed list means a new tree. The dimensional culler queries one every frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zv {

struct Segment {
    float begin = 0.0f;
    float end = 0.0f;
    friend bool operator==(const Segment&, const Segment&) = default;
};

// The three interval rules the tree is made of.
struct SegmentHelper {
    // Half-open: begin <= point < end.
    [[nodiscard]] static bool Contains(Segment s, float point) { return s.begin <= point && point < s.end; }
    // Closed: s covers other.
    [[nodiscard]] static bool Contains(Segment s, Segment other) {
        return s.begin <= other.begin && other.end <= s.end;
    }
    // Closed: touching ends count.
    [[nodiscard]] static bool Intersects(Segment s, Segment other) {
        return s.begin <= other.end && s.end >= other.begin;
    }
};

class SegmentTree {
public:
    // The tree does not keep the list: it keeps only what queries need. An empty list makes a tree without root.
    explicit SegmentTree(std::span<const Segment> segments = {});

    class Query;

    // The indices of every interval i with begin(i) <= point < end(i), each once, in pre-order of the nodes that
    // store them and list order within a node. Lazy and allocation-free; every fresh walk starts over.
    [[nodiscard]] Query PointQuery(float point) const;

    [[nodiscard]] bool Empty() const { return root_ == kNone; }

private:
    static constexpr int32_t kNone = -1;
    // Levels halve, so a tree over any list that fits in memory is far shallower than this.
    static constexpr std::size_t kMaxDepth = 80;

    struct Node {
        Segment segment;
        int32_t left = kNone;
        int32_t right = kNone;
        uint32_t firstIndex = 0;  // this node's stored intervals are indices_[firstIndex, endIndex)
        uint32_t endIndex = 0;
    };

    void Insert(int32_t node, Segment interval, uint32_t index, std::vector<std::pair<int32_t, uint32_t>>& stored);

    std::vector<Node> nodes_;
    std::vector<uint32_t> indices_;
    int32_t root_ = kNone;

public:
    class Query {
    public:
        class Sentinel {};
        class Iterator {
        public:
            using value_type = int;
            using difference_type = std::ptrdiff_t;
            Iterator() = default;
            Iterator(const SegmentTree* tree, float point);
            int operator*() const { return static_cast<int>(tree_->indices_[next_]); }
            Iterator& operator++();
            void operator++(int) { ++*this; }
            bool operator==(Sentinel) const { return done_; }

        private:
            void Settle();

            const SegmentTree* tree_ = nullptr;
            float point_ = 0.0f;
            std::array<int32_t, kMaxDepth> stack_{};
            std::size_t depth_ = 0;
            uint32_t next_ = 0;
            uint32_t stop_ = 0;
            bool done_ = true;
        };

        Query(const SegmentTree* tree, float point) : tree_(tree), point_(point) {}
        [[nodiscard]] Iterator begin() const { return Iterator(tree_, point_); }
        [[nodiscard]] Sentinel end() const { return {}; }

    private:
        const SegmentTree* tree_;
        float point_;
    };
};

}  // namespace zv
