// Text coming from Qt (a file name the user chose) turned into the program's Windows-1250.
#pragma once

#include <QString>
#include <string>

namespace quillo {

// Each character as its Windows-1250 byte; one the code page lacks becomes "?".
std::string QStringToWindows1250(const QString& text);

}  // namespace quillo
