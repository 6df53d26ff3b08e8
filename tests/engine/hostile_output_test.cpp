// What a hostile place to write or a hostile document cannot make the engine do: write
// through a symbolic link, replace or block on a FIFO, device or folder, put a link to a
// script or a local file into a PDF, overflow on a number, or write a PDF a reader refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <array>
#include <cstring>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include "quillo_engine/ter32.h"
#include "test_support.h"

namespace quillo::engine {
namespace {

using test::document;

// A code of -1 stands both for a child that did not end in time and for one that did not exit
// normally.
struct Finished {
  int code = -1;
  std::string out;
  std::string errors;
};

// Waits at most test::kChildLimitMs; on a timeout the child is killed and waited for again, so no
// process outlives the test, and the returned errors say "did not end" while code stays -1.
Finished runChild(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  Finished done;
  if (!process.waitForFinished(test::kChildLimitMs)) {
    process.kill();
    process.waitForFinished();
    done.errors = "did not end";
    return done;
  }
  // A crash gives a NormalExit-less status, and its exit code is not used, so -1 keeps a crash
  // from looking like success or like status 3.
  done.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  done.out = process.readAllStandardOutput().toStdString();
  done.errors = process.readAllStandardError().toStdString();
  return done;
}

// True only when the file opened and every byte went out; opening WriteOnly truncates an existing
// file, and QFile closes it on destruction.
bool writeFile(const QString& path, std::string_view bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) &&
         file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

// The kind of entry under a name, not following a link: 'f'ile, 'l'ink, 'p'ipe,
// 'c'haracter device, 'd'irectory, '-' for none.
char kindOf(const std::string& path) {
  struct stat info {};
  // lstat and not stat, so a symbolic link is reported as 'l' and never as what it points to; a
  // missing entry gives '-'.
  if (::lstat(path.c_str(), &info) != 0) return '-';
  if (S_ISREG(info.st_mode)) return 'f';
  if (S_ISLNK(info.st_mode)) return 'l';
  if (S_ISFIFO(info.st_mode)) return 'p';
  if (S_ISCHR(info.st_mode)) return 'c';
  if (S_ISDIR(info.st_mode)) return 'd';
  // Any other kind, a socket or a block device for example, gives '?', which no case expects.
  return '?';
}

// ---- Output names ---------------------------------------------------------------------

// Makes what stands under `name` before the output is written; false when it cannot here.
using Prepare = std::function<bool(const std::string& name, const QTemporaryDir& outside)>;

// One setup under the output name; kindAfter and reason together state the outcome each writer
// must reach.
struct OutputName {
  const char* name;
  Prepare prepare;
  char kindAfter;      // what stands under the name afterwards
  const char* reason;  // why the output is refused; null: it is written
};

// gtest prints a parameter through PrintTo, so failures name the case instead of dumping its
// bytes.
void PrintTo(const OutputName& c, std::ostream* out) { *out << c.name; }

// The victim lies in a second temporary folder, outside the one handed to the writer, so anything
// written through a link shows up there.
std::string victimOf(const QTemporaryDir& outside) { return outside.filePath("victim").toStdString(); }

// The first three cases must be refused with their reason and left as they were; the three link
// cases must end as a regular file standing in place of the link, with kindAfter 'f'.
const OutputName kOutputNames[] = {
    {"fifo", [](const std::string& name, const QTemporaryDir&) { return ::mkfifo(name.c_str(), 0600) == 0; },
     'p', "Not a regular file"},
    {"device",
     [](const std::string& name, const QTemporaryDir&) {
       // Only root may make one: elsewhere this case cannot be set up.
       return ::geteuid() == 0 && ::mknod(name.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
     },
     'c', "Not a regular file"},
    {"folder",
     [](const std::string& name, const QTemporaryDir&) { return QDir().mkdir(QString::fromStdString(name)); },
     'd', "Is a directory"},
    {"link_to_a_file_elsewhere",
     [](const std::string& name, const QTemporaryDir& outside) {
       // The victim holds "kept", so the test can tell that following the link would have
       // overwritten it.
       return writeFile(QString::fromStdString(victimOf(outside)), "kept") &&
              ::symlink(victimOf(outside).c_str(), name.c_str()) == 0;
     },
     'f', nullptr},
    {"link_to_a_fifo_elsewhere",
     [](const std::string& name, const QTemporaryDir& outside) {
       // Here the link leads to a pipe, which a writer following the link would open.
       return ::mkfifo(victimOf(outside).c_str(), 0600) == 0 &&
              ::symlink(victimOf(outside).c_str(), name.c_str()) == 0;
     },
     'f', nullptr},
    {"dangling_link",
     [](const std::string& name, const QTemporaryDir& outside) {
       // The victim does not exist, so following the link would create it; the test expects it
       // still absent afterwards.
       return ::symlink(victimOf(outside).c_str(), name.c_str()) == 0;
     },
     'f', nullptr},
};

// Writes the document's output to `name`: "" when written, else the reason the writer gave.
struct Writer {
  const char* name;
  // The name each writer produces in the folder it is given; the png writer chooses it itself, so
  // the case prepares that exact name.
  const char* fileName;  // under the folder given to the writer
  // Returns "" when the output was written, otherwise a reason comparable with OutputName::reason.
  std::function<std::string(const QString& rtfPath, const QTemporaryDir& dir, const std::string& file)> write;
  // Checked against the start of the written file to prove real output stands under the name.
  const char* magic;  // how the written file begins
};

// One document serves all writers: written to in.rtf for the command line, and handed as text to
// the C surface.
const std::string kDocument = document("\\pard Written\\par");

// Success means exit status 0 and nothing on standard error.
std::string cliReason(const Finished& done, const std::string& file) {
  if (done.code == 0 && done.errors.empty()) return "";
  const std::string prefix = "quillo-render: cannot write " + file + ": ";
  // Status 3 with a single line such as "quillo-render: cannot write /d/out.pdf: Is a directory\n"
  // gives "Is a directory", the prefix and the newline cut off.
  if (done.code == 3 && done.errors.starts_with(prefix) && done.errors.ends_with("\n"))
    return done.errors.substr(prefix.size(), done.errors.size() - prefix.size() - 1);
  // Anything else is returned whole with its status, so a mismatch shows what the child actually
  // printed.
  return "status " + std::to_string(done.code) + ": " + done.errors;
}

const Writer kWriters[] = {
    {"pdf", "out.pdf",
     [](const QString& rtf, const QTemporaryDir&, const std::string& file) {
       return cliReason(runChild(QUILLO_RENDER, {rtf, "--pdf", QString::fromStdString(file)}), file);
     },
     "%PDF-"},
    {"png", "page-001.png",
     [](const QString& rtf, const QTemporaryDir& dir, const std::string& file) {
       // The png writer is given the folder and names its pages itself; a dpi of 20 keeps the page
       // image small.
       return cliReason(runChild(QUILLO_RENDER, {rtf, "--png", dir.path(), "--dpi", "20"}), file);
     },
     "\x89PNG"},
    // The C surface, as the preview's PDF export calls it.
    {"pdf_job", "out.pdf",
     [](const QString&, const QTemporaryDir&, const std::string& file) -> std::string {
       // A zeroed block of TER_ARGS_SIZE bytes; only the fields copied in below are set.
       std::array<uint8_t, TER_ARGS_SIZE> args{};
       const int32_t text = StrToHandle(kDocument.data(), static_cast<int32_t>(kDocument.size()));
       const auto size = static_cast<int32_t>(kDocument.size());
       // The text handle and its length are copied in as 4-byte values at offsets 208 and 212 of
       // the block.
       std::memcpy(args.data() + 208, &text, 4);
       std::memcpy(args.data() + 212, &size, 4);
       if (CreateTerWindow(args.data()) != TER_TRUE) return "no window";
       int32_t window = 0, job = 0;
       // After CreateTerWindow succeeds, the window handle is read back from offset 232 of the
       // same block.
       std::memcpy(&window, args.data() + 232, 4);
       // The value TerPdfStart returns is passed on to TerPdfEnd together with the job it filled
       // in.
       const int32_t started = TerPdfStart(file.c_str(), &job, "", "", "", "", "", "", "");
       // Its result is not looked at; only TerPdfEnd decides whether the case counts as written.
       TerPdfPrintPage(window, job, TER_TRUE);
       const bool written = TerPdfEnd(started, job) == TER_TRUE;
       // The window is closed whether or not the PDF was written.
       CloseTer(window, 0);
       return written ? "" : "refused";
     },
     "%PDF-"},
};

void PrintTo(const Writer& w, std::ostream* out) { *out << w.name; }

// Each test gets one writer paired with one output name.
class OutputNameTest : public testing::TestWithParam<std::tuple<Writer, OutputName>> {};

TEST_P(OutputNameTest, ALinkIsReplacedItselfAndAnythingButAFileIsRefusedUntouched) {
  const auto& [writer, name] = GetParam();
  // dir is the folder given to the writer; outside holds the input and the victim, so the input
  // cannot be hit through a link.
  QTemporaryDir dir, outside;
  const QString rtf = outside.filePath("in.rtf");
  ASSERT_TRUE(writeFile(rtf, kDocument));
  const std::string file = dir.filePath(writer.fileName).toStdString();
  // Cases whose setup fails here, such as the device case without root, are skipped rather than
  // failed.
  if (!name.prepare(file, outside)) GTEST_SKIP() << "cannot make a " << name.name << " here";
  // Taken before writing: 'f' for a victim file, 'p' for a victim pipe, '-' when there is none or
  // the case does not make one.
  const char victimBefore = kindOf(victimOf(outside));

  const std::string reason = writer.write(rtf, dir, file);

  EXPECT_EQ(kindOf(file), name.kindAfter);
  EXPECT_EQ(kindOf(victimOf(outside)), victimBefore);  // what a link led to is left alone
  if (victimBefore == 'f') {
    EXPECT_EQ(test::readFile(victimOf(outside)), "kept");
  }
  if (name.reason == nullptr) {
    EXPECT_EQ(reason, "");
    EXPECT_TRUE(test::readFile(file).starts_with(writer.magic));
  } else if (std::string_view(writer.name) == "pdf_job") {
    EXPECT_EQ(reason, "refused");  // the C surface has a status only; its caller names the file
  } else {
    EXPECT_EQ(reason, name.reason);
  }
  // Nothing is left beside the name.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QString::fromUtf8(writer.fileName)});
}

// Three writers and six output names make eighteen tests, named like "pdf_fifo" and
// "pdf_job_dangling_link".
INSTANTIATE_TEST_SUITE_P(Cases, OutputNameTest,
                         testing::Combine(testing::ValuesIn(kWriters), testing::ValuesIn(kOutputNames)),
                         [](const auto& input) {
                           return std::string(std::get<0>(input.param).name) + "_" +
                                  std::get<1>(input.param).name;
                         });

// ---- Links ----------------------------------------------------------------------------

struct LinkCase {
  const char* target;
  // Whether the target must appear as a link annotation in the PDF.
  bool annotated;
};

// Scheme case does not matter for web and mail targets; a leading space, a missing scheme or a
// near-miss scheme keeps a target from becoming a link.
const LinkCase kLinks[] = {
    {"https://example.com/a", true},
    {"HTTP://EXAMPLE.COM/B", true},
    {"mailto:office@example.com", true},
    {"MailTo:race@example.com", true},
    {"javascript:app.alert(1)", false},
    {"JavaScript:app.alert(2)", false},
    {"vbscript:msgbox(3)", false},
    {"file:///etc/passwd", false},
    {"FILE://server/share/x.exe", false},
    {"smb://server/share", false},
    {"data:text/html,<script>alert(4)</script>", false},
    {" javascript:app.alert(5)", false},
    {"www.example.com", false},
    {"httpx://example.com", false},
};

TEST(LinkSchemeTest, OnlyWebAndMailTargetsBecomeLinksAndEveryTextStillShows) {
  std::string body;
  // Each target becomes a HYPERLINK field whose result text is "Link" followed by its index, in a
  // paragraph of its own.
  for (std::size_t i = 0; i < std::size(kLinks); ++i)
    body += "\\pard {\\field{\\*\\fldinst HYPERLINK \"" + std::string(kLinks[i].target) +
            "\"}{\\fldrslt Link" + std::to_string(i) + "}}\\par ";
  QTemporaryDir dir;
  const QString rtf = dir.filePath("links.rtf"), pdf = dir.filePath("links.pdf");
  ASSERT_TRUE(writeFile(rtf, document(body)));
  const Finished rendered = runChild(QUILLO_RENDER, {rtf, "--pdf", pdf});
  ASSERT_EQ(rendered.code, 0) << rendered.errors;

  const std::string urls = runChild("pdfinfo", {"-url", pdf}).out;
  std::set<std::string> listed;
  // mid(1) skips pdfinfo's header line; the link target is rejoined from the third field on, after
  // the page and type fields.
  for (const QString& line : QString::fromStdString(urls).split('\n').mid(1))
    if (const QStringList fields = line.simplified().split(' '); fields.size() >= 3)
      listed.insert(fields.mid(2).join(' ').toStdString());
  std::set<std::string> expected;
  for (const LinkCase& link : kLinks)
    if (link.annotated) expected.insert(link.target);
  EXPECT_EQ(listed, expected) << urls;
  const std::string text = runChild("pdftotext", {pdf, "-"}).out;
  for (std::size_t i = 0; i < std::size(kLinks); ++i)
    EXPECT_NE(text.find("Link" + std::to_string(i) + "\n"), std::string::npos) << kLinks[i].target;
}

// ---- Numbers at the ends of the range -------------------------------------------------

// Every word the reader takes a number with, at both ends of the 32-bit range, in every
// place it means something: body text, a table row, a list, a picture, a shape.
std::string extremeNumbersDocument() {
  // Each word is given both extreme values, at text, at table and at section level.
  static constexpr const char* kWords[] = {
      "b",        "blue",    "brdrw",   "brsp",     "caps",      "cb",       "cbpat",   "cellx",    "cf",
      "cfpat",    "chcbpat", "chcfpat", "chshdng",  "clcbpat",   "clcfpat",  "clpadb",  "clpadl",   "clpadr",
      "clpadt",   "clpadfb", "clpadfl", "clshdng",  "colno",     "cols",     "colsr",   "colsx",    "colw",
      "cs",       "deff",    "deflang", "deftab",   "dn",        "expnd",    "expndtw", "f",        "fi",
      "footery",  "fs",      "green",   "headery",  "highlight", "i",        "ilvl",    "itap",     "li",
      "lin",      "ls",      "margb",   "margbsxn", "margl",     "marglsxn", "margr",   "margrsxn", "margt",
      "margtsxn", "paperh",  "paperw",  "pghsxn",   "pgnstarts", "pgwsxn",   "red",     "ri",       "rin",
      "s",        "sa",      "sb",      "shading",  "sl",        "slmult",   "strike",  "sub",      "super",
      "tb",       "trcbpat", "trcfpat", "trgaph",   "trleft",    "trpaddb",  "trpaddl", "trpaddfl", "trrh",
      "trshdng",  "ts",      "tx",      "u",        "uc",        "ul",       "up",      "v"};
  std::string body;
  // The 32-bit minimum and maximum, each spelled out in full so the reader's number parsing meets
  // both ends.
  for (const char* number : {"-2147483648", "2147483647"}) {
    // Each word is wrapped in its own group around " x", so it applies to text and is undone at
    // the group's end.
    for (const char* word : kWords) body += std::string("{\\") + word + number + " x}";
    // The same words then sit on a table row definition before its single cell boundary.
    body += "\\par\\trowd";
    for (const char* word : kWords) body += std::string("\\") + word + number;
    body += "\\cellx2000\\pard\\intbl a\\cell b\\cell\\row\\pard ";
    // A list level with extreme format, start, alignment and follow values, an override restarting
    // it at an extreme value, and two items that use it.
    body +=
        std::string("{\\*\\listtable{\\list\\listid7{\\listlevel\\levelnfc") + number + "\\levelstartat" +
        number + "\\leveljc" + number + "\\levelfollow" + number +
        "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}}}{\\*\\listoverridetable{\\listoverride\\listid7"
        "\\listoverridestartat\\lfolevel\\levelstartat" +
        number + "\\ls1}}\\pard\\ls1\\ilvl0 item\\par\\pard\\ls1 item\\par ";
    // A picture whose sizes, goals, scales and crops are all extreme, with a single byte of data.
    body += std::string("{\\pict\\pngblip\\picw") + number + "\\pich" + number + "\\picwgoal" + number +
            "\\pichgoal" + number + "\\picscalex" + number + "\\picscaley" + number + "\\piccropl" + number +
            "\\piccropr" + number + "\\piccropt" + number + "\\piccropb" + number + " 00}";
    // A shape with extreme edges and wrap, plus a property value too large for 32 bits.
    body += std::string("{\\shp{\\*\\shpinst\\shpleft") + number + "\\shptop" + number + "\\shpright" +
            number + "\\shpbottom" + number + "\\shpwr" + number +
            "{\\sp{\\sn posh}{\\sv 99999999999}}{\\shprslt x}}}\\par ";
  }
  // Section-level page-number words go in through the second argument of document.
  return document(body, "\\pgnstarts-2147483648\\sectd\\pgnrestart\\pgnstarts-2147483648");
}

// A sanitizer build says what overflowed on standard error, so an empty one is the check.
TEST(ExtremeNumbersTest, EveryNumberedWordAtEitherEndOfTheRangeIsTakenWithoutOverflow) {
  QTemporaryDir dir;
  const QString rtf = dir.filePath("extreme.rtf"), pdf = dir.filePath("extreme.pdf");
  ASSERT_TRUE(writeFile(rtf, extremeNumbersDocument()));
  // PDF and PNG come out of one run, so both output paths meet the same numbers.
  const Finished rendered =
      runChild(QUILLO_RENDER, {rtf, "--pdf", pdf, "--png", dir.filePath("png"), "--dpi", "10"});
  EXPECT_EQ(rendered.code, 0);
  EXPECT_EQ(rendered.errors, "");
  // qpdf --check exits 0 only for a PDF it finds structurally sound.
  const Finished checked = runChild("qpdf", {"--check", pdf});
  EXPECT_EQ(checked.code, 0) << checked.out << checked.errors;
}

// ---- Pictures that do not decode --------------------------------------------------------

std::string jpegOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG");
  return bytes.toStdString();
}

// Two lowercase hex digits per byte, high nibble first: the byte 255 becomes "ff"; both picture
// goals are 1440.
std::string pictGroup(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "{\\pict\\jpegblip\\picwgoal1440\\pichgoal1440 ";
  for (const char c : bytes) {
    out += kDigits[static_cast<unsigned char>(c) >> 4];
    out += kDigits[static_cast<unsigned char>(c) & 15];
  }
  return out + "}";
}

// Headers that promise a picture, with data after them that is none.
std::string brokenScan(std::string jpeg, char fill) {
  // Finds the first "\xFF\xDA" marker and reads the big-endian length in the two bytes after it.
  const std::size_t scan = jpeg.find("\xFF\xDA");
  // For a marker at offset 100 with length bytes 0x00 0x0C, the scan data starts at 100 + 2 + 12 =
  // 114.
  const std::size_t scanData =
      scan + 2 +
      (static_cast<unsigned char>(jpeg[scan + 2]) << 8 | static_cast<unsigned char>(jpeg[scan + 3]));
  // Every byte from there to the end, the final two included, is overwritten with fill.
  for (std::size_t i = scanData; i < jpeg.size(); ++i) jpeg[i] = fill;
  return jpeg;
}

struct BadJpeg {
  const char* name;
  std::function<std::string(const std::string& good)> make;
};

void PrintTo(const BadJpeg& c, std::ostream* out) { *out << c.name; }

// Each case damages the same good JPEG in a different place: cut just past the marker, a scan of
// fill bytes, no closing bytes, or half the file gone.
const BadJpeg kBadJpegs[] = {
    {"cut_after_the_headers",
     [](const std::string& good) { return good.substr(0, good.find("\xFF\xDA") + 14); }},
    {"scan_of_ff_bytes", [](const std::string& good) { return brokenScan(good, '\xFF'); }},
    {"scan_of_markers", [](const std::string& good) { return brokenScan(good, '\xD9'); }},
    {"no_end_marker", [](const std::string& good) { return good.substr(0, good.size() - 2); }},
    {"cut_in_half", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
};

class BadJpegTest : public testing::TestWithParam<BadJpeg> {};

TEST_P(BadJpegTest, IsLeftAnEmptyBoxAndThePdfStaysValid) {
  // A plain 64 by 64 image keeps the good JPEG small.
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(Qt::darkBlue);
  const std::string good = jpegOf(image);
  QTemporaryDir dir;
  const QString rtf = dir.filePath("in.rtf"), pdf = dir.filePath("out.pdf");
  ASSERT_TRUE(writeFile(
      rtf, document("\\pard A " + pictGroup(GetParam().make(good)) + " B " + pictGroup(good) + "\\par")));
  const Finished rendered =
      runChild(QUILLO_RENDER, {rtf, "--pdf", pdf, "--png", dir.filePath("png"), "--dpi", "30"});
  ASSERT_EQ(rendered.code, 0) << rendered.errors;
  const Finished checked = runChild("qpdf", {"--check", pdf});
  EXPECT_EQ(checked.code, 0) << checked.out << checked.errors;
  // The good picture is there, the broken one only as its space.
  const QStringList images =
      QString::fromStdString(runChild("pdfimages", {"-list", pdf}).out).split('\n', Qt::SkipEmptyParts);
  // pdfimages -list prints two header lines and then one line per image, so three lines mean only
  // the good picture was drawn.
  EXPECT_EQ(images.size(), 3) << images.join('\n').toStdString();  // two header lines and one image
  const std::string text = runChild("pdftotext", {pdf, "-"}).out;
  EXPECT_TRUE(text.starts_with("A") && text.find('B') != std::string::npos) << text;
}

// Test names come from the case names, such as "cut_in_half".
INSTANTIATE_TEST_SUITE_P(Cases, BadJpegTest, testing::ValuesIn(kBadJpegs),
                         [](const testing::TestParamInfo<BadJpeg>& input) { return input.param.name; });

}  // namespace
}  // namespace quillo::engine
