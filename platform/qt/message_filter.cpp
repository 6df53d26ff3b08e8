#include "platform/qt/message_filter.h"

#include <QString>
#include <QtGlobal>

namespace quillo::platform {
namespace {

QtMessageHandler previousHandler = nullptr;

// Qt falls back to a private folder on its own; the note helps nobody running the tool
// from a script or a service, where the variable is usually unset.
bool isRuntimeDirNote(QtMsgType type, const QString& message) {
  return type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

void filterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (isRuntimeDirNote(type, message)) return;
  previousHandler(type, context, message);
}

}  // namespace

void installMessageFilter() {
  previousHandler = qInstallMessageHandler(filterMessage);  // Qt's default when none was set
}

}  // namespace quillo::platform
