// The old local save's version document: when and on which device it last changed.
#pragma once

#include <cstdint>
#include <limits>

#include "core/save/legacy_db.h"

namespace zv {

struct SavePorts;

class DbVersionStorage {
public:
    // What GetCurrent gives for a save never stamped: the earliest time there is, and no device.
    static constexpr int64_t kEarliestTime = std::numeric_limits<int64_t>::min();

    DbVersionStorage(LegacyDb* db, const SavePorts& ports) : db_(db), ports_(&ports) {}

    // Replaces the document by one stamped now with this device. Throws std::logic_error when no old save is open
    // or the calendar and device are not connected.
    void Refresh();
    [[nodiscard]] DbVersionRecord GetCurrent() const;
    int64_t UpdateRecord(const DbVersionRecord& record);

private:
    [[nodiscard]] LegacyDb& Db() const;

    LegacyDb* db_;
    const SavePorts* ports_;
};

}  // namespace zv
