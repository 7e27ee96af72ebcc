// The hand-over registry: a scene seats a passenger under a named seat, the passenger brings its items when it
// is ready, later scenes read them by seat and type, and the passenger gets off on request or by a rule tied to
// scene loads.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace zv {

class Scene;

enum class AutoGetOffType { Never = 0, AfterUnloadThisScene = 1, AfterLoadSpecificScene = 2, WaitUntil = 3 };

class DataBus : public Component {
public:
    // A box that lets a value travel as an item and be changed in place by its readers.
    template <class T>
    struct PackageVar {
        T Value{};
    };

    class Passenger {
    public:
        using Resolve = std::function<void(std::vector<std::any>)>;
        using Prepare = std::function<void(Resolve)>;
        using Release = std::function<void(std::function<void()> done)>;

        Passenger(std::string seat, Prepare prepare, Release release, AutoGetOffType rule, std::string ruleScene = "")
            : MySeat(std::move(seat)),
              OnPrepareDataAndGetOn(std::move(prepare)),
              OnDestroyDataAndGetOff(std::move(release)),
              AutoGetOff(rule),
              AutoGetOffScene(std::move(ruleScene)) {}
        Passenger(std::string seat, Prepare prepare, Release release,
                  std::function<bool(const Passenger&)> shouldGetOff)
            : MySeat(std::move(seat)),
              OnPrepareDataAndGetOn(std::move(prepare)),
              OnDestroyDataAndGetOff(std::move(release)),
              AutoGetOff(AutoGetOffType::WaitUntil),
              ShouldGetOff(std::move(shouldGetOff)) {}

        std::string MySeat;
        std::vector<std::any> RawData;
        bool IsReady = false;
        std::string GetOnStation;
        std::string GetOnTime;
        Prepare OnPrepareDataAndGetOn;
        Release OnDestroyDataAndGetOff;
        AutoGetOffType AutoGetOff = AutoGetOffType::Never;
        std::string AutoGetOffScene;
        std::function<bool(const Passenger&)> ShouldGetOff;
    };

    [[nodiscard]] static DataBus* Instance();

    static void GetOnNewPassenger(const std::shared_ptr<Passenger>& passenger,
                                  const std::function<void()>& onHandleableFailed = nullptr);
    template <class T>
    [[nodiscard]] static std::vector<T> GetAll(const std::string& seat) {
        std::vector<T> found;
        for (const std::any& item : Seated(seat).RawData) {
            if (const T* value = std::any_cast<T>(&item)) found.push_back(*value);
        }
        return found;
    }
    template <class T>
    [[nodiscard]] static T GetOne(const std::string& seat, int index) {
        std::vector<T> all = GetAll<T>(seat);
        if (index < 0 || size_t(index) >= all.size()) throw std::out_of_range("DataBus index out of range");
        return all[size_t(index)];
    }
    static void GetOff(const std::string& seat);
    static void GetOff(const std::shared_ptr<Passenger>& passenger);
    [[nodiscard]] static bool IsSeated(const std::string& seat);

    std::map<std::string, std::shared_ptr<Passenger>> BusDict;

protected:
    void Start() override;
    void OnDestroyed() override;

private:
    static const Passenger& Seated(const std::string& seat);
    static DataBus& Require();
    void AfterUnload();
    void AfterLoad(Scene& scene);
};

}  // namespace zv
