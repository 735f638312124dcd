#pragma once
// The commands that draw (document, chart, report, schedule) are built into
// a module of their own that links Qt Gui. The program loads it only when its
// arguments may name one of them, so that the other commands start without
// Qt's libraries.

#include "cli/Commands.h"

namespace aw::cli {

// The registration of the drawing commands, as the module hands it over.
struct CTRenderCommands
{
  void (*addDocument)(CLI::App& app);
  void (*addChart)(CLI::App& app, const CommonOptions& common);
  void (*addReport)(CLI::App& app, const CommonOptions& common);
  void (*addSchedule)(CLI::App& app, const CommonOptions& common);
};

// The arguments name a drawing command, or no other command (the program's
// own help and completion list every command).
bool MayNameRenderCommand(int argc, const char* const* argv);
// The module's commands: beside the program (a build tree), else in the
// program's library folder (the package). A module that cannot be loaded is
// a CommandError with the loader's reason.
const CTRenderCommands& LoadRenderCommands();

} // namespace aw::cli

// The module's entry point.
extern "C" const aw::cli::CTRenderCommands* aw_cli_render_commands();
