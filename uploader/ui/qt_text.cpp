#include "uploader/ui/qt_text.h"

#include "platform/files/windows1250.h"

namespace uploader {

QString ToQString(std::string_view cp1250) {
  return QString::fromStdString(quillo::platform::Windows1250ToUtf8(cp1250));
}

std::string FromQString(const QString& text) {
  return quillo::platform::Utf8ToWindows1250(text.toStdString());
}

}  // namespace uploader
