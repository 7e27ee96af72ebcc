// A read-only view of a list that someone else keeps changing: every read goes to the list as it is now.
#pragma once

#include <cstddef>
#include <vector>

namespace zv {

template <class T>
class ReadonlyListFromListImpl {
public:
    explicit ReadonlyListFromListImpl(const std::vector<T>& list) : ilist_(&list) {}

    // Checked: an index from data is never trusted.
    [[nodiscard]] const T& operator[](std::size_t index) const { return ilist_->at(index); }
    [[nodiscard]] std::size_t Count() const { return ilist_->size(); }
    [[nodiscard]] auto begin() const { return ilist_->cbegin(); }
    [[nodiscard]] auto end() const { return ilist_->cend(); }

private:
    const std::vector<T>* ilist_;
};

}  // namespace zv
