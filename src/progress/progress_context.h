// What the achievement and reward rules work on: the save, the style road, the backend ports, the calendar and the
// track catalogue. Pointers stay owned by the caller and outlive the rules that hold them.
#pragma once

namespace zv {

struct SaveState;
class StyleUnlocker;
class ProgressSyncPort;
class Calendar;
class SongMeta;

struct ProgressContext {
    SaveState* save = nullptr;
    StyleUnlocker* styles = nullptr;
    ProgressSyncPort* sync = nullptr;
    const Calendar* calendar = nullptr;
    SongMeta* songs = nullptr;  // none: no track is in the catalogue
};

}  // namespace zv
