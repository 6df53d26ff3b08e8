// What is no RTF document to read: the engine says why to a C++ caller, and quillo-render
// says it in one line and ends with status 2, without blocking on a FIFO, reading a
// device without end or filling the memory with a huge file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <ostream>
#include <string>

#include "quillo_engine/engine.h"
#include "test_support.h"

namespace quillo::engine {
namespace {

// Makes the input in `dir` (or names one elsewhere); its path, or empty when it cannot.
using MakeInput = std::function<std::string(const QTemporaryDir& dir)>;

std::string inDir(const QTemporaryDir& dir, const char* name) { return dir.filePath(name).toStdString(); }

std::string fileOfSize(const QTemporaryDir& dir, qint64 size) {
  QFile file(dir.filePath("input.rtf"));
  if (!file.open(QIODevice::WriteOnly) || !file.resize(size)) return {};  // sparse: takes no disk space
  return file.fileName().toStdString();
}

struct Unreadable {
  const char* name;
  MakeInput make;
  const char* reason;
};

void PrintTo(const Unreadable& input, std::ostream* out) { *out << input.name; }

const Unreadable kUnreadable[] = {
    {"directory", [](const QTemporaryDir& dir) { return dir.path().toStdString(); }, "is a directory"},
    {"fifo_without_writer",
     [](const QTemporaryDir& dir) {
       const std::string path = inDir(dir, "fifo.rtf");
       return ::mkfifo(path.c_str(), 0600) == 0 ? path : std::string();
     },
     "not a regular file"},
    {"endless_device", [](const QTemporaryDir&) { return std::string("/dev/zero"); }, "not a regular file"},
    {"empty_file", [](const QTemporaryDir& dir) { return fileOfSize(dir, 0); }, "is empty"},
    {"missing_file", [](const QTemporaryDir& dir) { return inDir(dir, "missing.rtf"); },
     "No such file or directory"},
    {"one_gigabyte", [](const QTemporaryDir& dir) { return fileOfSize(dir, qint64{1} << 30); },
     "larger than 256 MiB"},
};

class UnreadableInputTest : public testing::TestWithParam<Unreadable> {
 protected:
  std::string makeInput() {
    EXPECT_TRUE(dir_.isValid());
    std::string path = GetParam().make(dir_);
    EXPECT_FALSE(path.empty()) << "could not set up " << GetParam().name;
    return path;
  }

 private:
  QTemporaryDir dir_;
};

TEST_P(UnreadableInputTest, EngineGivesNoDocumentAndSaysWhy) {
  const std::string path = makeInput();
  const LoadedDocument loaded = loadDocumentFile(path);
  EXPECT_EQ(loaded.document, nullptr);
  EXPECT_EQ(loaded.error, GetParam().reason);
}

TEST_P(UnreadableInputTest, CommandLineToolSaysWhyInOneLineAndEndsWithStatusTwo) {
  const std::string path = makeInput();
  QProcess process;
  process.start(QUILLO_RENDER, {QString::fromStdString(path), "--pages"});
  ASSERT_TRUE(process.waitForFinished(test::kChildLimitMs));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);  // not killed by a signal (abort is 134)
  EXPECT_EQ(process.exitCode(), 2);
  EXPECT_EQ(process.readAllStandardOutput().toStdString(), "");
  EXPECT_EQ(process.readAllStandardError().toStdString(),
            "quillo-render: cannot read " + path + ": " + GetParam().reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(Inputs, UnreadableInputTest, testing::ValuesIn(kUnreadable),
                         [](const testing::TestParamInfo<Unreadable>& input) { return input.param.name; });

TEST(LoadDocumentFileTest, ReadsARegularFile) {
  QTemporaryDir dir;
  const std::string rtf = test::document("\\pard One\\par\\page\\pard Two\\par");
  QFile file(dir.filePath("in.rtf"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(rtf.data(), static_cast<qint64>(rtf.size()));
  file.close();
  const LoadedDocument loaded = loadDocumentFile(file.fileName().toStdString());
  ASSERT_NE(loaded.document, nullptr) << loaded.error;
  EXPECT_EQ(loaded.error, "");
  EXPECT_EQ(loaded.document->pageCount(), 2);
}

}  // namespace
}  // namespace quillo::engine
