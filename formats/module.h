#pragma once

#include <QObject>
#include <QString>

// The parts of this program that bring in large libraries only some commands need (the calculator
// link, the picture readers and writers of fontconv) are modules: Qt plugins in the program's own
// folder, loaded the first time a command needs one and kept until the process ends.
namespace formats {

// The folder of the running program: where its modules are.
QString programFolder();

// The plugin object of the module named `fileName` (as the build names it: "fontedit-link.so") in the
// program's folder, loaded on the first call. Null when it cannot be loaded: `why` then says which
// file and the system's reason (missing, not readable, a library it needs not installed...). Safe to
// call from any thread.
QObject* loadModule(const QString& fileName, QString* why);

} // namespace formats
