/*
 * Keeps one process-wide selection state and tells listeners when a readiness flag flips. The
 * first object enabled registers itself as the instance and unregisters when destroyed, so Current
 * works only between those two moments. Handler lists are replaced as a whole under their lock
 * rather than edited, so a snapshot that is being raised does not change.
 */
#include "core/handover/global_static_info.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "base/log.h"

namespace zv {

namespace {

GlobalStaticInfo* instance = nullptr;

// An empty string counts as blank too. The lambda takes unsigned char because isspace is undefined
// for negative char values.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char ch) { return std::isspace(ch) != 0; });
}

}  // namespace

int BoolChangedEvent::Add(Handler handler) {
    auto shared = std::make_shared<const Handler>(std::move(handler));
    const std::lock_guard guard(lock_);
    auto next = std::make_shared<List>(*handlers_);
    const int token = nextToken_++;
    next->emplace_back(token, std::move(shared));
    handlers_ = std::move(next);
    return token;
}

// A token that is not in the list changes nothing. A Raise that has already taken its snapshot
// still calls the removed handler, so whatever the handler uses must outlive that call.
void BoolChangedEvent::Remove(int token) {
    const std::lock_guard guard(lock_);
    auto next = std::make_shared<List>(*handlers_);
    std::erase_if(*next, [token](const auto& entry) { return entry.first == token; });
    handlers_ = std::move(next);
}

void BoolChangedEvent::Raise(bool value) const {
    std::shared_ptr<const List> snapshot;
    {
        const std::lock_guard guard(lock_);
        snapshot = handlers_;
    }
    for (const auto& [token, handler] : *snapshot) (*handler)(value);
}

GlobalStaticInfo::~GlobalStaticInfo() {
    // An object that stayed inert must not clear the pointer to the live one.
    if (instance == this) instance = nullptr;
}

bool GlobalStaticInfo::OnEnable() {
    if (instance != nullptr) return instance == this;
    instance = this;
    selectedChapter.reset();
    selectedSection.reset();
    selectedTrackAndChart_Track.reset();
    selectedTrackAndChart_Chart.reset();
    selectTrackArrangedAlbumType = 0;
    return true;
}

GlobalStaticInfo* GlobalStaticInfo::Instance() {
    return instance;
}

GlobalStaticInfo& GlobalStaticInfo::Current() {
    if (instance == nullptr) throw std::logic_error("no cross-scene state has been enabled");
    return *instance;
}

void GlobalStaticInfo::ApplyDeveloperHook(const SelectionCatalogue& catalogue) {
    log::Info("startHooking");
    log::Info("{}", catalogue.MainChapterCount());
    log::Info("{}", catalogue.TrackCount());
    if (!hookSelectedChapterKey.empty()) {
        selectedChapter =
            catalogue.HasChapter(hookSelectedChapterKey) ? std::optional(hookSelectedChapterKey) : std::nullopt;
    }
    if (!hookSelectedSectionKey.empty()) {
        // Looks in the chapter settled just above, so the chapter hook has to be applied first.
        // Without a chapter the section is cleared.
        const bool found = selectedChapter && catalogue.HasSection(*selectedChapter, hookSelectedSectionKey);
        selectedSection = found ? std::optional(hookSelectedSectionKey) : std::nullopt;
    }
    if (!hookSelectedTrackAndChart_TrackId.empty()) {
        const std::string& track = hookSelectedTrackAndChart_TrackId;
        if (catalogue.HasTrack(track)) {
            selectedTrackAndChart_Track = track;
            selectedTrackAndChart_Chart = catalogue.HasChart(track, hookSelectedTrackAndChart_ChartDifficulty)
                                              ? std::optional(hookSelectedTrackAndChart_ChartDifficulty)
                                              : std::nullopt;
        } else {
            selectedTrackAndChart_Track.reset();
            selectedTrackAndChart_Chart.reset();
        }
    }
    // Unlike the keys, this value has no unset state, so it is assigned on every call.
    selectTrackArrangedAlbumType = hookSelectTrackArrangedAlbumType;
    log::Info("endHooking");
}

std::optional<std::string> GlobalStaticInfo::SelectedChapter() const {
    if (!selectedChapter || IsBlank(*selectedChapter)) return std::nullopt;
    return selectedChapter;
}

void GlobalStaticInfo::SetSelectedTrackAndChart(std::optional<std::string> track, std::optional<int> chart) {
    selectedTrackAndChart_Track = std::move(track);
    selectedTrackAndChart_Chart = chart;
}

std::pair<std::optional<std::string>, std::optional<int>> GlobalStaticInfo::SelectedTrackAndChart() const {
    return {selectedTrackAndChart_Track, selectedTrackAndChart_Chart};
}

bool GlobalStaticInfo::IsPolled() const {
    // An empty optional compares unequal to the text, so having no selection gives false.
    return selectedTrackAndChart_Track == "/special/polled";
}

bool GlobalStaticInfo::IsSpecialLifebar() const {
    return selectedTrackAndChart_Track && selectedTrackAndChart_Track->starts_with("/special/");
}

void GlobalStaticInfo::SetQEBReady1(bool value) {
    if (qebReady1_ == value) return;
    // Stored before raising, so handlers that read QEBReady1 see the new value, and one that sets
    // the same value again stops at the check above.
    qebReady1_ = value;
    OnQEBReady1Changed.Raise(value);
}

void GlobalStaticInfo::SetQEBReady2(bool value) {
    if (qebReady2_ == value) return;
    qebReady2_ = value;
    OnQEBReady2Changed.Raise(value);
}

void GlobalStaticInfo::ResetJudgeTimingStats() {
    JudgeTimingStats = std::vector<int>(kTimingSlots10ms, 0);
    JudgeTimingStats5ms = std::vector<int>(kTimingSlots5ms, 0);
}

}  // namespace zv
