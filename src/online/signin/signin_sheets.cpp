/*
 * Assembles a runnable scene around one sign-in panel. Begin prepares the dialogs, the canvas and
 * a SheetDevice component that owns the services. The builder then fills in the middleware for its
 * panel, builds the panel on it and adds an Opener, which calls Login when the scene starts. The
 * order matters, because the panel is built on the middleware and the middleware on the device's
 * members. Both builders give a loopback address as the backend.
 */
#include "online/signin/signin_sheets.h"

#include <memory>

#include "base/clock.h"
#include "engine/net/http_client.h"
#include "engine/platform/preferences.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "online/device/sdk_game_info.h"
#include "online/host/busy_overlay.h"
#include "online/host/operation_host.h"
#include "online/request/online_ui.h"
#include "online/signin/china_ios_signin.h"
#include "online/signin/global_login_panel.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/dialogs_layout.h"
#include "ui/widgets/node.h"

namespace zv {

using namespace kit;

namespace {

// The screens' side of the online client, through the game's dialog host.
class DialogUi final : public OnlineUi {
public:
    Routine Notice(std::string title, std::string body) override {
        return ui::Dialogs::Confirm(std::move(title), std::move(body), {}, {});
    }
    Routine AskYesNo(std::string title, std::string body, std::string yesText, std::string noText,
                     bool* answer) override {
        // The answer is written only when one of the two callbacks runs, so the bool it points to
        // must live until the dialog is over.
        return ui::Dialogs::YesOrNo(std::move(title), std::move(body), [answer] { *answer = true; },
                                    [answer] { *answer = false; }, std::move(yesText), std::move(noText));
    }
    std::string Text(const std::string& key) override { return ui::UiText(key); }
    std::string ExpandMarkup(const std::string& text) override { return text; }
    // Does nothing, so a caller that ends by quitting, such as KgNetwork::LogoutNotice, leaves the
    // sheet running.
    void Quit() override {}
};

// A device with no account: its own preferences, HTTP client and operation host, for as long as the sheet lives.
class SheetDevice : public Component {
public:
    // Members are built in the order they are declared, whatever the order written here. The clock
    // and preferences therefore have to stay declared above the http and info members that are
    // constructed from them.
    explicit SheetDevice(World& world)
        : http(clock), info(preferences, "en_US"), host(std::make_unique<OperationHost>(world, "SheetSignIn")) {}
    // The host goes first, while everything else on the device still exists. Left to the default
    // reverse order, phone and global would be destroyed before it.
    ~SheetDevice() override { host.reset(); }

    SteadyClock clock;
    SystemCalendar calendar;
    Preferences preferences;
    net::HttpClient http;
    SdkGameInfo info;
    DialogUi ui;
    ProcessingAnimationController overlay;
    std::unique_ptr<OperationHost> host;
    // Each sheet fills just one of these two; the other stays null.
    std::unique_ptr<MiddlewareGlobal> global;
    std::unique_ptr<MiddlewareChinaIOS> phone;
};

// Puts off opening the panel until the component starts. The builders assign the function after
// adding the component, so they count on Start running later than that; with an empty function
// Start does nothing.
struct Opener : Component {
    std::function<void()> open;
    void Start() override {
        if (open) open();
    }
};

Object& Begin(Scene& scene) {
    // DialogUi sends its notices and questions through the dialogs, so they must exist before a
    // panel can ask anything. An instance that is already there is kept.
    if (!ui::Dialogs::Instance()) ui::BuildDialogsScene(scene);
    Object& canvasObject = scene.CreateRoot("Canvas");
    MakeCanvas(canvasObject).Add("Backdrop", Backdrop{});
    canvasObject.AddComponent<SheetDevice>(canvasObject.GetWorld());
    return canvasObject;
}

}  // namespace

void BuildSignInEmailSheet(Scene& scene) {
    Object& canvas = Begin(scene);
    Node root(canvas);
    // Begin has just added this component, which is why the pointer is dereferenced without a
    // check.
    SheetDevice& device = *canvas.GetComponent<SheetDevice>();
    device.global = std::make_unique<MiddlewareGlobal>(device.http, *device.host, device.overlay, device.info,
                                                       device.preferences, device.ui, "http://127.0.0.1:9/global");
    GlobalLoginControl& panel = BuildGlobalLoginPanel(root, *device.global, device.calendar);
    // The function holds a plain pointer to the panel, so the panel must still exist when the
    // Opener starts.
    device.GetObject().AddComponent<Opener>().open = [p = &panel] { p->Login({}); };
}

void BuildSignInPhoneSheet(Scene& scene) {
    Object& canvas = Begin(scene);
    Node root(canvas);
    SheetDevice& device = *canvas.GetComponent<SheetDevice>();
    device.phone = std::make_unique<MiddlewareChinaIOS>(device.http, *device.host, device.overlay, device.info,
                                                        device.ui, "http://127.0.0.1:9/ios");
    MUIChinaIOS& panel = BuildChinaIOSPanel(root, *device.phone, device.preferences, device.calendar, device.overlay,
                                            nullptr);
    device.GetObject().AddComponent<Opener>().open = [p = &panel] { p->Login({}); };
}

}  // namespace zv
