// quillo-render: renders an RTF file to PDF or PNG pages, prints it, or prints its page
// count. Runs without a display: a platform without windows is used unless one is chosen.
#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/printing/default_printer.h"
#include "platform/printing/print_job.h"
#include "platform/qt/message_filter.h"
#include "quillo_engine/engine.h"

namespace {

constexpr const char* kUsage =
    "usage: quillo-render IN.rtf [--pdf OUT.pdf] [--png DIR [--dpi N]] [--pages] [--print [--printer "
    "NAME]]\n";

struct Options {
  std::string input;
  QString pdf;
  QString pngDir;
  int dpi = 150;
  bool pages = false;
  bool print = false;
  std::string printer;  // empty: the default printer
};

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--pdf" && hasValue) {
      options.pdf = QString::fromLocal8Bit(argv[++i]);
    } else if (arg == "--png" && hasValue) {
      options.pngDir = QString::fromLocal8Bit(argv[++i]);
    } else if (arg == "--dpi" && hasValue) {
      options.dpi = std::atoi(argv[++i]);
      if (options.dpi <= 0 || options.dpi > 2400) return false;
    } else if (arg == "--pages") {
      options.pages = true;
    } else if (arg == "--print") {
      options.print = true;
    } else if (arg == "--printer" && hasValue) {
      options.printer = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && options.input.empty()) {
      options.input = arg;
    } else {
      return false;
    }
  }
  if (!options.printer.empty() && !options.print) return false;
  return !options.input.empty() &&
         (options.pages || options.print || !options.pdf.isEmpty() || !options.pngDir.isEmpty());
}

// Each page as DIR/page-NNN.png. False, having said why, when one cannot be written.
bool writePngs(const quillo::engine::RenderedDocument& doc, const QString& dir, int dpi) {
  if (!QDir().mkpath(dir)) {
    std::fprintf(stderr, "quillo-render: cannot make the folder %s\n", dir.toLocal8Bit().constData());
    return false;
  }
  for (int page = 0; page < doc.pageCount(); ++page) {
    const QString path = QDir(dir).filePath(QString("page-%1.png").arg(page + 1, 3, 10, QChar('0')));
    std::string failure = "the pages cannot be drawn";
    if (!doc.writePng(path, page, dpi, &failure)) {
      std::fprintf(stderr, "quillo-render: cannot write %s: %s\n", path.toLocal8Bit().constData(),
                   failure.c_str());
      return false;
    }
  }
  return true;
}

// One print job on the named or the default printer, as quillo prints: the PDF --pdf
// writes, sent as it is. False, with one line on standard error, when it was not taken.
bool print(const quillo::engine::RenderedDocument& doc, const std::string& named) {
  const quillo::platform::DefaultPrinter found =
      named.empty() ? quillo::platform::FindDefaultPrinter() : quillo::platform::FindPrinter(named);
  if (found.name.empty()) {
    std::fprintf(stderr, "quillo-render: %s\n", found.whyNone.c_str());
    return false;
  }
  QByteArray pdf;
  QBuffer buffer(&pdf);
  if (!buffer.open(QIODevice::WriteOnly) || !doc.writePdf(buffer, {})) {
    std::fprintf(stderr, "quillo-render: cannot make the PDF to print\n");
    return false;
  }
  const quillo::platform::PrintOutcome outcome = quillo::platform::PrintPdf(
      found.name, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
  if (outcome.printed) return true;
  std::fprintf(stderr, "quillo-render: cannot print on %s: %s\n", found.name.c_str(), outcome.whyNot.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fputs(kUsage, stderr);
    return 1;
  }
  quillo::platform::installMessageFilter();
  // Nothing here needs a window system or Qt's list of every installed font (the engine
  // finds its faces itself, and printing sends our own PDF): Qt's least platform, with
  // fonts read by FreeType.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts:freetype");
  QGuiApplication app(argc, argv);
  const quillo::engine::LoadedDocument loaded = quillo::engine::loadDocumentFile(options.input);
  if (!loaded.document) {
    std::fprintf(stderr, "quillo-render: cannot read %s: %s\n", options.input.c_str(), loaded.error.c_str());
    return 2;
  }
  const quillo::engine::RenderedDocument& doc = *loaded.document;
  for (const std::string& note : doc.notes()) std::fprintf(stderr, "quillo-render: %s\n", note.c_str());
  if (options.pages) std::printf("%d\n", doc.pageCount());
  std::string failure = "the pages cannot be drawn";
  if (!options.pdf.isEmpty() && !doc.writePdf(options.pdf, {}, &failure)) {
    std::fprintf(stderr, "quillo-render: cannot write %s: %s\n", options.pdf.toLocal8Bit().constData(),
                 failure.c_str());
    return 3;
  }
  if (!options.pngDir.isEmpty() && !writePngs(doc, options.pngDir, options.dpi)) return 3;
  if (options.print && !print(doc, options.printer)) return 4;
  return 0;
}
