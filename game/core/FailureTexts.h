#pragma once
// What the player is told when the game cannot go on (engine/core/FatalError.h): a message box
// over the window, or the log when headless. Short, and in the player's language; the log
// holds the details.

namespace game {

struct FailureTexts {
    static constexpr const char* kTitle = "草坪守卫";
    static constexpr const char* kClose = "确定";  // the message's button
    // An exception nothing expected (the message box adds the line that says what failed).
    static constexpr const char* kUnexpected = "游戏遇到了意外的错误，需要关闭。";
    // The configuration tables cannot be read: nothing can be played.
    static constexpr const char* kDamagedTables =
        "游戏的配置数据已损坏，无法继续运行。请重新安装游戏。";
    // The UI's bundle or one of its panels cannot be loaded: nothing can be shown.
    static constexpr const char* kDamagedUi =
        "游戏的界面资源无法打开，无法继续运行。请重新安装游戏。";
    // The scene the program starts in cannot be opened.
    static constexpr const char* kMissingScene = "游戏场景无法打开，无法继续运行。请重新安装游戏。";
};

}  // namespace game
