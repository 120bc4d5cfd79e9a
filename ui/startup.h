#pragma once

#include <functional>

class TForm1;

// The program from start to end: application object, title, both windows, the event loop.
// beforeRun, when given, sees the main window after it is created and before it is shown.
int runFontEdit(int argc, char* argv[], const std::function<void(TForm1&)>& beforeRun = {});
