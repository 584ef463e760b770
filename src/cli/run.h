#pragma once
// pelicon-cli's command line: read whole before anything is done, then the one command chosen
// runs. A command line that cannot be read ends with code 2 and one line saying why.

#include <string>
#include <vector>

#include "cli/environment.h"
#include "cli/exit_code.h"

namespace pelicon::cli {

// `arguments`: the program's name, then its arguments, as UTF-8.
ExitCode Run(const std::vector<std::string>& arguments, Environment& env);

}  // namespace pelicon::cli
