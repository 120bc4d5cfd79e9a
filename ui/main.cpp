/*
 * Passes the command line to runFontEdit and exits with its result.
 */
#include "ui/startup.h"

int main(int argc, char* argv[]) {
    return runFontEdit(argc, argv);
}
