#pragma once

#include <QString>

// The program's name and version, "Kestrali Font Editor v1.40": the main window's title, the
// caption of the standard error box and the first line of the version dialog. The version is the
// project's, set in the top CMakeLists.txt.
QString programTitle();
