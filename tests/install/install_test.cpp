// The programs as a user gets them: installed with cmake --install into a prefix that is then
// moved elsewhere, and packed by CPack into a Debian package.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "print_scheduler.h"

namespace quillo::test {
namespace {

namespace fs = std::filesystem;

const std::string kEngine = ENGINE_DIR "/libquillo_engine.so";

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ShellRun {
  int status = -1;
  std::string output;
};

// Standard output of a shell command, with its exit status.
ShellRun Shell(const std::string& command) {
  ShellRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// A fresh folder under /tmp, removed with the object.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "quillo-install-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Every file below root, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
  return files;
}

// The dynamic loader's log of every process a command started: LD_DEBUG_OUTPUT gets a
// suffix per process.
std::string LoaderLog(const fs::path& folder, const std::string& stem) {
  std::string log;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind(stem + ".", 0) == 0) log += Read(entry.path());
  return log;
}

// The engine files the loader started, from its "calling init: PATH" lines.
std::vector<fs::path> EnginesStarted(const std::string& log) {
  const std::string marker = "calling init: ";
  std::vector<fs::path> engines;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find(marker);
    if (at == std::string::npos) continue;
    const fs::path file = line.substr(at + marker.size());
    if (file.filename() == "libquillo_engine.so") engines.push_back(file);
  }
  return engines;
}

TEST(Installed, ProgramsRunFromAMovedPrefixWithTheEngineBesideThem) {
  PrintScheduler scheduler(QUILLO_VIRTUAL_PRINTER);
  ASSERT_TRUE(scheduler.Running()) << scheduler.StartError();
  TempFolder staging, elsewhere;
  ASSERT_FALSE(staging.Path().empty());
  ASSERT_FALSE(elsewhere.Path().empty());

  const fs::path stage = staging.Path() / "prefix";
  const ShellRun install =
      Shell("'" CMAKE_COMMAND "' --install '" QUILLO_BUILD_DIR "' --prefix " + Quoted(stage) + " 2>&1");
  ASSERT_EQ(install.status, 0) << install.output;
  std::set<std::string> expected = {
      "bin/quillo",
      "bin/quillo-render",
      "bin/uploader",
      kEngine,
      "share/man/man1/quillo.1.gz",
      "share/man/man1/quillo-render.1.gz",
      "share/man/man1/uploader.1.gz",
      "share/doc/quillo/README.md",
      "share/doc/quillo/copyright",
      "share/doc/quillo/changelog.gz",
      "share/applications/uploader.desktop",
  };
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    const std::string apps =
        "share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/";
    expected.insert({apps + "quillo.png", apps + "uploader.png"});
  }
  EXPECT_EQ(FilesBelow(stage), expected);

  // Moved, so that the programs can find their engine only relative to themselves.
  const fs::path prefix = elsewhere.Path() / "moved";
  fs::rename(stage, prefix);

  const fs::path job = scheduler.Folder() / "job";
  fs::create_directories(job);
  for (const char* name : {"page.txt", "header.txt", "footer.txt", "print.txt"})
    fs::copy_file(fs::path(QUILLO_EXAMPLES) / name, job / name);

  // Nothing of this shell's environment (LD_LIBRARY_PATH, a display, a printer) reaches them;
  // the loader logs where each library came from.
  const fs::path logs = elsewhere.Path();
  const auto run = [&](const std::string& stem, const std::string& program, const std::string& arguments) {
    return Shell("cd " + Quoted(job) + " && env -i PATH=/usr/bin:/bin " + scheduler.EnvPrefix() +
                 "QT_QPA_PLATFORM=offscreen LD_DEBUG=libs LD_DEBUG_OUTPUT=" + Quoted(logs / stem) + " " +
                 Quoted(prefix / "bin" / program) + " " + arguments + " 2>" + Quoted(logs / (stem + ".err")));
  };

  const ShellRun quillo = run("quillo", "quillo", "");
  EXPECT_EQ(quillo.status, 0) << Read(logs / "quillo.err");
  EXPECT_EQ(Read(logs / "quillo.err"), "");
  const auto jobs = scheduler.WaitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u) << scheduler.ErrorLog();
  EXPECT_EQ(Read(jobs[0]).substr(0, 5), "%PDF-");

  const ShellRun pages = run("render-pages", "quillo-render", "print.rtf --pages");
  EXPECT_EQ(pages.status, 0) << Read(logs / "render-pages.err");
  EXPECT_GT(std::atoi(pages.output.c_str()), 0) << pages.output;

  const fs::path pdf = job / "rendered.pdf";
  const ShellRun render = run("render-pdf", "quillo-render", "print.rtf --pdf " + Quoted(pdf));
  EXPECT_EQ(render.status, 0) << Read(logs / "render-pdf.err");
  EXPECT_EQ(Read(pdf).substr(0, 5), "%PDF-");

  // quillo opens the engine by name, quillo-render links it: both take the moved prefix's,
  // and the build tree is never even searched.
  for (const char* stem : {"quillo", "render-pages", "render-pdf"}) {
    const std::string log = LoaderLog(logs, stem);
    const std::vector<fs::path> engines = EnginesStarted(log);
    ASSERT_EQ(engines.size(), 1u) << stem << ":\n" << log;
    EXPECT_TRUE(fs::equivalent(engines[0], prefix / kEngine)) << engines[0];
    EXPECT_EQ(log.find(QUILLO_BUILD_DIR), std::string::npos) << stem << ":\n" << log;
  }
}

// Package names of a Depends field: each entry and alternative without its version.
std::set<std::string> PackageNames(std::string depends) {
  for (char& c : depends)
    if (c == ',' || c == '|') c = '\n';
  std::set<std::string> names;
  std::istringstream entries(depends);
  for (std::string entry; std::getline(entries, entry);) {
    std::istringstream words(entry);
    std::string name;
    if (words >> name) names.insert(name.substr(0, name.find(':')));
  }
  return names;
}

TEST(Package, HoldsTheProgramsAndNamesWhatTheyNeed) {
  TempFolder output;
  ASSERT_FALSE(output.Path().empty());
  const ShellRun cpack = Shell("'" CPACK_COMMAND "' --config '" QUILLO_BUILD_DIR "/CPackConfig.cmake' -B " +
                               Quoted(output.Path()) + " 2>&1");
  ASSERT_EQ(cpack.status, 0) << cpack.output;
  std::vector<fs::path> debs;
  for (const auto& entry : fs::directory_iterator(output.Path()))
    if (entry.path().extension() == ".deb") debs.push_back(entry.path());
  ASSERT_EQ(debs.size(), 1u) << cpack.output;
  const fs::path deb = debs[0];

  const ShellRun contents = Shell("dpkg-deb -c " + Quoted(deb) + " | awk '{print $6}'");
  ASSERT_EQ(contents.status, 0);
  const std::vector<std::string> files = {"./usr/bin/quillo",
                                          "./usr/bin/quillo-render",
                                          "./usr/bin/uploader",
                                          "./usr/" + kEngine,
                                          "./usr/share/man/man1/quillo.1.gz",
                                          "./usr/share/man/man1/quillo-render.1.gz",
                                          "./usr/share/man/man1/uploader.1.gz",
                                          "./usr/share/doc/quillo/README.md",
                                          "./usr/share/doc/quillo/copyright",
                                          "./usr/share/doc/quillo/changelog.gz",
                                          "./usr/share/applications/uploader.desktop",
                                          "./usr/share/icons/hicolor/48x48/apps/quillo.png",
                                          "./usr/share/icons/hicolor/48x48/apps/uploader.png"};
  for (const std::string& file : files)
    EXPECT_NE(contents.output.find(file + "\n"), std::string::npos) << file << " in\n" << contents.output;
  EXPECT_EQ(contents.output.find("race-server"), std::string::npos) << contents.output;

  EXPECT_EQ(Shell("dpkg-deb -f " + Quoted(deb) + " Package").output, "quillo\n");
  const ShellRun depends = Shell("dpkg-deb -f " + Quoted(deb) + " Depends");
  ASSERT_EQ(depends.status, 0);
  const std::set<std::string> names = PackageNames(depends.output);
  // Found from the links, and the ones nothing links: libcups (loaded to print), fonts, Qt's
  // translations, CUPS's tools.
  for (const char* name :
       {"libc6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libcups2", "libfontconfig1", "libcurl4",
        "fonts-liberation2", "fonts-crosextra-carlito", "fonts-crosextra-caladea", "fonts-dejavu-core",
        "hyphen-en-us", "hyphen-hu", "qt6-translations-l10n", "cups-client"})
    EXPECT_EQ(names.count(name), 1u) << name << " in " << depends.output;
  // Printing hands CUPS our own PDF: Qt's print support is neither linked nor needed.
  EXPECT_EQ(names.count("libqt6printsupport6"), 0u) << depends.output;

  // What Debian's own packages are held to. Informational tags are not problems.
  const ShellRun lintian = Shell("lintian --fail-on error,warning " + Quoted(deb) + " 2>&1");
  EXPECT_EQ(lintian.status, 0) << lintian.output;
  EXPECT_EQ(lintian.output.find("E: "), std::string::npos) << lintian.output;
  EXPECT_EQ(lintian.output.find("W: "), std::string::npos) << lintian.output;
}

TEST(Package, UploadersMenuEntryIsValid) {
  const ShellRun validate =
      Shell("desktop-file-validate '" QUILLO_SOURCE_DIR "/packaging/uploader.desktop' 2>&1");
  EXPECT_EQ(validate.status, 0) << validate.output;
  EXPECT_EQ(validate.output, "");
}

}  // namespace
}  // namespace quillo::test
