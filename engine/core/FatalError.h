#pragma once
// A fault the run cannot go on from (a bundle the whole UI comes from cannot be opened, the
// configuration tables cannot be read), thrown by the code that found it once it has logged the
// details. The engine's guards (World::ReportFailure) log nothing more for it: they end the run
// (World::Fail), and the program tells the player PlayerMessage() and exits with status 1.
//
//   Log::Error("配置表 PlantData.xml 中 id 1 重复");
//   throw FatalError("配置表 PlantData.xml 中 id 1 重复", "游戏数据已损坏……");
//
// what() is the detail as logged; PlayerMessage() the short text for the player.

#include <stdexcept>
#include <string>

namespace engine {

class FatalError : public std::runtime_error {
public:
    FatalError(const std::string& detail, std::string playerMessage)
        : std::runtime_error(detail), playerMessage_(std::move(playerMessage)) {}

    const std::string& PlayerMessage() const { return playerMessage_; }

private:
    std::string playerMessage_;
};

}  // namespace engine
