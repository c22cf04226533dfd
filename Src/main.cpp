// The program's entry point.
#include "Drovak97.h"

int main(int argc, char** argv) {
    return WinMain(argc, argv);
}
