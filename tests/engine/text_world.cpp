/*
 * Loads the standard fonts on the first call and hands the same object to every later caller. A
 * failed load is stored as null, so it is not tried again and each call throws.
 */
#include "engine/text_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <variant>

namespace zv::text::testing {

TextWorld& World() {
  static const std::unique_ptr<TextWorld> world = [] {
    auto made = std::make_unique<TextWorld>();
    auto result = LoadStandardFamilies(made->fonts, SystemFontReader());
    if (const auto* error = std::get_if<std::string>(&result)) {
      ADD_FAILURE() << *error;
      return std::unique_ptr<TextWorld>();
    }
    made->families = std::get<StandardFamilies>(result);
    return made;
  }();
  if (!world) throw std::runtime_error("the standard fonts did not load");
  return *world;
}

}  // namespace zv::text::testing
