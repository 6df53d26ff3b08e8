#pragma once
// Windows-1250 inside, Unicode in Qt: the conversions at the edge. A character typed in the
// window that Windows-1250 lacks becomes "?".
#include <QString>
#include <string>
#include <string_view>

namespace uploader {

QString ToQString(std::string_view cp1250);
std::string FromQString(const QString& text);

}  // namespace uploader
