#include "engine/app/CommandLine.h"

#include <sstream>
#include <utility>

namespace engine {
namespace {

// The help's layout: the usage line, the program's paragraph, then the option groups, each
// option with its value's name and its text in a column (continuation lines indented under it).
class HelpFormatter : public CLI::Formatter {
public:
    HelpFormatter() {
        column_width(25);
        label("OPTIONS", "options");
    }
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override {
        std::ostringstream out;
        out << make_usage(app, name) << '\n' << app->get_description() << '\n';
        out << make_groups(app, mode);
        // CLI11 puts an empty line after a group and another before the next: keep one.
        std::string text = out.str();
        for (size_t at = text.find("\n\n\n"); at != std::string::npos; at = text.find("\n\n\n"))
            text.erase(at, 1);
        return text;
    }
};

}  // namespace

CommandLine::CommandLine(AppOptions& options, CommandLineInfo info)
    : cli_(std::make_unique<CLI::App>(info.about, info.program)), info_(std::move(info)) {
    cli_->formatter(std::make_shared<HelpFormatter>());
    cli_->set_help_flag();  // added again last, so the help lists it after every other option
    options.Declare(*cli_);
}

CommandLine::~CommandLine() = default;

void CommandLine::AddClosingFlags() {
    if (closed_) return;
    closed_ = true;
    cli_->set_version_flag("--version", info_.version, "print the version and quit");
    cli_->set_help_flag("-h,--help", "print this text and quit");
}

std::string CommandLine::Help() {
    AddClosingFlags();
    return cli_->help();
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv, std::ostream& out,
                                      std::ostream& err) {
    AddClosingFlags();
    try {
        cli_->parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << Help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << '\n';
        return 0;
    } catch (const CLI::ParseError& e) {
        err << info_.program << ": " << e.what() << " (see --help)\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace engine
