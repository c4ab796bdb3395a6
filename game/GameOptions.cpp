/*
 * Declares the game's options on the CLI11 parser and turns the text of a stage range into two
 * numbers. Declare ties each option to a field of the object it is called on, so parsing fills
 * that object, which must outlive the parse. ParseStageSpan serves --stages twice, first to check
 * the word and then to store it, so both steps accept the same texts.
 */
#include "game/GameOptions.h"

#include <charconv>
#include <map>
#include <string_view>

#include "engine/app/CommandLine.h"

namespace game {

void GameOptions::Declare(CLI::App& cli) {
    // Not with --scene (RunLawnguard refuses the pair: CLI11's own "excludes" would crowd the
    // help line).
    cli.add_option("--stage", stage,
                   "open stage N's battle on the current profile, as a tap on its entry in\n"
                   "the stage list would; refused (exit status 2) when the profile has not\n"
                   "reached stage N or there is no such stage; not with --scene")
        ->type_name("N")
        ->group(kGroup)
        ->check(engine::CommandLine::NumberFrom<int>(1, 9999, "a stage number from 1 to 9999"));
    cli.add_flag("--autoplay", autoplay,
                 "the bot plays: it names a new player, enters each stage from the stage\n"
                 "list, picks its hand, plays the battle and goes back through the end\n"
                 "panels, all through the pointer as a player would; not with --stage or\n"
                 "--scene")
        ->group(kGroup);
    // The map turns the typed word into the enum. Case is ignored, so IDLE gives Strategy::Idle,
    // and a word outside the map is a parse error.
    cli.add_option("--strategy", strategy,
                   "how the bot plays a battle: default (suns, producers, then defence by\n"
                   "the rows' threats) or idle (picks a hand, starts, does nothing); with\n"
                   "--autoplay")
        ->type_name("NAME")
        ->group(kGroup)
        ->transform(
            CLI::CheckedTransformer(std::map<std::string, Strategy>{{"default", Strategy::Default},
                                                                    {"idle", Strategy::Idle}},
                                    CLI::ignore_case));
    // Bound through a callback because the text must become a StageSpan. The check below runs
    // first, so the callback only sees text that parses.
    cli.add_option_function<std::string>(
           "--stages", [this](const std::string& text) { stages = ParseStageSpan(text); },
           "play stages A to B in order (N: that stage alone), one line per stage on\n"
           "standard output, 'stage=N result=won|lost game_s=F sun_spent=N plants=N\n"
           "kills=N hash=HEX16', then quit (status 1 on an error); with --autoplay the\n"
           "bot plays them (default: every stage), with --input the script does")
        ->type_name("A-B")
        ->group(kGroup)
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                return ParseStageSpan(text)
                           ? std::string()
                           : "needs stages A-B with 1 <= A <= B <= 9999, not '" + text + "'";
            },
            ""));
    cli.add_option("--record", record,
                   "write what reaches the input to FILE as an --input script; its first\n"
                   "line gives the --seed and --fixed-dt that replay the run")
        ->type_name("FILE")
        ->group(kGroup);
}

std::optional<GameOptions::StageSpan> GameOptions::ParseStageSpan(const std::string& text) {
    // The whole word must be the number: from_chars skips no spaces, and a ptr short of the end
    // means leftover characters, as in 3x. A value too large for int sets ec.
    auto number = [](std::string_view word, int& out) {
        const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
        return !word.empty() && ec == std::errc() && ptr == word.data() + word.size() && out >= 1 &&
               out <= 9999;
    };
    StageSpan span;
    const size_t dash = text.find('-');
    const std::string_view all(text);
    if (dash == std::string::npos) {
        if (!number(all, span.first)) return std::nullopt;
        span.last = span.first;
        return span;
    }
    // 3-7 gives first 3 and last 7. 7-3 fails the order test, -5 has an empty first half, and in
    // 3-4-5 the second half 4-5 stops at its dash.
    if (!number(all.substr(0, dash), span.first) || !number(all.substr(dash + 1), span.last) ||
        span.last < span.first) {
        return std::nullopt;
    }
    return span;
}

GameOptions& GameOptions::Current() {
    static GameOptions current;
    return current;
}

}  // namespace game
