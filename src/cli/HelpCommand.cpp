// The command reference of the man page and the shell completion, both made
// from the parser's own command tree, so that `--help`, `man airwright-cli`
// and what the shell offers can never disagree.

#include "cli/Commands.h"

#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace aw::cli {
namespace {

// Subcommands as the parser holds them, hidden ones (an empty group) left out.
std::vector<const CLI::App*> VisibleSubcommands(const CLI::App& app)
{
  return app.get_subcommands([](const CLI::App* sub) { return !sub->get_group().empty(); });
}

// Options as help lists them, without the help flag every command has.
std::vector<const CLI::Option*> VisibleOptions(const CLI::App& app)
{
  const CLI::Option* help = app.get_help_ptr();
  return app.get_options([help](const CLI::Option* opt) { return opt != help && !opt->get_group().empty(); });
}

// The option's name as help prints it: "--out" or the positional "FILE".
std::string OptionName(const CLI::Option& opt)
{
  return opt.nonpositional() ? opt.get_name(false, true) : opt.get_name(true, false);
}

// Flags have no type; an option that takes a value names one ("TEXT:FILE").
bool TakesValue(const CLI::Option& opt)
{
  return !opt.get_type_name().empty();
}

// The value as a reader wants it: the most specific part of the type
// ("TEXT:FILE" is a FILE, ":{de,fr,en}" one of those).
std::string ValueName(const CLI::Option& opt)
{
  const std::string type = opt.get_type_name();
  return type.substr(type.rfind(':') + 1);
}

// scdoc reads * and _ as emphasis and \ as an escape.
std::string ScdocText(const std::string& text)
{
  std::string out;
  for (const char c : text) {
    if (c == '*' || c == '_' || c == '\\')
      out += '\\';
    out += c;
  }
  return out;
}

void WriteScdocOptions(std::ostream& out, const std::vector<const CLI::Option*>& options)
{
  for (const CLI::Option* opt : options) {
    out << '*' << ScdocText(OptionName(*opt)) << '*';
    if (opt->nonpositional() && TakesValue(*opt))
      out << " _" << ScdocText(ValueName(*opt)) << '_';
    out << "\n\t" << ScdocText(opt->get_description()) << "\n\n";
  }
}

void WriteScdocCommand(std::ostream& out, const CLI::App& cmd, const std::string& path)
{
  const auto subs = VisibleSubcommands(cmd);
  const auto options = VisibleOptions(cmd);
  if (!options.empty() || subs.empty()) {
    out << "## " << path << "\n\n" << ScdocText(cmd.get_description()) << "\n\n";
    WriteScdocOptions(out, options);
  }
  for (const CLI::App* sub : subs)
    WriteScdocCommand(out, *sub, path + " " + sub->get_name());
}

// Completion words for an option's value: a validator's set ("{si,imperial}"),
// or a leading "a|b|c" in its description.
std::string ValueWords(const CLI::Option& opt)
{
  static const std::regex kSet(R"(\{([^}]*)\})");
  static const std::regex kAlternatives(R"(^([A-Za-z0-9-]+(\|[A-Za-z0-9-]+)+))");
  std::smatch m;
  const std::string type = opt.get_type_name();
  std::string words;
  if (std::regex_search(type, m, kSet))
    words = m[1].str();
  else {
    const std::string description = opt.get_description();
    if (std::regex_search(description, m, kAlternatives))
      words = m[1].str();
  }
  for (char& c : words)
    if (c == ',' || c == '|')
      c = ' ';
  return words;
}

// File name patterns for an option that names a file: the extensions its
// description lists (".rtf or .pdf"), every file when it names none.
std::string FilePattern(const CLI::Option& opt)
{
  static const std::regex kExtension(R"(\*?\.([a-z]{2,5})\b)");
  const std::string description = opt.get_description();
  std::vector<std::string> extensions;
  for (auto it = std::sregex_iterator(description.begin(), description.end(), kExtension); it != std::sregex_iterator(); ++it)
    extensions.push_back((*it)[1].str());
  if (extensions.empty())
    return "*";
  std::string pattern = "@(";
  for (std::size_t i = 0; i < extensions.size(); ++i)
    pattern += (i ? "|*." : "*.") + extensions[i];
  return pattern + ")";
}

bool NamesAFile(const CLI::Option& opt)
{
  static const std::regex kFileWords(R"(file|\.[a-z]{2,5}\b)", std::regex::icase);
  const std::string description = opt.get_description();
  return std::regex_search(description, kFileWords) || opt.get_name(true, false) == "FILE";
}

// One `case` arm per command path: the words it offers, and per option what
// its value completes to.
void WriteCompletionCase(std::ostream& out, const CLI::App& cmd, const std::string& path, const CLI::App& root)
{
  std::string words, options;
  for (const CLI::App* sub : VisibleSubcommands(cmd))
    words += sub->get_name() + " ";
  std::ostringstream values;
  auto addOptions = [&](const CLI::App& owner) {
    for (const CLI::Option* opt : VisibleOptions(owner)) {
      if (!opt->nonpositional())
        continue;
      for (const std::string& name : opt->get_lnames())
        options += "--" + name + " ";
      if (!TakesValue(*opt))
        continue;
      const std::string choice = ValueWords(*opt);
      for (const std::string& name : opt->get_lnames()) {
        values << "      --" << name << ") ";
        if (!choice.empty())
          values << "COMPREPLY=($(compgen -W \"" << choice << "\" -- \"$cur\")); return;;\n";
        else if (NamesAFile(*opt))
          values << "_airwright_cli_files '" << FilePattern(*opt) << "'; return;;\n";
        else
          values << "COMPREPLY=(); return;;\n";
      }
    }
  };
  addOptions(cmd);
  if (&cmd != &root)
    addOptions(root); // the program's own options may follow any command
  bool positionalFile = false;
  for (const CLI::Option* opt : VisibleOptions(cmd))
    if (!opt->nonpositional()) {
      positionalFile |= NamesAFile(*opt);
      const std::string choice = ValueWords(*opt);
      if (!choice.empty())
        words += choice + " ";
    }

  out << "    \"" << path << "\")\n";
  out << "      case \"$prev\" in\n" << values.str() << "      esac\n";
  out << "      if [[ \"$cur\" == -* ]]; then COMPREPLY=($(compgen -W \"" << options << "\" -- \"$cur\")); return; fi\n";
  out << "      if " << (positionalFile ? "true" : "false") << "; then _airwright_cli_files '*'; return; fi\n";
  out << "      COMPREPLY=($(compgen -W \"" << words << "\" -- \"$cur\"));;\n";
  for (const CLI::App* sub : VisibleSubcommands(cmd))
    WriteCompletionCase(out, *sub, path.empty() ? sub->get_name() : path + " " + sub->get_name(), root);
}

void WriteBashCompletion(std::ostream& out, const CLI::App& root)
{
  out << R"(# bash completion for airwright-cli, made by `airwright-cli completion bash`.
_airwright_cli_files()
{
  local IFS=$'\n'
  COMPREPLY=($(compgen -o plusdirs -f -X "!$1" -- "$cur"))
  [[ "$1" == "*" ]] && COMPREPLY=($(compgen -f -- "$cur"))
  compopt -o filenames 2>/dev/null || true
}

_airwright_cli()
{
  local cur="${COMP_WORDS[COMP_CWORD]}" prev="${COMP_WORDS[COMP_CWORD-1]}"
  # The command path: the words before the cursor that name subcommands.
  local path="" word i
  for ((i = 1; i < COMP_CWORD; i++)); do
    word="${COMP_WORDS[i]}"
    [[ "$word" == -* ]] && continue
    case " $(_airwright_cli_subcommands "$path") " in
      *" $word "*) path="${path:+$path }$word";;
    esac
  done
  shopt -s extglob
  case "$path" in
)";
  WriteCompletionCase(out, root, "", root);
  out << "  esac\n}\n\n_airwright_cli_subcommands()\n{\n  case \"$1\" in\n";
  struct Walk
  {
    std::ostream& out;
    void operator()(const CLI::App& cmd, const std::string& path)
    {
      std::string names;
      for (const CLI::App* sub : VisibleSubcommands(cmd))
        names += sub->get_name() + " ";
      if (!names.empty())
        out << "    \"" << path << "\") echo \"" << names << "\";;\n";
      for (const CLI::App* sub : VisibleSubcommands(cmd))
        (*this)(*sub, path.empty() ? sub->get_name() : path + " " + sub->get_name());
    }
  };
  Walk{out}(root, "");
  out << "  esac\n}\n\ncomplete -F _airwright_cli airwright-cli\n";
}

} // namespace

void AddHelpCommands(CLI::App& app)
{
  auto* completion = app.add_subcommand("completion", "Prints the shell completion script (bash)");
  auto shell = std::make_shared<std::string>();
  completion->add_option("SHELL", *shell, "bash")->required()->check(CLI::IsMember({"bash"}));
  completion->callback([&app, shell] { WriteBashCompletion(std::cout, app); });

  // Read by the build to make the man page's command reference; not for users.
  auto* reference = app.add_subcommand("manual-reference", "Prints the command reference of the man page (scdoc)");
  reference->group("");
  reference->callback([&app] {
    std::cout << "# OPTIONS OF EVERY COMMAND\n\n";
    WriteScdocOptions(std::cout, VisibleOptions(app));
    std::cout << "# COMMANDS\n\n";
    for (const CLI::App* sub : VisibleSubcommands(app))
      WriteScdocCommand(std::cout, *sub, sub->get_name());
  });
}

} // namespace aw::cli
