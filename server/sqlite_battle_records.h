// The battle service's records in the backend's own database, behind the backend's lock.
#pragma once

#include <memory>
#include <mutex>

#include "server/battle_records.h"

namespace zv {
class Calendar;
}

namespace zv::server {

class Store;

// Adds its tables to the database when they are missing. Every call takes `lock` and runs in one transaction.
[[nodiscard]] std::unique_ptr<BattleRecords> MakeSqliteBattleRecords(Store& store, std::mutex& lock,
                                                                     const Calendar& calendar);

}  // namespace zv::server
