/*
 * Gives callers a reference to the one SaveState they share.
 */
#include "core/save/save_state.h"

#include "core/util/singleton.h"

namespace zv {

SaveState& TheSave() {
    return Singleton<SaveState>::Instance();
}

}  // namespace zv
