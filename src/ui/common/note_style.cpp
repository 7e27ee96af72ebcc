/*
 * Holds the looks of the style component created last in one shared set of tables, so callers can
 * look them up without having the component. OnCreated copies the lists in; Note and NoteEffect
 * read them through one lookup with a fallback.
 */
#include "ui/common/note_style.h"

#include "base/log.h"

namespace zv::ui {
namespace {

struct Tables {
    Ref<Style> instance;
    std::vector<NoteStyle> notes;
    std::vector<NoteEffectStyle> effects;
};

Tables& InUse() {
    static Tables tables;
    return tables;
}

// With a fallback of 2, index 7 in a table of 5 gives entry 2, and in a table of 2 entry 0. The
// pointer leads into the shared table, so it must not be kept once that table is replaced or
// cleared.
template <class T>
const T* Pick(const std::vector<T>& table, int index, int fallback, const char* what) {
    if (table.empty()) return nullptr;
    if (index >= 0 && size_t(index) < table.size()) return &table[size_t(index)];
    log::Warning("The stored {} {} is not in the table of {}; the default look is used", what, index, table.size());
    if (fallback >= 0 && size_t(fallback) < table.size()) return &table[size_t(fallback)];
    return &table.front();
}

}  // namespace

const SpecialNoteStyle* TSLSpecialNoteStyles::ForKind(int kind) const {
    switch (kind) {
        case 1: return &T_Style;
        case 2: return &S_Style;
        case 3: return &L_Style;
        default: return nullptr;
    }
}

Style* Style::Instance() { return InUse().instance.TryGet(); }

const NoteStyle* Style::Note(int globalNoteColorStyle) {
    return Pick(InUse().notes, globalNoteColorStyle, kDefaultNoteColorStyle, "note colour style");
}

const NoteEffectStyle* Style::NoteEffect(int globalNoteEffectStyle) {
    return Pick(InUse().effects, globalNoteEffectStyle, kDefaultNoteEffectStyle, "note effect style");
}

void Style::OnCreated() {
    Tables& tables = InUse();
    // These are copies, so later edits to the component's lists do not reach the lookups.
    tables.notes = noteStyles;
    tables.effects = noteEffectStyles;
    tables.instance = Ref<Style>(this);
}

// Only the note table goes: the effect table and the registration stay until the next style registers.
void Style::OnDestroyed() { InUse().notes.clear(); }

}  // namespace zv::ui
