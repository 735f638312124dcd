#pragma once
// The selection as select --json prints it, for the commands that report
// several selections (schedule run).

#include <nlohmann/json.hpp>

#include <string>

namespace aw {
class CTSelectionModel;
struct CTSelectionMessage;
}

namespace aw::cli {

// The option lists are filled first.
nlohmann::ordered_json SelectionJson(CTSelectionModel& model);
// A selection message in the language in effect.
std::string SelectionMessageText(const CTSelectionMessage& message);

} // namespace aw::cli
