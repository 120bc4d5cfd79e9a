/*
 * Joins name and version at compile time, so FONTEDIT_VERSION must be a string literal.
 */
#include "ui/title.h"

QString programTitle() {
    return QStringLiteral("Kestrali Font Editor v" FONTEDIT_VERSION);
}
