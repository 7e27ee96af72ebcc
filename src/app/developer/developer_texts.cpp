/*
 * Answers text keys from a fixed table of words built into the program. UseDeveloperTexts installs
 * a global lookup that reads the table, then ties it to the owner through a small component. When
 * the owner is destroyed, that component clears the lookup. The table itself is static and does
 * not depend on any scene.
 */
#include "app/developer/developer_texts.h"

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "ui/common/ui_text.h"

#include <string_view>
#include <unordered_map>

namespace zv {
namespace {

// Built on the first call and kept until the program ends. Keys and values are views, so entries
// must be string literals or other text that lives as long. List each key once, since the standard
// does not say which of two equal keys the map would keep. Placeholders such as {0} are stored as
// they are and are not filled in here.
const std::unordered_map<std::string_view, std::string_view>& Words() {
    static const std::unordered_map<std::string_view, std::string_view> words = {
        {"kit_title", "Zorvane"},
        {"kit_play", "Play"},
        {"kit_play_sub", "28 tracks in 6 albums"},
        {"kit_story", "Story"},
        {"kit_story_sub", "Chapter 1 · 42%"},
        {"kit_challenge", "Challenge"},
        {"kit_challenge_sub", "3 courses"},
        {"kit_battle", "Battle"},
        {"kit_battle_sub", "Season open"},
        {"kit_collection", "Collection"},
        {"kit_collection_sub", "2 new"},
        {"kit_store", "Store"},
        {"kit_mail", "Mail"},
        {"kit_settings", "Settings"},
        {"kit_rating", "Rating"},
        {"kit_best_score", "Best score"},
        {"kit_full_combo", "Full combo"},
        {"kit_tab_audio", "Audio"},
        {"kit_tab_display", "Display"},
        {"kit_tab_play", "Play"},
        {"kit_tab_other", "Other"},
        {"kit_start", "Start"},
        {"kit_sort", "Sort"},
        {"kit_retry", "Retry"},
        {"kit_detected", "Detected"},
        {"kit_invaded", "Invaded"},
        {"kit_massive", "Massive"},
        {"kit_decrypted", "Decrypted"},
        {"kit_received", "Received"},
        {"kit_lost", "Lost"},
        {"kit_max_combo", "Max combo"},
        {"kit_bpm", "BPM"},
        {"kit_genre", "Genre"},
        {"kit_prose", "The signal is clear today. Shall we listen? 今日は信号がよく届く。"},
        {"dialog_title_hint", "Notice"},
        {"dialog_title_warning", "Warning"},
        {"dialog_title_error", "Error"},
        {"dialog_title_confirm", "Confirm"},
        {"dialog_title_info", "Info"},
        {"dialog_title_save_conflict", "Two saves found"},
        {"dialog_title_username", "Your name"},
        {"dialog_title_character_unlock", "New character"},
        {"dialog_button_yes", "Yes"},
        {"dialog_button_no", "No"},
        {"dialog_button_ok", "OK"},
        {"dialog_button_cancel", "Cancel"},
        {"dialog_button_keep_local", "Keep this device"},
        {"dialog_button_keep_cloud", "Keep the cloud"},
        {"dialog_button_click_to_close", "Tap to close"},
        {"dialog_body_network_error", "The station cannot reach the server. Check the connection and try again."},
        {"dialog_title_network_error", "Signal lost"},
        {"dialog_title_privacy", "Before we listen"},
        {"dialog_body_privacy", "The station keeps your save and scores on this device and on the server you sign in to."},
        {"dialog_button_privacy_yes", "Agree"},
        {"dialog_button_privacy_no", "Decline"},
        {"illustration", "Illustration"},
        {"dialog_title_story_choice", "Choose"},
        {"dialog_body_story_choice", "Which way does the signal go?"},
        {"dialog_title_new_song", "New tracks"},
        {"dialog_title_age_notice", "Age notice"},
        {"dialog_body_age_notice", "This game suits players of twelve and older."},
        {"dialog_save_local", "This device"},
        {"dialog_save_cloud", "Cloud"},
        {"dialog_title_track_unlocked", "New track"},
        {"ui_button_copy", "Copy report id"},
        {"kit_report_title", "Sending the report"},
        {"kit_report_body", "The station is packing its logs for the server. This takes a moment."},
        {"colon_with_blank", ": "},
        {"dialog_body_save_meta", "Played {0} times · {1} tracks cleared"},
    };
    return words;
}

// Holds no data; it exists so that the owner's destruction has a hook that removes the lookup.
class DeveloperTextsScope : public Component {
protected:
    void OnDestroyed() override { ui::SetTextLookup(nullptr); }
};

}  // namespace

void UseDeveloperTexts(Object& owner) {
    // The function captures nothing, so a call to it never touches the owner or its scene.
    ui::SetTextLookup([](std::string_view key) -> std::string {
        const auto& words = Words();
        const auto found = words.find(key);
        // An unknown key gives an empty string, not the key and not an exception: "kit_play"
        // yields "Play", while "kit_pause" yields "". The search works on views, and a string is
        // built only for the result.
        return found == words.end() ? std::string() : std::string(found->second);
    });
    // Added to the owner, so the lookup lasts as long as that object; an owner that outlives the
    // scene would keep these words installed.
    owner.AddComponent<DeveloperTextsScope>();
}

}  // namespace zv
