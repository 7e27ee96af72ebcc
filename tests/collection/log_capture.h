// Collects the log lines written while it lives, by level.
#pragma once

#include <string>
#include <vector>

#include "base/log.h"

namespace zv::testing {

class LogCapture {
public:
    LogCapture()
        : sink_(log::AddSink([this](const log::Record& record) {
              (record.level == log::Level::Error     ? errors
               : record.level == log::Level::Warning ? warnings
                                                     : infos)
                  .emplace_back(record.text);
          })) {}

    std::vector<std::string> infos, warnings, errors;

private:
    log::SinkHandle sink_;
};

}  // namespace zv::testing
