// quillo-render keeps standard error for real problems: Qt's note about an unset
// XDG_RUNTIME_DIR is dropped, every other Qt message still comes through.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>

#include "platform/qt/message_filter.h"
#include "test_support.h"

namespace quillo::engine {
namespace {

// File-scope list that capture() appends each message to; the test clears it before use.
QStringList received;

void capture(QtMsgType, const QMessageLogContext&, const QString& message) { received << message; }

TEST(QuietCliTest, FilterDropsOnlyTheRuntimeDirNote) {
  received.clear();
  // The capture handler is installed before the filter, so the assertion shows that the filter
  // passes the messages it keeps on to the handler that was there before it.
  const QtMessageHandler original = qInstallMessageHandler(capture);
  platform::installMessageFilter();
  qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-x'");
  // This is another runtime-directory warning; it must still come through, so only the
  // unset-variable note is dropped.
  qWarning("QStandardPaths: wrong permissions on runtime directory /tmp/r, 0755 instead of 0700");
  qWarning("QFont: something else");
  // The original handler is restored before asserting, so gtest's own output is not captured.
  qInstallMessageHandler(original);
  EXPECT_EQ(
      received,
      QStringList({"QStandardPaths: wrong permissions on runtime directory /tmp/r, 0755 instead of 0700",
                   "QFont: something else"}));
}

struct Run {
  QString options;
  QStringList args;
};

// gtest prints a Run in its failure messages through this overload, showing its options name.
void PrintTo(const Run& run, std::ostream* out) { *out << run.options.toStdString(); }

class QuietRunTest : public testing::TestWithParam<Run> {};

TEST_P(QuietRunTest, SucceedsWithNothingOnStandardErrorWithoutRuntimeDir) {
  QTemporaryDir dir;
  const std::string rtf = test::document("\\pard Quiet\\par");
  QFile file(dir.filePath("in.rtf"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(rtf.data(), static_cast<qint64>(rtf.size()));
  file.close();
  QStringList args{dir.filePath("in.rtf")};
  // An argument starting with "@" names a file in the temporary directory: "@o.pdf" becomes
  // dir/o.pdf.
  for (const QString& arg : GetParam().args) args << (arg.startsWith("@") ? dir.filePath(arg.mid(1)) : arg);

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Removing the variable makes Qt emit the runtime-directory note in the child process.
  environment.remove("XDG_RUNTIME_DIR");
  environment.remove("QT_QPA_PLATFORM");  // the tool's own choice, as in scripts
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(QUILLO_RENDER, args);
  ASSERT_TRUE(process.waitForFinished(test::kChildLimitMs));
  EXPECT_EQ(process.exitCode(), 0);
  // Standard error must be empty as a whole, not just free of the note.
  EXPECT_EQ(process.readAllStandardError().toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Outputs, QuietRunTest,
                         testing::Values(Run{"pages", {"--pages"}}, Run{"pdf", {"--pdf", "@o.pdf"}},
                                         Run{"png", {"--png", "@png", "--dpi", "36"}}),
                         [](const testing::TestParamInfo<Run>& run) {
                           return run.param.options.toStdString();
                         });

}  // namespace
}  // namespace quillo::engine
