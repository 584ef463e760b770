#pragma once
// The commands of pelicon-cli. Each adds itself to the command line, with its options, and says
// what it runs once the command line has been read whole and it was chosen.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/catalog.h"
#include "cli/environment.h"
#include "cli/exit_code.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace pelicon::cli {

struct Command {
  CLI::App* app;
  std::function<ExitCode()> run;
};
using Commands = std::vector<Command>;

// A command of `parent`, described in the user's language.
CLI::App* NewCommand(CLI::App& parent, const std::string& name, Msg description,
                     const Environment& env);

// --serial N: a tracker's serial number, 1 to 99999, leading zeros allowed ("00042").
CLI::Option* AddSerialOption(CLI::App& command, std::optional<std::int32_t>& serial,
                             const Environment& env);

// A file the command takes, as an argument ("FILE") or an option ("--csv"), its name as UTF-8.
CLI::Option* AddFileOption(CLI::App& command, const std::string& name, std::string& into,
                           Msg description, const Environment& env);

void AddListCommand(CLI::App& app, Environment& env, Commands& commands);
void AddReadCommand(CLI::App& app, Environment& env, Commands& commands);
void AddWriteCommand(CLI::App& app, Environment& env, Commands& commands);
// db show, db export, db import.
void AddDatabaseCommands(CLI::App& app, Environment& env, Commands& commands);

}  // namespace pelicon::cli
