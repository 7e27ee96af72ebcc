/*
 * Logs slot failures here, so signal.h needs no log header.
 */
#include "base/signal.h"

#include "base/log.h"

namespace zv::signal_detail {

void LogSlotFailure(std::string_view what) {
    log::Write(log::Level::Error, what, "signal slot");
}

}  // namespace zv::signal_detail
