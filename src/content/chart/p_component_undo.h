// An undo and redo history over a chart's components: a change of one component is recorded as copies of it
// before and after, and replayed through the components' own OnDisable and OnEnable steps. For editing tools;
// the play does not use it.
#pragma once

#include <memory>
#include <optional>
#include <stack>
#include <string>
#include <vector>

#include "content/chart/p_component.h"

namespace zv {

class PComponentUndo {
public:
    struct Change {
        int id = 0;
        std::shared_ptr<PComponent> before;  // empty: the component was absent
        std::shared_ptr<PComponent> after;   // empty: the component is absent afterwards
    };
    using ChangeList = std::vector<Change>;

    struct HistoryRecord {
        std::string op;
        std::shared_ptr<ChangeList> changed;

        // Equal when the names match and both hold the very same change list.
        friend bool operator==(const HistoryRecord& a, const HistoryRecord& b) {
            return a.op == b.op && a.changed == b.changed;
        }
        [[nodiscard]] std::string ToString() const;
    };

    // Starts recording a change of component `id`; throws GameSystemException while a recording is open and
    // std::out_of_range for an id the system does not hold.
    void EnterRecording(std::string op, int id);
    // Ends it with a copy of the component as it is now (none when it has gone) and registers the record.
    void ExitRecording();

    void Register(HistoryRecord entry);
    // Replays a record: every component named is disabled and taken out, then its after copy put in and enabled.
    void Execute(const HistoryRecord& entry);
    [[nodiscard]] static HistoryRecord Reversed(const HistoryRecord& entry);

    void Undo();
    void Redo();

    PSystem* pSystem = nullptr;
    std::stack<HistoryRecord> undo;
    std::stack<HistoryRecord> redo;

private:
    std::optional<HistoryRecord> recording_;
};

}  // namespace zv
