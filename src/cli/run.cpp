/*
 * Builds pelicon-cli's argument parser, lets each command add its own subcommand and options,
 * parses the whole command line, and then runs the one command whose subcommand was parsed. The
 * help texts and the top-level options are set up before any command is added. A request for help
 * or the version prints its text and ends with success. A parse error prints a translated line and
 * a hint and returns kBadInput, as does an exception thrown while a command runs.
 */
#include "cli/run.h"

#include <CLI/CLI.hpp>
#include <exception>

#include "cli/commands.h"
#include "device/detection.h"
#include "text/integer_text.h"

#ifndef PELICON_VERSION
#define PELICON_VERSION ""
#endif

namespace pelicon::cli {
namespace {

// Help in the user's language, as far as the argument parser lets it be told.
void TranslateHelp(CLI::App& app, const Catalog& tr) {
  // The labels are keyed by the parser's own English words and replaced with the catalog's texts.
  const auto formatter = app.get_formatter();
  formatter->label("Usage", tr(Msg::kLabelUsage));
  formatter->label("OPTIONS", tr(Msg::kLabelOptions));
  formatter->label("Positionals", tr(Msg::kLabelPositionals));
  formatter->label("REQUIRED", tr(Msg::kLabelRequired));
  formatter->label("SUBCOMMAND", tr(Msg::kLabelSubcommand));
  // The singular and plural subcommand headings both show the same catalog text.
  formatter->label("SUBCOMMANDS", tr(Msg::kLabelSubcommand));
  app.option_defaults()->group(tr(Msg::kLabelOptions));
  // Replacing the help flag gives it a translated description and puts it in the translated
  // options group.
  app.set_help_flag("-h,--help", tr(Msg::kHelpOption))->group(tr(Msg::kLabelOptions));
  app.group(tr(Msg::kLabelSubcommands));
}

}  // namespace

CLI::App* NewCommand(CLI::App& parent, const std::string& name, Msg description,
                     const Environment& env) {
  CLI::App* command = parent.add_subcommand(name, env.tr(description));
  // The help flag it takes over from its parent stands among the other options.
  if (CLI::Option* help = command->get_help_ptr()) help->group(env.tr(Msg::kLabelOptions));
  return command;
}

// The callback turns the text into a number and rejects anything that is not a tracker serial with
// a ValidationError. The parser reports that error, so Run ends with kBadInput. `serial` stays
// empty when the option is not given. Because `serial` and `env` are captured by reference, both
// must outlive the parse.
CLI::Option* AddSerialOption(CLI::App& command, std::optional<std::int32_t>& serial,
                             const Environment& env) {
  return command
      .add_option_function<std::string>(
          "--serial",
          [&serial, &env](const std::string& given) {
            const std::optional<std::int32_t> number = text::ParseInteger(given);
            if (!number || !device::IsTrackerSerial(*number)) {
              throw CLI::ValidationError("--serial", env.tr(Msg::kBadSerial, {given}));
            }
            serial = *number;
          },
          env.tr(Msg::kSerialOption))
      ->type_name(env.tr(Msg::kTypeNumber));
}

CLI::Option* AddFileOption(CLI::App& command, const std::string& name, std::string& into,
                           Msg description, const Environment& env) {
  return command.add_option(name, into, env.tr(description))->type_name(env.tr(Msg::kTypeFile));
}

ExitCode Run(const std::vector<std::string>& arguments, Environment& env) {
  CLI::App app(env.tr(Msg::kAppDescription), "pelicon-cli");
  TranslateHelp(app, env.tr);
  // With no PELICON_VERSION defined, the flag prints just "pelicon-cli ".
  app.set_version_flag("--version", std::string("pelicon-cli ") + PELICON_VERSION,
                       env.tr(Msg::kVersionOption));
  app.add_flag("-q,--quiet", env.quiet, env.tr(Msg::kQuietOption));
  // The program's own options may also follow the command: "pelicon-cli read --quiet".
  app.fallthrough();
  // Exactly one subcommand is required, so a command line with none fails here as a ParseError.
  app.require_subcommand(1);

  Commands commands;
  AddListCommand(app, env, commands);
  AddReadCommand(app, env, commands);
  AddWriteCommand(app, env, commands);
  AddDatabaseCommands(app, env, commands);

  // The pointers borrow from `arguments`, which outlives the parse. The first entry is the
  // program's name, as parse expects.
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::Success& e) {
    // Help or the version, asked for.
    app.exit(e, env.out, env.err);
    return ExitCode::kSuccess;
  } catch (const CLI::ParseError& e) {
    env.Error(env.tr(Msg::kBadCommandLine, {e.what()}));
    env.err << env.tr(Msg::kTryHelp) << '\n';
    return ExitCode::kBadInput;
  }

  try {
    // The first command marked as parsed runs, and its result becomes the exit code.
    for (const Command& command : commands) {
      if (command.app->parsed()) return command.run();
    }
  } catch (const std::exception& e) {
    env.Error(env.tr(Msg::kUnexpected, {e.what()}));
    return ExitCode::kBadInput;
  }
  return ExitCode::kBadInput;  // a group of commands (db) chosen without one of its commands
}

}  // namespace pelicon::cli
