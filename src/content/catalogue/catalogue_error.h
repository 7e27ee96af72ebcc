// A failed catalogue lookup or patch: a key that names nothing, two tracks with one address, a patch value that does
// not convert.
#pragma once

#include <stdexcept>

namespace zv {

class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zv
