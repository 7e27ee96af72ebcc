/*
 * Passes data between scenes through a map from seat name to passenger, held by a single running
 * bus. GetOnNewPassenger asks the passenger to prepare its items and seats it only when they
 * arrive; readers then look the seat up. Leaving runs the passenger's release step first and frees
 * the seat when that step reports done. Scene unloads, scene loads or a polled condition can
 * trigger leaving without a request.
 */
#include "core/scenes/data_bus.h"

#include "base/log.h"
#include "base/text_format.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"

namespace zv {
namespace {

DataBus* gInstance = nullptr;
LifeWatch gLife;

// Takes the shared pointer by value so the passenger outlives the wait. With no ShouldGetOff set,
// the condition stays false and the routine keeps waiting.
Routine WaitThenGetOff(std::shared_ptr<DataBus::Passenger> passenger) {
    auto leaving = [passenger] { return passenger->ShouldGetOff && passenger->ShouldGetOff(*passenger); };
    co_await Until(leaving);
    DataBus::GetOff(passenger);
}

}  // namespace

DataBus* DataBus::Instance() {
    // gLife is checked before the pointer is handed out, so a bus that is no longer alive reads as
    // none.
    return gLife.Alive() ? gInstance : nullptr;
}

DataBus& DataBus::Require() {
    DataBus* bus = Instance();
    if (!bus) throw std::logic_error("DataBus is not running");
    return *bus;
}

void DataBus::Start() {
    if (Instance()) {
        // A second bus removes its own object and leaves the first one registered and connected.
        GetWorld().Destroy(GetObject());
        return;
    }
    gInstance = this;
    gLife = Watch();
    GetWorld().Scenes().unloaded.Connect(Watch(), [this](Scene&) { AfterUnload(); });
    GetWorld().Scenes().loaded.Connect(Watch(), [this](Scene& scene, LoadMode) { AfterLoad(scene); });
}

void DataBus::OnDestroyed() {
    // A duplicate that removes itself in Start also gets here, and must not clear the pointer to
    // the bus that is running.
    if (gInstance == this) gInstance = nullptr;
}

void DataBus::GetOnNewPassenger(const std::shared_ptr<Passenger>& passenger,
                                const std::function<void()>& onHandleableFailed) {
    DataBus& bus = Require();
    if (auto it = bus.BusDict.find(passenger->MySeat); it != bus.BusDict.end()) {
        // With a handler, a taken seat is reported to it and nothing is thrown. Either way the new
        // passenger's prepare step does not run.
        if (onHandleableFailed) {
            onHandleableFailed();
            return;
        }
        throw std::runtime_error(FormatText("DataBus Error: Seat {0} is already taken by {1}@{2}.", passenger->MySeat,
                                            it->second->GetOnStation, it->second->GetOnTime));
    }
    // The prepare step may answer later, when the bus could be gone, so the callback holds a Ref
    // and tests it first.
    Ref<DataBus> owner = &bus;
    passenger->OnPrepareDataAndGetOn([owner, passenger](std::vector<std::any> items) {
        if (!owner) return;
        passenger->RawData = std::move(items);
        passenger->IsReady = true;
        if (passenger->AutoGetOff == AutoGetOffType::WaitUntil) owner->StartRoutine(WaitThenGetOff(passenger));
        // The seat was free when preparation began, but another passenger may have taken it since.
        // emplace refuses to overwrite, and the clash becomes an exception.
        if (!owner->BusDict.emplace(passenger->MySeat, passenger).second) {
            throw std::runtime_error("DataBus Error: duplicate seat " + passenger->MySeat);
        }
        log::Info("DataBus Get On: Passenger at seat {}(x{}).", passenger->MySeat, passenger->RawData.size());
    });
}

const DataBus::Passenger& DataBus::Seated(const std::string& seat) {
    DataBus& bus = Require();
    auto it = bus.BusDict.find(seat);
    if (it == bus.BusDict.end()) throw std::runtime_error("DataBus Get Error: Seat " + seat + " is empty.");
    return *it->second;
}

bool DataBus::IsSeated(const std::string& seat) {
    DataBus* bus = Instance();
    // A passenger still preparing does not count as seated, and neither does anyone while no bus
    // is running.
    return bus && bus->BusDict.contains(seat);
}

void DataBus::GetOff(const std::string& seat) {
    DataBus& bus = Require();
    // The copy keeps the passenger, and with it the release function being run, alive when done
    // erases the map entry. at() throws std::out_of_range for an empty seat.
    std::shared_ptr<Passenger> passenger = bus.BusDict.at(seat);
    Ref<DataBus> owner = &bus;
    auto done = [owner, seat] {
        if (!owner) return;
        owner->BusDict.erase(seat);
        log::Info("DataBus Get Off: Passenger at seat {} with seat key.", seat);
    };
    if (passenger->OnDestroyDataAndGetOff) {
        // The seat stays taken until the release step calls done, which it may do at once or
        // later.
        passenger->OnDestroyDataAndGetOff(done);
    } else {
        done();
    }
}

void DataBus::GetOff(const std::shared_ptr<Passenger>& passenger) {
    DataBus& bus = Require();
    Ref<DataBus> owner = &bus;
    auto done = [owner, passenger] {
        if (!owner) return;
        auto it = owner->BusDict.find(passenger->MySeat);
        // Erases only when the seat still holds this very passenger, so a newer one under the same
        // name is left alone.
        if (it != owner->BusDict.end() && it->second == passenger) owner->BusDict.erase(it);
        log::Info("{}", FormatText("DataBus Get Off: Passenger at seat {0}(x{1}).", passenger->MySeat,
                                   int(passenger->RawData.size())));
    };
    if (passenger->OnDestroyDataAndGetOff) {
        passenger->OnDestroyDataAndGetOff(done);
    } else {
        done();
    }
}

void DataBus::AfterUnload() {
    // Leavers are gathered first because GetOff can erase from BusDict, which would invalidate the
    // iterator of a loop still running over it.
    std::vector<std::shared_ptr<Passenger>> leaving;
    for (const auto& [seat, passenger] : BusDict) {
        if (passenger->AutoGetOff == AutoGetOffType::AfterUnloadThisScene) leaving.push_back(passenger);
    }
    for (const auto& passenger : leaving) GetOff(passenger);
}

void DataBus::AfterLoad(Scene& scene) {
    // Rules name scenes by full path: a loaded "Menu" is matched as "Scenes/Menu", by exact
    // comparison.
    const std::string path = "Scenes/" + scene.Name();
    std::vector<std::shared_ptr<Passenger>> leaving;
    for (const auto& [seat, passenger] : BusDict) {
        if (passenger->AutoGetOff == AutoGetOffType::AfterLoadSpecificScene && passenger->AutoGetOffScene == path) {
            leaving.push_back(passenger);
        }
    }
    for (const auto& passenger : leaving) GetOff(passenger);
}

}  // namespace zv
