// Battle frames into the battle service: the bytes arrive both as a raw frame and sealed with the shared key (so
// that they reach the message handling), from one of two connected players. The service must answer or close,
// never fail, and stay usable.
#include "base/clock.h"
#include "online/wire/battle_frame.h"
#include "server/battle_config.h"
#include "server/battle_records.h"
#include "server/battle_service.h"
#include "server/sqlite_battle_records.h"
#include "server/store.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <variant>

namespace {

struct Rig {
    zv::ManualCalendar calendar{1'800'000'000'000};
    std::unique_ptr<zv::server::Store> store;
    std::mutex lock;
    std::unique_ptr<zv::server::BattleRecords> records;
    std::unique_ptr<zv::server::BattleService> service;
    zv::wire::BattleKey key = *zv::wire::BattleKey::FromText("abcdefghijklmnop");
    zv::server::BattleService::ConnectionId first = 0, second = 0;

    Rig() {
        const auto folder = std::filesystem::temp_directory_path() / "zv-fuzz-battle";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        auto opened = zv::server::Store::Open(folder / "backend.db");
        if (!std::holds_alternative<std::unique_ptr<zv::server::Store>>(opened)) std::abort();
        store = std::move(std::get<std::unique_ptr<zv::server::Store>>(opened));
        records = zv::server::MakeSqliteBattleRecords(*store, lock, calendar);
        zv::server::BattleConfig config;
        config.seasonId = "fuzz";
        config.seasonEnd = config.battleEnd = 4'000'000'000;
        service = std::make_unique<zv::server::BattleService>(config, key, *records, calendar);
        Connect();
    }
    void Connect() {
        auto link = [] { return zv::server::BattleLink{[](std::string) {}, [](int, std::string) {}}; };
        first = service->Open(1, link());
        second = service->Open(2, link());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Rig rig;
    if (size == 0) return 0;
    const auto who = data[0] % 2 == 0 ? rig.first : rig.second;
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    rig.service->Receive(who, body);
    rig.service->Receive(who, zv::wire::SealBattleFrame(rig.key, body));
    rig.calendar.Advance(1000);
    rig.service->Tick();
    if (data[0] == 0xff) {  // now and then both leave and come back
        rig.service->Closed(rig.first);
        rig.service->Closed(rig.second);
        rig.Connect();
    }
    return 0;
}
