#pragma once
// Typing and clicking into the window as a user would.
#include <QString>
#include <QTest>
#include <QWidget>

namespace uploader::testing {

// Typing as a keyboard layout would, for characters that have no key code of their own.
inline void Type(QWidget* control, const QString& text) {
  for (const QChar character : text)
    QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(character), {});
}

inline void Click(QWidget* control) {
  QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, control->height() / 2));
}

}  // namespace uploader::testing
