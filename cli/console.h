#pragma once

#include <QString>

// What fontconv says and how it ends: its exit statuses, its lines on the standard error and its text
// on the standard output.
namespace fontconv {

inline constexpr char kUsage[] = "Usage: fontconv [options] [--] INPUT OUTPUT\n"
                                 "       fontconv --text-art [--] FONT\n"
                                 "       fontconv --diff [--] A B\n"
                                 "       fontconv --git-text [--] FONT\n"
                                 "       fontconv --send [options] [--] FONT\n"
                                 "       fontconv --receive NAME [options] [--] OUTPUT";
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1; // a file could not be read, was refused or could not be written
inline constexpr int kExitUsage = 2;

// One line on the standard error: the program, the file it concerns and what happened.
void report(const QString& subject, QString message);

// A usage error: what is wrong, the usage line and where to find the rest. Returns kExitUsage.
int usageError(const QString& what);

// The text on the standard output, or false with the reason on the standard error.
bool print(const QString& text);

} // namespace fontconv
