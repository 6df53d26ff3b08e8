// Printing as users meet it: quillo and quillo-render printing onto a real print
// scheduler whose one queue keeps every job as the PDF it received.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "pdf_facts.h"
#include "print_scheduler.h"

namespace quillo::test {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int status = -1;
  std::string errors;
};

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A blue PNG of 40 x 20 pixels as an RTF picture.
std::string PngPicture() {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(QColor(0, 0, 200));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return "{\\pict\\pngblip\\picw40\\pich20\\picwgoal1200\\pichgoal600 " + png.toHex().toStdString() + "}";
}

// Pixels of the PDF's first page, at 30 dpi, that are plainly red.
int RedPixels(const fs::path& pdf) {
  const fs::path picture = pdf.parent_path().parent_path() / "printed";
  const std::string render =
      "pdftoppm -r 30 -f 1 -l 1 -png '" + pdf.string() + "' '" + picture.string() + "'";
  if (std::system(render.c_str()) != 0) return -1;
  const QImage page(QString::fromStdString(picture.string() + "-1.png"));
  int red = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      red += c.red() > 150 && c.green() < 80 && c.blue() < 80 ? 1 : 0;
    }
  return red;
}

class Printing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scheduler_.Running()) << scheduler_.StartError();
    job_ = scheduler_.Folder() / "job";
    fs::create_directories(job_);
  }

  // A program run in the job folder without a display, printing on the test scheduler
  // unless `environment` says otherwise. A run that waits for ever is killed (status 137).
  ProgramRun RunIn(const std::string& program, const std::string& arguments = "",
                   const std::string& environment = "") {
    const fs::path errors = scheduler_.Folder() / "stderr";
    const std::string command = "cd '" + job_.string() + "' && " + scheduler_.EnvPrefix() +
                                "QT_QPA_PLATFORM=offscreen " + environment + " timeout -s KILL 120 '" +
                                program + "' " + arguments + " 2> '" + errors.string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(errors)};
  }

  void CopyExampleJob() {
    for (const char* name : {"page.txt", "header.txt", "footer.txt", "print.txt"})
      fs::copy_file(fs::path(QUILLO_EXAMPLES) / name, job_ / name);
  }

  // What quillo-render --pdf makes of the print.rtf of the job folder.
  PdfFacts RenderedFacts() {
    const fs::path pdf = scheduler_.Folder() / "rendered.pdf";
    EXPECT_EQ(RunIn(QUILLO_RENDER, "print.rtf --pdf '" + pdf.string() + "'").status, 0);
    return ReadPdfFacts(pdf);
  }

  void ExpectNoJob() {
    EXPECT_TRUE(scheduler_.SavedJobs().empty());
    EXPECT_EQ(scheduler_.PendingJobs(), 0);
  }

  PrintScheduler scheduler_{QUILLO_VIRTUAL_PRINTER};
  fs::path job_;
};

constexpr const char* kA4 = "595 x 842";
constexpr const char* kA4Landscape = "842 x 595";

TEST_F(Printing, TheExampleJobPrintsAsOneJobPageForPageAsRendered) {
  CopyExampleJob();
  const ProgramRun run = RunIn(QUILLO_PROGRAM);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  const auto jobs = scheduler_.WaitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u) << scheduler_.ErrorLog();
  const PdfFacts printed = ReadPdfFacts(jobs[0]);
  EXPECT_EQ(printed.pageSizes, (std::vector<std::string>{kA4, kA4}));
  const PdfFacts rendered = RenderedFacts();
  EXPECT_EQ(printed.pageSizes, rendered.pageSizes);
  EXPECT_EQ(printed.pageWords, rendered.pageWords);
  EXPECT_EQ(printed.images, rendered.images);
  // The spooler gets no document name of ours.
  EXPECT_EQ(scheduler_.JobAttributes(jobs[0])["title"], "");
}

// A picture and red text in a header given as RTF ("international"): the printer gets the
// PDF that quillo-render writes, pictures and colour included.
TEST_F(Printing, PicturesAndColoursArriveAsRendered) {
  Write(job_ / "page.tmp",
        "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}"
        "{\\colortbl;\\red220\\green0\\blue0;}\\paperw11906\\paperh16838\r\n");
  Write(job_ / "header.tmp", "\\pard\\cf1\\fs96 PIROS " + PngPicture() + "\\par");
  Write(job_ / "footer.tmp",
        "\\pard L\xE1"
        "bl\xE9"
        "c\\par");
  Write(job_ / "print.txt", "Els\x8B[PAGEBREAK]M\xA0sodik");
  const ProgramRun run = RunIn(QUILLO_PROGRAM, "international");
  EXPECT_EQ(run.status, 0) << run.errors;
  const auto jobs = scheduler_.WaitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u) << scheduler_.ErrorLog();
  const PdfFacts printed = ReadPdfFacts(jobs[0]);
  const PdfFacts rendered = RenderedFacts();
  EXPECT_EQ(printed.pageSizes, rendered.pageSizes);
  EXPECT_EQ(printed.pageWords, rendered.pageWords);
  EXPECT_EQ(printed.images.size(), 2u);  // the header's picture on both pages
  EXPECT_EQ(printed.images, rendered.images);
  EXPECT_GT(RedPixels(jobs[0]), 20);
}

TEST_F(Printing, EveryDocumentIsOneJobAtItsOwnPaperSize) {
  const std::string fonts =
      "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\r\n";
  const struct {
    const char* name;
    std::string page;
    std::string body;
    std::vector<std::string> sizes;
  } cases[] = {
      {"one portrait page", fonts + "\\paperw11906\\paperh16838\r\n", "Egyetlen oldal", {kA4}},
      {"three landscape pages",
       fonts + "\\landscape\\paperw16838\\paperh11906\r\n",
       "Els\x8B"
       "[PAGEBREAK]M\xA0sodik[PAGEBREAK]Harmadik",
       {kA4Landscape, kA4Landscape, kA4Landscape}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(job_);
    fs::create_directories(job_);
    Write(job_ / "page.txt", c.page);
    Write(job_ / "header.txt",
          "Fejl\x82"
          "c");
    Write(job_ / "footer.txt",
          "L\xA0"
          "bl\x82"
          "c");
    Write(job_ / "print.txt", c.body);
    const std::size_t before = scheduler_.SavedJobs().size();
    EXPECT_EQ(RunIn(QUILLO_PROGRAM).status, 0);
    const auto jobs = scheduler_.WaitForJobs(before + 1);
    ASSERT_EQ(jobs.size(), before + 1) << scheduler_.ErrorLog();
    const PdfFacts printed = ReadPdfFacts(jobs.back());
    EXPECT_EQ(printed.pageSizes, c.sizes);
    EXPECT_EQ(printed.pageWords, RenderedFacts().pageWords);
  }
}

TEST_F(Printing, ATextWithoutTheRtfOpeningStillPrintsOnePage) {
  const ProgramRun run = RunIn(QUILLO_PROGRAM);  // no job files at all
  EXPECT_EQ(run.status, 0) << run.errors;
  const auto jobs = scheduler_.WaitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u) << scheduler_.ErrorLog();
  EXPECT_EQ(ReadPdfFacts(jobs[0]).pageSizes.size(), 1u);
}

TEST_F(Printing, WithoutADefaultPrinterTheRunEndsWithItsErrorAndNoJob) {
  CopyExampleJob();
  const struct {
    const char* environment;
    const char* message;
  } cases[] = {
      {"PRINTER=no-such-queue",
       "quillo: Error 482: No default printer: the printer \"no-such-queue\" does not exist\n"},
      {"CUPS_SERVER=/nonexistent/cups.sock",
       "quillo: Error 482: No default printer: the print service cannot be reached "
       "(/nonexistent/cups.sock)\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = RunIn(QUILLO_PROGRAM, "", c.environment);
    EXPECT_EQ(run.status, 1) << c.environment;
    EXPECT_EQ(run.errors, c.message);
    EXPECT_TRUE(fs::exists(job_ / "print.rtf"));
  }
  ExpectNoJob();
}

TEST(PrintingWithoutDefault, NoneSetUpIsSaidSo) {
  PrintScheduler scheduler(QUILLO_VIRTUAL_PRINTER, false);
  ASSERT_TRUE(scheduler.Running()) << scheduler.StartError();
  const std::string command = "cd '" + scheduler.Folder().string() + "' && " + scheduler.EnvPrefix() +
                              "QT_QPA_PLATFORM=offscreen '" QUILLO_PROGRAM "' 2>&1";
  EXPECT_EQ(CommandOutput(command),
            "quillo: Hiba f\xC3\xA1jl olvas\xC3\xA1sakor: page.txt No such file or directory\n"
            "quillo: Hiba f\xC3\xA1jl olvas\xC3\xA1sakor: header.txt No such file or directory\n"
            "quillo: Hiba f\xC3\xA1jl olvas\xC3\xA1sakor: footer.txt No such file or directory\n"
            "quillo: Hiba f\xC3\xA1jl olvas\xC3\xA1sakor: print.txt No such file or directory\n"
            "quillo: Error 482: No default printer is set up: choose one with lpoptions -d NAME or the "
            "PRINTER variable\n");
  EXPECT_EQ(scheduler.PendingJobs(), 0);
  EXPECT_TRUE(scheduler.SavedJobs().empty());
}

TEST_F(Printing, AnEngineLibraryThatCannotBeLoadedEndsTheRun) {
  CopyExampleJob();
  const ProgramRun run = RunIn(QUILLO_PROGRAM, "", "QUILLO_ENGINE_LIBRARY=/nonexistent/libquillo_engine.so");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(
      run.errors,
      "quillo: Error 48: /nonexistent/libquillo_engine.so: cannot open shared object file: No such file or "
      "directory\n");
  ExpectNoJob();
}

TEST_F(Printing, AnEngineWithoutItsPrintFunctionIsReportedAndLeavesNoJob) {
  CopyExampleJob();
  const ProgramRun run = RunIn(QUILLO_PROGRAM, "", "QUILLO_ENGINE_LIBRARY=" ENGINE_WITHOUT_MERGE);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "quillo: Hiba a PrintDocument f\xC3\xBCggv\xC3\xA9nyben: " ENGINE_WITHOUT_MERGE
                        ": undefined symbol: TerMergePrintVB\n");
  ExpectNoJob();
}

// A queue that names no colour (this raw one) must still get colour: red text stays red.
TEST_F(Printing, ColoursReachThePrinter) {
  Write(job_ / "print.rtf",
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red220\\green0\\blue0;}"
        "\\pard\\cf1\\fs96 PIROS\\par}");
  EXPECT_EQ(RunIn(QUILLO_RENDER, "print.rtf --print --printer " + scheduler_.QueueName()).status, 0);
  const auto jobs = scheduler_.WaitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u) << scheduler_.ErrorLog();
  EXPECT_GT(RedPixels(jobs[0]), 20);
  // Nor does the job ask for grey: this queue's default, for want of naming any colour.
  EXPECT_EQ(scheduler_.JobAttributes(jobs[0])["options"].find("print-color-mode"), std::string::npos);
}

// The user's and the queue's options go with the job, except one that would turn a
// landscape page.
TEST_F(Printing, TheQueuesOptionsGoWithTheJobButDoNotTurnItsPages) {
  const std::string options = "lpoptions -p " + scheduler_.QueueName() +
                              " -o orientation-requested=3 -o sides=two-sided-long-edge > /dev/null";
  ASSERT_EQ(std::system(("cd '" + job_.string() + "' && " + scheduler_.EnvPrefix() + options).c_str()), 0);
  Write(job_ / "print.rtf",
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\landscape\\paperw16838\\paperh11906"
        "\\pard Fekv\\'f5\\par}");
  EXPECT_EQ(RunIn(QUILLO_RENDER, "print.rtf --print").status, 0);
  const auto jobs = scheduler_.WaitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u) << scheduler_.ErrorLog();
  const std::string sent = scheduler_.JobAttributes(jobs[0])["options"];
  EXPECT_NE(sent.find("sides=two-sided-long-edge"), std::string::npos) << sent;
  EXPECT_EQ(sent.find("orientation-requested"), std::string::npos) << sent;
  EXPECT_EQ(ReadPdfFacts(jobs[0]).pageSizes, std::vector<std::string>{kA4Landscape});
}

TEST_F(Printing, QuilloRenderPrintsAnyRtfTheSameWay) {
  CopyExampleJob();
  const ProgramRun printed = RunIn(QUILLO_PROGRAM);
  ASSERT_EQ(printed.status, 0) << printed.errors;
  ASSERT_EQ(scheduler_.WaitForJobs(1).size(), 1u);
  EXPECT_EQ(RunIn(QUILLO_RENDER, "print.rtf --print --printer " + scheduler_.QueueName()).status, 0);
  const auto jobs = scheduler_.WaitForJobs(2);
  ASSERT_EQ(jobs.size(), 2u) << scheduler_.ErrorLog();
  EXPECT_EQ(ReadPdfFacts(jobs[1]).pageWords, ReadPdfFacts(jobs[0]).pageWords);

  const ProgramRun unknown = RunIn(QUILLO_RENDER, "print.rtf --print --printer no-such-queue");
  EXPECT_EQ(unknown.status, 4);
  EXPECT_EQ(unknown.errors, "quillo-render: there is no printer no-such-queue\n");
  EXPECT_EQ(scheduler_.SavedJobs().size(), 2u);
}

// libcups is loaded only to print: a run that does not print never maps it.
TEST_F(Printing, OnlyAPrintLoadsTheLibraryOfThePrintService) {
  Write(job_ / "print.rtf", "{\\rtf1\\ansi\\pard Egy\\par}");
  const ProgramRun rendered = RunIn(QUILLO_RENDER, "print.rtf --pdf out.pdf", "LD_DEBUG=files");
  EXPECT_EQ(rendered.status, 0) << rendered.errors;
  EXPECT_EQ(rendered.errors.find("libcups"), std::string::npos) << rendered.errors;
  const ProgramRun printed = RunIn(QUILLO_RENDER, "print.rtf --print", "LD_DEBUG=files");
  EXPECT_EQ(printed.status, 0) << printed.errors;
  EXPECT_NE(printed.errors.find("libcups.so.2"), std::string::npos) << printed.errors;
  EXPECT_EQ(scheduler_.WaitForJobs(1).size(), 1u) << scheduler_.ErrorLog();
}

// Where libcups cannot be loaded, printing fails saying so, and all else works.
TEST_F(Printing, WithoutTheLibraryOfThePrintServicePrintingIsNotAvailable) {
  CopyExampleJob();
  const fs::path broken = scheduler_.Folder() / "broken-libraries";
  fs::create_directories(broken);
  Write(broken / "libcups.so.2", "");
  const std::string environment = "LD_LIBRARY_PATH='" + broken.string() + "'";
  const std::string because = "printing is not available: " + (broken / "libcups.so.2").string() + ": ";

  const ProgramRun quillo = RunIn(QUILLO_PROGRAM, "", environment);
  EXPECT_EQ(quillo.status, 1);
  EXPECT_EQ(quillo.errors.rfind("quillo: Error 482: " + because, 0), 0u) << quillo.errors;
  EXPECT_EQ(quillo.errors.find('\n'), quillo.errors.size() - 1) << quillo.errors;

  const ProgramRun rendered = RunIn(QUILLO_RENDER, "print.rtf --pdf out.pdf", environment);
  EXPECT_EQ(rendered.status, 0) << rendered.errors;
  EXPECT_FALSE(ReadPdfFacts(job_ / "out.pdf").pageSizes.empty());

  const ProgramRun printed = RunIn(QUILLO_RENDER, "print.rtf --print", environment);
  EXPECT_EQ(printed.status, 4);
  EXPECT_EQ(printed.errors.rfind("quillo-render: " + because, 0), 0u) << printed.errors;
  EXPECT_EQ(printed.errors.find('\n'), printed.errors.size() - 1) << printed.errors;
  ExpectNoJob();
}

// The print service will not print before the run starts: the queue refuses jobs, or the
// scheduler has stopped answering. quillo and quillo-render each tell why, in one line,
// and end with a non-zero status; neither waits for ever, and no job is left.
TEST_F(Printing, APrintTheServiceDoesNotTakeEndsTheRunWithItsReason) {
  CopyExampleJob();
  const std::string socket = scheduler_.Socket();
  const struct {
    const char* name;
    std::function<bool(PrintScheduler&)> fail;
    std::string quillo;
    std::string render;
  } cases[] = {
      {"the queue refuses jobs", [](PrintScheduler& s) { return s.RejectJobs(); },
       "quillo: Error 482: Printing on \"quillo-pdf\" failed: Destination \"quillo-pdf\" is not accepting "
       "jobs.\n",
       "quillo-render: cannot print on quillo-pdf: Destination \"quillo-pdf\" is not accepting jobs.\n"},
      {"the scheduler stops answering", [](PrintScheduler& s) { return s.Stop(); },
       "quillo: Error 482: The print service does not answer (" + socket + ")\n",
       "quillo-render: The print service does not answer (" + socket + ")\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.fail(scheduler_));
    const ProgramRun quillo = RunIn(QUILLO_PROGRAM);
    EXPECT_EQ(quillo.status, 1);
    EXPECT_EQ(quillo.errors, c.quillo);
    const ProgramRun render = RunIn(QUILLO_RENDER, "print.rtf --print");
    EXPECT_EQ(render.status, 4);
    EXPECT_EQ(render.errors, c.render);
    ASSERT_TRUE(scheduler_.Continue());
  }
  ExpectNoJob();
}

}  // namespace
}  // namespace quillo::test
