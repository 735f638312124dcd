// --json-schema COMMAND: the JSON Schema of what COMMAND --json prints. The
// schemas are documents of the program (data/schemas), kept beside the
// outputs they describe by a test that validates real output against them.

#include "cli/Commands.h"
#include "platform/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace aw::cli {
namespace {

// The commands with a --json output, as --json-schema names them (a
// subcommand after its command, joined by "-").
const std::vector<std::string>& SchemaCommands()
{
  static const std::vector<std::string> names{"version",      "air",    "catalogue-info", "select",       "project-show",
                                              "chart",        "energy", "schedule-run",   "schedule-show"};
  return names;
}

nlohmann::ordered_json SchemaResource(const std::string& command)
{
  const auto bytes = platform::Resources::Find("JsonSchema_" + command);
  if (!bytes)
    throw CommandError("the program carries no schema for " + command);
  const auto* text = reinterpret_cast<const char*>(bytes->data());
  return nlohmann::ordered_json::parse(text, text + bytes->size());
}

// A schema that refers to other commands' outputs (schedule run holds a
// selection per room, with a climate each room's year and the building's)
// gets those schemas under $defs, so that it stands alone.
nlohmann::ordered_json JsonSchema(const std::string& command)
{
  nlohmann::ordered_json schema = SchemaResource(command);
  if (command == "schedule-run") {
    nlohmann::ordered_json energy = SchemaResource("energy");
    energy.erase("$schema");
    nlohmann::ordered_json selection = SchemaResource("select");
    selection.erase("$schema");
    selection["properties"]["annualEnergy"] = {{"$ref", "#/$defs/energy/properties/totals"}};
    schema["$defs"]["selection"] = std::move(selection);
    schema["$defs"]["energy"] = std::move(energy);
  }
  return schema;
}

} // namespace

void AddJsonSchemaOption(CLI::App& app)
{
  // "catalogue info" and "catalogue-info" name the same output.
  const auto joined = [](std::string name) {
    std::replace(name.begin(), name.end(), ' ', '-');
    return name;
  };
  app
    .add_option_function<std::string>(
      "--json-schema",
      [joined](const std::string& command) {
        std::cout << JsonSchema(joined(command)).dump(2) << '\n';
        throw CLI::Success();
      },
      "Prints the JSON Schema of COMMAND's --json output: version|air|catalogue-info|select|project-show|chart|energy|"
      "schedule-run|schedule-show")
    ->check(CLI::IsMember(SchemaCommands(), joined))
    ->trigger_on_parse();
}

} // namespace aw::cli
