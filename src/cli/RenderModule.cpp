// The drawing commands' module: its entry point hands the program their registration.

#include "cli/RenderCommands.h"
#include "cli/ScheduleCommand.h"

extern "C" const aw::cli::CTRenderCommands* aw_cli_render_commands()
{
  using namespace aw::cli;
  static const CTRenderCommands commands{&AddDocumentCommand, &AddChartCommand, &AddReportCommand,
                                         &AddScheduleCommand};
  return &commands;
}
