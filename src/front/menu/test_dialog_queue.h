// A developer aid for the dialog queue: when its scene starts it queues a title celebration, three one-button
// notices and a question, and logs each answer; the dialogs appear one after another in the order queued.
#pragma once

#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace zv {

class TestDialogQueue : public ComponentOf<TestDialogQueue> {
public:
    // What the callbacks logged, in order, for a test to read.
    std::vector<std::string> logged;
    bool returned = false;

protected:
    void Start() override;

private:
    Routine Run();
    void Log(std::string line);
};

}  // namespace zv
