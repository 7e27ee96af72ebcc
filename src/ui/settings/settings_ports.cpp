/*
 * Holds the one SettingsPorts shared by all callers, built on first use.
 */
#include "ui/settings/settings_ports.h"

namespace zv::ui {

SettingsPorts& TheSettingsPorts() {
    static SettingsPorts ports;
    return ports;
}

}  // namespace zv::ui
