#include "quillo/output/window_display.h"

#include <QApplication>

#include "quillo/job/display.h"

namespace quillo {

bool CanShowWindows() {
  if (!HasDisplay() || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
  // A platform named with options ("offscreen:configfile=...") is still that platform.
  const QString platform = QGuiApplication::platformName();
  return platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal");
}

}  // namespace quillo
