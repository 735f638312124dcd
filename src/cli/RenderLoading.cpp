#include "cli/RenderCommands.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string_view>

namespace aw::cli {
namespace {

constexpr std::string_view kRenderCommands[] = {"document", "chart", "report", "schedule"};
// Every other command main registers: a new one missing here only loads the module.
constexpr std::string_view kOtherCommands[] = {"version", "air",     "catalogue", "lzss",  "select",
                                               "glossary", "project", "materials", "energy"};
constexpr const char* kModuleFile = "airwright-cli-render.so";

template <class List>
bool Lists(const List& list, std::string_view arg)
{
  return std::find(std::begin(list), std::end(list), arg) != std::end(list);
}

} // namespace

bool MayNameRenderCommand(int argc, const char* const* argv)
{
  bool other = false;
  for (int i = 1; i < argc; ++i) {
    if (Lists(kRenderCommands, argv[i]))
      return true;
    other = other || Lists(kOtherCommands, argv[i]);
  }
  return !other;
}

const CTRenderCommands& LoadRenderCommands()
{
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  std::string reason = "no program folder";
  for (const std::filesystem::path& file : {folder / kModuleFile, folder / AW_CLI_MODULE_DIR / kModuleFile}) {
    void* module = dlopen(file.c_str(), RTLD_NOW);
    const char* failure = dlerror();
    if (module) {
      using Entry = const CTRenderCommands* (*)();
      if (auto entry = reinterpret_cast<Entry>(dlsym(module, "aw_cli_render_commands")))
        return *entry();
      failure = dlerror();
    }
    reason = failure ? failure : file.string();
  }
  throw CommandError(Translated("the drawing commands cannot be loaded ($1)", {reason}));
}

} // namespace aw::cli
