#include "platform/qt/hungarian_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace quillo::platform {

bool InstallHungarianQtTexts(QCoreApplication& application) {
  // Owned by the application, so it lives as long as the texts are shown.
  auto* translator = new QTranslator(&application);
  if (translator->load(QStringLiteral("qt_hu"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(translator))
    return true;
  delete translator;
  return false;
}

}  // namespace quillo::platform
