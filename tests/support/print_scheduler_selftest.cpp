// Checks the private scheduler itself: jobs printed with lp arrive unchanged, through the
// named queue and through the default destination, and without a default lp finds none.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "print_scheduler.h"

#ifndef QUILLO_VIRTUAL_PRINTER
#error "QUILLO_VIRTUAL_PRINTER must name scripts/virtual-printer"
#endif

namespace quillo::test {
namespace {

// A one-page PDF with a correct cross-reference table; the binary comment line checks that
// bytes above 127 come through untouched.
std::string SmallPdf() {
  const std::string content = "BT /F1 24 Tf 72 720 Td (Hello, lp) Tj ET";
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R"
      " /Resources << /Font << /F1 5 0 R >> >> >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
  };
  std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    std::string number = std::to_string(offset);
    pdf += std::string(10 - number.size(), '0') + number + " 00000 n \n";
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::filesystem::path WriteInput(const PrintScheduler& scheduler, const std::string& bytes) {
  auto file = scheduler.Folder() / "report.pdf";
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

int Shell(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PrintSchedulerTest, JobsArriveUnchangedByNameAndByDefault) {
  PrintScheduler scheduler(QUILLO_VIRTUAL_PRINTER);
  ASSERT_TRUE(scheduler.Running()) << scheduler.StartError();
  const std::string pdf = SmallPdf();
  const auto input = WriteInput(scheduler, pdf);

  ASSERT_EQ(
      Shell(scheduler.EnvPrefix() + "lp -d " + scheduler.QueueName() + " " + input.string() + " >/dev/null"),
      0);
  ASSERT_EQ(Shell(scheduler.EnvPrefix() + "lp -t 'Second copy' " + input.string() + " >/dev/null"), 0);

  auto jobs = scheduler.WaitForJobs(2);
  ASSERT_EQ(jobs.size(), 2u) << scheduler.ErrorLog();
  EXPECT_EQ(scheduler.PendingJobs(), 0) << scheduler.ErrorLog();
  for (const auto& job : jobs) EXPECT_EQ(ReadFile(job), pdf) << job;

  auto first = scheduler.JobAttributes(jobs[0]);
  EXPECT_EQ(first["title"], "report.pdf");  // lp names an untitled job after its file
  EXPECT_EQ(first["copies"], "1");
  EXPECT_FALSE(first["user"].empty());
  EXPECT_EQ(scheduler.JobAttributes(jobs[1])["title"], "Second copy");
}

TEST(PrintSchedulerTest, WithoutDefaultLpNeedsAQueue) {
  PrintScheduler scheduler(QUILLO_VIRTUAL_PRINTER, /*withDefault=*/false);
  ASSERT_TRUE(scheduler.Running()) << scheduler.StartError();
  const auto input = WriteInput(scheduler, SmallPdf());

  EXPECT_NE(Shell(scheduler.EnvPrefix() + "lp " + input.string() + " >/dev/null 2>&1"), 0);
  ASSERT_EQ(
      Shell(scheduler.EnvPrefix() + "lp -d " + scheduler.QueueName() + " " + input.string() + " >/dev/null"),
      0);
  EXPECT_EQ(scheduler.WaitForJobs(1).size(), 1u) << scheduler.ErrorLog();
}

}  // namespace
}  // namespace quillo::test
