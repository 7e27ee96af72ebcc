/*
 * Stamps and reads the version record of the old save through the LegacyDb pointer it was given;
 * Db() guards that pointer, so using it with no open save throws instead of dereferencing null.
 */
#include "core/save/db_version_storage.h"

#include <stdexcept>

#include "base/clock.h"
#include "core/save/save_ports.h"
#include "core/save/save_state.h"
#include "engine/platform/device_info.h"

namespace zv {

LegacyDb& DbVersionStorage::Db() const {
    if (db_ == nullptr) throw std::logic_error("the old local save is not open");
    return *db_;
}

void DbVersionStorage::Refresh() {
    if (ports_->calendar == nullptr || ports_->device == nullptr) {
        throw std::logic_error("stamping the old local save needs the calendar and the device");
    }
    const int64_t now = ports_->calendar->UnixMilliseconds();
    // The stamp is local time: the offset is looked up and returned in seconds, so 3600 adds
    // 3,600,000 milliseconds.
    const int64_t local = now + int64_t{ports_->calendar->UtcOffsetSecondsAt(now / 1000)} * 1000;
    UpdateRecord({local, ports_->device->uniqueIdentifier, ports_->device->model});
}

DbVersionRecord DbVersionStorage::GetCurrent() const {
    return Db().FirstVersion().value_or(DbVersionRecord{kEarliestTime, "", ""});
}

int64_t DbVersionStorage::UpdateRecord(const DbVersionRecord& record) {
    return Db().ReplaceVersion(record);
}

}  // namespace zv
