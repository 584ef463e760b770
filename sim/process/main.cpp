// pelicon-tracker-sim: a simulated tracker plugged in for as long as this process runs.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/local_endpoint.h"
#include "sim/process/endpoint_server.h"
#include "sim/setup_text.h"
#include "sim/tracker_model.h"

namespace {

using pelicon::sim::FaultOrder;
using pelicon::sim::TrackerSetup;

// A usage error exits with 2, while runtime failures exit with 1.
constexpr int kUsageError = 2;

constexpr char kUsage[] = R"(Usage: pelicon-tracker-sim [OPTION]...
Plugs a simulated Quorvanta tracker in for as long as it runs; Ctrl+C pulls it out.
Pelicon finds it through an endpoint in $XDG_RUNTIME_DIR/pelicon-sim (or /tmp/pelicon-sim-UID).

  --serial S            FTDI serial string (default 00042); one simulator per serial
  --description D       FTDI description string (default Quorvanta)
  --version V           firmware version reply (default RIZE-3.6g)
  --filled              settings start as on a tracker that has been set up
  --unset               settings start unset, as after clearing the memory (default)
  --fault COMMAND=KIND[:TIMES]
                        the next TIMES (default 1, or "always") occurrences of COMMAND, such as
                        GSM_GET_APN, show KIND: silence, short, short-N (N bytes missing),
                        garbage or refusal; may be given several times
  --unplug-after N      pulled out after answering N commands
  --log FILE            appends each command received to FILE, one a line, bytes outside
                        printable ASCII as \xHH and "\" as "\\"
  -h, --help            shows this and ends
)";

// unplug_after is unset when there is no unplugging; an empty log means no log file.
struct Options {
  TrackerSetup setup;
  std::vector<FaultOrder> faults;
  std::optional<int> unplug_after;
  std::string log;
  bool help = false;
};

// The options, or nothing after saying what is wrong.
std::optional<Options> Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::optional<std::string_view> inline_value;
    // Only arguments starting with "--" are split, at the first '='. For example,
    // "--fault=GSM_GET_APN=silence" gives the name "--fault" and the value "GSM_GET_APN=silence".
    if (const std::size_t equals = arg.find('='); arg.substr(0, 2) == "--" && equals != arg.npos) {
      inline_value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
    }
    // Without an inline value, the next argument is consumed and i advances, so "--serial
    // --filled" takes "--filled" as the serial.
    auto value = [&]() -> std::optional<std::string> {
      if (inline_value) return std::string(*inline_value);
      if (i + 1 < argc) return std::string(argv[++i]);
      std::cerr << "pelicon-tracker-sim: " << arg << " needs a value\n";
      return std::nullopt;
    };
    // Rejects an inline value on a flag, such as "--filled=yes".
    auto flag = [&]() {
      if (!inline_value) return true;
      std::cerr << "pelicon-tracker-sim: " << arg << " takes no value\n";
      return false;
    };
    if (arg == "-h" || arg == "--help") {
      if (!flag()) return std::nullopt;
      options.help = true;
    } else if (arg == "--filled" || arg == "--unset") {
      if (!flag()) return std::nullopt;
      // When both --filled and --unset are given, the last one wins.
      options.setup.filled = arg == "--filled";
    } else if (arg == "--serial" || arg == "--description" || arg == "--version") {
      const auto text = value();
      if (!text) return std::nullopt;
      // An empty value is rejected even when given inline, as in "--serial=".
      if (text->empty()) {
        std::cerr << "pelicon-tracker-sim: " << arg << " may not be empty\n";
        return std::nullopt;
      }
      (arg == "--serial" ? options.setup.serial
                         : arg == "--description" ? options.setup.description : options.setup.version) =
          *text;
    } else if (arg == "--fault") {
      const auto text = value();
      if (!text) return std::nullopt;
      std::string why;
      auto order = pelicon::sim::ParseFaultOrder(*text, &why);
      if (!order) {
        std::cerr << "pelicon-tracker-sim: --fault " << *text << ": " << why << "\n";
        return std::nullopt;
      }
      options.faults.push_back(std::move(*order));
    } else if (arg == "--unplug-after") {
      const auto text = value();
      if (!text) return std::nullopt;
      int n = -1;
      // The whole text must be a number: "5x" fails the end check, "-3" parses but is refused as
      // negative, and an out-of-range value reports an error. "0" is accepted.
      const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), n);
      if (error != std::errc() || end != text->data() + text->size() || n < 0) {
        std::cerr << "pelicon-tracker-sim: --unplug-after needs a count of commands\n";
        return std::nullopt;
      }
      options.unplug_after = n;
    } else if (arg == "--log") {
      const auto text = value();
      if (!text) return std::nullopt;
      options.log = *text;
    } else {
      // Shows the argument as typed, including any "=value" part.
      std::cerr << "pelicon-tracker-sim: unknown option " << argv[i] << "\n";
      return std::nullopt;
    }
  }
  return options;
}

// A global so that the signal handler can reach the write end.
int stop_pipe[2] = {-1, -1};

// Uses only write and a saved errno. Because the pipe is non-blocking, a full pipe makes write
// fail instead of blocking inside the handler.
extern "C" void OnStopSignal(int) {
  const int saved = errno;
  const char byte = 0;
  if (write(stop_pipe[1], &byte, 1) < 0) {
    // Already asked to stop: the pipe is full.
  }
  errno = saved;
}

bool CatchStopSignals() {
  // Any readable byte on stop_pipe[0] stops Serve, so the handler never needs more than one byte
  // to get through.
  if (pipe2(stop_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  struct sigaction action{};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    if (sigaction(signal, &action, nullptr) != 0) return false;
  }
  // With SIGPIPE ignored, a write to a closed socket or pipe returns an error instead of ending
  // the process.
  std::signal(SIGPIPE, SIG_IGN);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = Parse(argc, argv);
  if (!options) {
    std::cerr << "Try pelicon-tracker-sim --help.\n";
    return kUsageError;
  }
  if (options->help) {
    std::cout << kUsage;
    return 0;
  }

  pelicon::sim::TrackerModel model(options->setup);
  // Faults are injected in command-line order, which fixes their turn when several name the same
  // command.
  for (const FaultOrder& order : options->faults) {
    model.InjectFault(order.command, order.fault, order.times);
  }
  if (options->unplug_after) model.UnplugAfter(*options->unplug_after);

  int log_fd = -1;
  if (!options->log.empty()) {
    log_fd = open(options->log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log_fd < 0) {
      std::cerr << "pelicon-tracker-sim: cannot open " << options->log << ": " << std::strerror(errno)
                << "\n";
      return 1;
    }
  }

  const std::string folder = pelicon::drivers::endpoint::SimulatorFolder();
  std::string error;
  // error is left empty when the pipe or sigaction setup fails, so errno gives the reason instead.
  if (!pelicon::drivers::endpoint::MakeSimulatorFolder(folder, &error) || !CatchStopSignals()) {
    std::cerr << "pelicon-tracker-sim: " << (error.empty() ? std::strerror(errno) : error) << "\n";
    return 1;
  }

  // Declared after model, so it is destroyed first and never outlives the model it refers to.
  pelicon::sim::EndpointServer server(model, folder);
  if (log_fd >= 0) {
    server.set_on_command([log_fd](const std::string& command) {
      // One write a line: each line is on disk as soon as the command has come.
      const std::string line = pelicon::sim::EscapeBytes(command) + "\n";
      if (write(log_fd, line.data(), line.size()) < 0) {
        std::cerr << "pelicon-tracker-sim: cannot write the log: " << std::strerror(errno) << "\n";
      }
    });
  }
  if (!server.PlugIn(&error)) {
    std::cerr << "pelicon-tracker-sim: " << error << "\n";
    return 1;
  }
  const TrackerSetup& setup = model.setup();
  std::cout << "Simulated tracker " << setup.serial << " (" << setup.description << ", "
            << setup.version << ", settings " << (setup.filled ? "filled" : "unset")
            << ") plugged in at " << server.endpoint_path() << std::endl;

  // Blocks until a stop signal arrives or the tracker is pulled out; the endpoint is removed
  // before it returns.
  server.Serve(stop_pipe[0]);

  std::cout << "Simulated tracker " << setup.serial << " pulled out" << std::endl;
  if (log_fd >= 0) close(log_fd);
  return 0;
}
