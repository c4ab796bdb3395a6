// Lawnguard's entry point.
#include "game/GameApp.h"

int main(int argc, char** argv) {
    return game::RunLawnguard(argc, argv);
}
