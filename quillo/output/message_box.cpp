#include "quillo/output/message_box.h"

#include <QMessageBox>
#include <clocale>

#include "quillo/job/windows1250.h"

namespace quillo {

QString Windows1250ToQString(std::string_view text) {
  QString result;
  result.reserve(static_cast<qsizetype>(text.size()));
  for (const char c : text) result.append(QChar(Windows1250ToUnicode(static_cast<unsigned char>(c))));
  return result;
}

void QtMessageBox::Show(std::string_view text) {
  QMessageBox box(QMessageBox::NoIcon, Windows1250ToQString(kMessageCaption), Windows1250ToQString(text),
                  QMessageBox::Ok);
  box.exec();
}

QtMessageSession::QtMessageSession(int& argc, char** argv) : m_Application(argc, argv), m_Installed(m_Box) {
  // QApplication switches to the user's locale; the job's texts are Windows-1250 and its
  // numbers C-locale, and a localised strerror would arrive in the locale's encoding.
  std::setlocale(LC_ALL, "C");
}

}  // namespace quillo
