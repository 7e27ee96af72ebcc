/*
 * Builds the text world on the first call to either Shared overload and returns that same object
 * from then on.
 */
#include "engine/text/shared_text.h"

#include "base/log.h"

namespace zv::text {

namespace {

SharedText* Made(const FontFileReader* reader) {
    static SharedText* shared = [&] {
        auto* made = new SharedText;  // lives to the end of the process, past every world
        auto loaded = LoadStandardFamilies(made->fonts, reader ? *reader : SystemFontReader());
        if (auto* families = std::get_if<StandardFamilies>(&loaded)) {
            made->families = *families;
        } else {
            // The object is returned even so, with its family ids left at 0; callers can tell by
            // loadError.
            made->loadError = std::get<std::string>(loaded);
            log::Error("fonts: {}", made->loadError);
        }
        return made;
    }();
    return shared;
}

}  // namespace

SharedText& Shared(const FontFileReader& reader) {
    return *Made(&reader);
}
SharedText& Shared() {
    return *Made(nullptr);
}

}  // namespace zv::text
