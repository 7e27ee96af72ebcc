// Which kind of source the translator reads, and the platforms that file references name.
#pragma once

namespace zv::i18n {

enum class ELangFormat { Xml = 0, Csv = 1 };

enum class EPlatform { DESKTOP = 0, ANDROID = 1, WEBPLAYER = 2 };

// The platform whose file references apply in this build; it matches the table of the shipped scenes.
inline constexpr EPlatform kRunningPlatform = EPlatform::ANDROID;

}  // namespace zv::i18n
