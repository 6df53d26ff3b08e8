#include "uploader/ui/qt_message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "uploader/transfer/answer_message.h"

namespace uploader {
namespace {

struct SeenBox {
  QSize size;
  QString title;
  QString text;
  int buttons = 0;
  Qt::CursorShape cursor = Qt::BlankCursor;  // the override cursor while up; BlankCursor for none
  QStringList buttonTexts;
};

// Answers the next modal box with button once it is up, remembering what it showed.
void AnswerNextBox(SeenBox& seen, QMessageBox::StandardButton button) {
  QTimer::singleShot(0, [&seen, button] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return AnswerNextBox(seen, button);
    seen.size = box->frameGeometry().size();
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.buttons = static_cast<int>(box->standardButtons());
    seen.cursor = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::BlankCursor;
    for (QAbstractButton* shown : box->buttons()) seen.buttonTexts.append(shown->text());
    box->button(button)->click();
  });
}

TEST(QtMessageBox, ShowsTheTextWithOkAndTheWindowTitle) {
  QWidget window;
  window.setWindowTitle(QString::fromUtf8("Versenyadatok let\u00f6lt\u00e9se"));
  QtMessageBox messages(&window);
  SeenBox seen;
  AnswerNextBox(seen, QMessageBox::Ok);
  messages.Show("Hi\xE1nyzik a jelsz\xF3!\r\nm\xE1sodik sor");
  EXPECT_EQ(seen.title, QString::fromUtf8("Versenyadatok let\u00f6lt\u00e9se"));
  EXPECT_EQ(seen.text, QString::fromUtf8("Hi\u00e1nyzik a jelsz\u00f3!\nm\u00e1sodik sor"));
  EXPECT_EQ(seen.buttons, static_cast<int>(QMessageBox::Ok));
}

TEST(QtMessageBox, AsksWithYesAndNo) {
  QWidget window;
  QtMessageBox messages(&window);
  SeenBox seen;
  AnswerNextBox(seen, QMessageBox::Yes);
  EXPECT_TRUE(messages.AskYesNo("Folytatja?"));
  EXPECT_EQ(seen.buttons, static_cast<int>(QMessageBox::Yes | QMessageBox::No));
  AnswerNextBox(seen, QMessageBox::No);
  EXPECT_FALSE(messages.AskYesNo("Folytatja?"));
}

// Qt's own button texts are Hungarian like the question (the test program loads them as
// the uploader does).
TEST(QtMessageBox, AsksInHungarian) {
  QWidget window;
  QtMessageBox messages(&window);
  SeenBox seen;
  AnswerNextBox(seen, QMessageBox::No);
  messages.AskYesNo("Az ellen\xF6rz\xF5\xF6sszeg nem egyezik! Megpr\xF3\x62\xE1ljam a beolvas\xE1st?");
  seen.buttonTexts.sort();
  EXPECT_EQ(seen.buttonTexts, (QStringList{"&Igen", "&Nem"}));
}

// A question during a transfer is answered with the arrow; the wait cursor comes back after.
TEST(QtMessageBox, ShowsTheArrowOverTheWaitCursor) {
  QWidget window;
  QtMessageBox messages(&window);
  SeenBox seen;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  AnswerNextBox(seen, QMessageBox::No);
  messages.AskYesNo("Folytatja?");
  EXPECT_EQ(seen.cursor, Qt::ArrowCursor);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  QApplication::restoreOverrideCursor();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  AnswerNextBox(seen, QMessageBox::Ok);
  messages.Show("x");
  EXPECT_EQ(seen.cursor, Qt::BlankCursor);  // no transfer, no override
}

TEST(QtMessageBox, OutlivesItsWindow) {
  auto window = std::make_unique<QWidget>();
  QtMessageBox messages(window.get());
  window.reset();
  SeenBox seen;
  AnswerNextBox(seen, QMessageBox::Ok);
  messages.Show("x");
  EXPECT_EQ(seen.title, "");
  EXPECT_EQ(seen.text, "x");
}

// A server's answer of a megabyte, in lines or in one piece, is shown cut, in a box that fits
// on the screen.
TEST(QtMessageBox, ACutAnswerFitsOnTheScreen) {
  std::string lines = "Hiba: ";
  for (int line = 0; lines.size() < 1'000'000; ++line)
    lines += std::to_string(line) +
             ". sor: a kiszolg\xE1l\xF3 hib\xE1t jelzett, a k\xE9r\xE9s nem teljes\xEDthet\xF5.\r\n";
  std::string words = "Hiba: ";
  while (words.size() < 1'000'000) words += "hiba ";
  for (const std::string& answer : {lines, words}) {
    SCOPED_TRACE(answer == lines ? "lines" : "words");
    QWidget window;
    QtMessageBox messages(&window);
    SeenBox seen;
    AnswerNextBox(seen, QMessageBox::Ok);
    messages.Show(AnswerMessage(answer));
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LE(seen.size.width(), screen.width());
    EXPECT_LE(seen.size.height(), screen.height())
        << seen.size.width() << " wide, screen " << screen.width() << " x " << screen.height() << ", text "
        << seen.text.size();
    EXPECT_TRUE(seen.text.endsWith(QString::fromUtf8(" karaktere l\u00e1that\u00f3.")))
        << seen.text.right(80).toStdString();
  }
}

}  // namespace
}  // namespace uploader
