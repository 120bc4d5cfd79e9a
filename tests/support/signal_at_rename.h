#pragma once

// A signal raised by rename(2) itself, before it renames anything: it reaches a writer when its
// temporary file is complete and has its name, at the one moment before it replaces the target.
// Only a rename of a file that exists onto the name asked for raises it, so no other rename of the
// program (a cache of a library) does.
//
// Linked into a test program, the library's rename() stands in front of the C library's for the
// whole program (our code included); preloaded into another program (LD_PRELOAD, see
// signalAtRenameEnvironment), the same for that program. With no signal asked for, it renames as
// usual.

#include <QProcessEnvironment>
#include <QString>

namespace testsupport {

// From now on, a rename() onto a file of this name (in any folder) in this process raises the
// signal first (0: none).
void raiseAtRename(int signalNumber, const QString& fileName);

// From now on, a linkat() that names a file beside one of this name ("NAME.XXXXXX", as the writer
// names its complete temporary file) finds a file of that name made by somebody else ("somebody
// else's file"), and the signal is raised just before it fails: a signal at the moment a writer tries
// a name that is taken (0: none).
void raiseAtNaming(int signalNumber, const QString& fileName);

// The environment for a child process that does the same: the library preloaded, the number and
// the name in FONTEDIT_SIGNAL_AT_RENAME and FONTEDIT_SIGNAL_AT_RENAME_ONTO.
QProcessEnvironment signalAtRenameEnvironment(QProcessEnvironment environment, int signalNumber,
                                              const QString& fileName);

} // namespace testsupport
