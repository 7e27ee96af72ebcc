// The failures of loading translations. All derive from TranslationError, so a caller can catch them as one.
#pragma once

#include <stdexcept>
#include <string>

namespace zv::i18n {

class TranslationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A source file whose content does not hold what was asked for (no lines, no such language).
class ValidationException : public TranslationError {
public:
    using TranslationError::TranslationError;
};

// A web address that gave no answer in time.
class TranslationTimeout : public TranslationError {
public:
    using TranslationError::TranslationError;
};

// An XML source of a version this program does not read.
class InvalidProgramError : public TranslationError {
public:
    using TranslationError::TranslationError;
};

}  // namespace zv::i18n
