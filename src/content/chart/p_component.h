// The parts of a chart (tempo segments, speed changes, notes, snakes, bar lines) are components with three
// steps: PreEnable when added while the chart is parsed (register with the chart's indexes), OnEnable at play
// start (place views), OnDisable when the chart is ended (leave the indexes, drop the views). PSystem numbers
// them and runs the steps.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace zv {

class PComponent {
public:
    virtual ~PComponent() = default;

    virtual void PreEnable() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // A copy for the edit history: data fields copied, referenced objects shared, placed views not copied.
    [[nodiscard]] virtual std::shared_ptr<PComponent> Clone() const = 0;

    // The id its system gave it; 0 until it is added. Indexes of the chart enumerate components in id order,
    // which is the order they were added.
    int componentId = 0;

protected:
    PComponent() = default;
    PComponent(const PComponent&) = default;
    PComponent& operator=(const PComponent&) = default;
};

class PSystem {
public:
    // By id, ascending: ids only grow, so adding appends.
    using ComponentMap = std::vector<std::pair<int, std::shared_ptr<PComponent>>>;

    // Gives the component the next id (the first is 1), stores it and runs its PreEnable at once.
    int AddComponent(std::shared_ptr<PComponent> component);

    // OnEnable, then OnDisable, of every component in id order; a throw stops the walk there.
    void Start();
    void End();

    [[nodiscard]] const ComponentMap& components() const { return components_; }
    [[nodiscard]] PComponent* Find(int id) const;
    [[nodiscard]] std::size_t size() const { return components_.size(); }

    // For the edit history: take a component out, or put one under a given id, without running any step.
    std::shared_ptr<PComponent> Take(int id);
    void Put(int id, std::shared_ptr<PComponent> component);

    int nid = 0;  // the last id handed out

private:
    ComponentMap components_;
};

// Orders components by id: the order indexes keep.
struct ByComponentId {
    template <class T>
    bool operator()(const T* a, const T* b) const {
        return a->componentId < b->componentId;
    }
};

}  // namespace zv
