#pragma once
// Runs a program to its end, as the end-to-end tests run the game: its standard output and error
// go to the files given (or stay the test's own).

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// Runs `program` with `args` (after its path) and waits for it. Returns its exit status, or -1
// when it could not be started or did not exit normally.
int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::filesystem::path& out = {}, const std::filesystem::path& err = {});

}  // namespace testing_support
