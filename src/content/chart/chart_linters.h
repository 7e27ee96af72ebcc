// Checks that run over a finished chart and only add warnings: notes written on top of each other (PA1000),
// snakes of a single point (PA1001), and notes that are almost but not quite simultaneous (PA1002). Each check
// reports at most kLinterWarningLimit pairs and then says that it left the rest out (PA1099), so a text whose
// notes all stand in one place still ends in a list of bounded size.
#pragma once

#include <cstddef>

namespace zv {

class ParsaZorv;
class NoteEvent;

inline constexpr std::size_t kLinterWarningLimit = 10000;

class BaseLinter {
public:
    virtual ~BaseLinter() = default;
    virtual void Lint(ParsaZorv& context) = 0;
};

class NoteSpaceLinter final : public BaseLinter {
public:
    void Lint(ParsaZorv& context) override;
    // Two edge notes of one kind on one edge closer than their widths allow, or two space notes of one kind
    // close in both coordinates. Snake points are never near as the first of a pair.
    [[nodiscard]] static bool IsPositionNear(const NoteEvent& bne1, const NoteEvent& bne2);
    [[nodiscard]] static bool SpaceClose(const NoteEvent& s1, const NoteEvent& s2);
};

class IsolatedSnakeSubLinter final : public BaseLinter {
public:
    void Lint(ParsaZorv& context) override;
};

class NoteTimeLinter final : public BaseLinter {
public:
    void Lint(ParsaZorv& context) override;
};

}  // namespace zv
