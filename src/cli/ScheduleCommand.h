#pragma once
// airwright-cli schedule run|template|show.

#include "cli/Commands.h"

namespace aw::cli {

void AddScheduleCommand(CLI::App& app, const CommonOptions& common);

} // namespace aw::cli
