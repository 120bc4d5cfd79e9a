#pragma once

#include <functional>

class TForm1;

// The program from start to end: application object, title, both windows, the event loop.
// beforeRun, when given, sees the main window after it is created and before it is shown.
// Returns 0, also after an exception shown in the standard error box; 1 when there is no display.
int runFontEdit(int argc, char* argv[], const std::function<void(TForm1&)>& beforeRun = {});
