#pragma once

#include <QString>

// fontconv's --help: the file kinds it reads and writes, from the table of file kinds, and what its
// options do.
namespace fontconv {

// The description under the usage lines and above the options.
QString description();

} // namespace fontconv
