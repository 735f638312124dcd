#pragma once
// The equipment schedule as a document: landscape pages with the project's
// name and the schedule's columns in tables of a page's width, each
// repeating the rooms' tags, written through any document writer.

#include "docs/DocOutput.h"
#include "schedule/Workbook.h"

#include <string>

namespace aw::docs {

void WriteScheduleDocument(CTDocOutput& output, const std::string& szTitle, const schedule::CTSheet& sheet);

} // namespace aw::docs
