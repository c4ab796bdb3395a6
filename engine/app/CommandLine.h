#pragma once
// The program's command line, read with CLI11: the engine's options (AppOptions.h) and those
// the layer above declares on the same parser before it parses.
//
//   engine::AppOptions options;
//   engine::CommandLine cli(options, {.program = "lawnguard", .about = "...", .version = "..."});
//   gameOptions.Declare(cli.Parser());           // the game's own options (game/GameOptions.h)
//   if (const auto status = cli.Parse(argc, argv)) return *status;
//
// Parse returns nothing when the program should run. Otherwise it returns the exit status:
//   0  after --help (the usage text on `out`) or --version (the version on `out`)
//   2  for a bad command line: an unknown option, a missing value, a value that is not of its
//      type or out of its range ("lawnguard: --time-scale: needs ..." on `err`)
//
// Adding an option is one line where its layer declares its options (AppOptions::Declare,
// GameOptions::Declare): CLI11 binds it to its field, writes its line of --help and checks its
// value. The checks below give every number option the same kind of message. --help lists the
// options in the order they were declared: the engine's, the layer above's that keep the default
// group, --version and --help, then any group of its own the layer above gave its options
// (CLI::Option::group("Game options")).

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/app/AppOptions.h"

namespace engine {

struct CommandLineInfo {
    std::string program;  // the name in the usage line
    std::string about;    // the paragraph under the usage line
    std::string version;  // what --version prints
};

class CommandLine {
public:
    // Declares the engine's options, bound to `options` (which must outlive the parse).
    CommandLine(AppOptions& options, CommandLineInfo info);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // The parser, for the layer above the engine to declare its own options on before Parse.
    CLI::App& Parser() { return *cli_; }

    std::optional<int> Parse(int argc, const char* const* argv, std::ostream& out = std::cout,
                             std::ostream& err = std::cerr);
    // The --help text.
    std::string Help();

    // A check for a number option: the value must be a finite number of type T from `lo` to `hi`
    // (both included), written in full (no trailing text); otherwise the option is refused with
    // "needs <needs>, not '<value>'".
    template <class T>
    static CLI::Validator NumberFrom(T lo, T hi, std::string needs);

private:
    void AddClosingFlags();  // --version and --help, last in the help

    std::unique_ptr<CLI::App> cli_;
    CommandLineInfo info_;
    bool closed_ = false;
};

template <class T>
CLI::Validator CommandLine::NumberFrom(T lo, T hi, std::string needs) {
    static_assert(std::is_arithmetic_v<T>);
    return CLI::Validator(
        [lo, hi, needs](std::string& text) -> std::string {
            T value{};
            const char* end = text.data() + text.size();
            const auto [ptr, ec] = std::from_chars(text.data(), end, value);
            bool ok = !text.empty() && ec == std::errc() && ptr == end;
            if constexpr (std::is_floating_point_v<T>) ok = ok && std::isfinite(value);
            if (ok && !(value >= lo && value <= hi)) ok = false;
            return ok ? std::string() : "needs " + needs + ", not '" + text + "'";
        },
        // No description: --help shows the option's own type name, and its text says the range.
        "");
}

}  // namespace engine
