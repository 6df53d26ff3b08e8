// A private CUPS scheduler for tests, run through scripts/virtual-printer: one raw queue,
// quillo-pdf, whose jobs are saved byte for byte as files in a temporary folder.
//
// It never changes this process's environment. A test points libcups at it with
// setenv("CUPS_SERVER", Socket()) before its first libcups call on that thread (or calls
// cupsSetServer(nullptr) afterwards: libcups caches the server, and HOME for good), or runs
// a child under EnvPrefix().
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quillo::test {

class PrintScheduler {
 public:
  // Starts a scheduler in a fresh folder under /tmp; with withDefault quillo-pdf is its default
  // destination. Running() tells whether that worked.
  explicit PrintScheduler(std::string scriptPath, bool withDefault = true);
  // Stops the scheduler and removes its folder.
  ~PrintScheduler();
  PrintScheduler(const PrintScheduler&) = delete;
  PrintScheduler& operator=(const PrintScheduler&) = delete;

  bool Running() const { return running_; }
  // What the script wrote to standard error when start failed.
  const std::string& StartError() const { return startError_; }

  // DIR/cups.sock, the value for CUPS_SERVER.
  std::string Socket() const;
  std::string QueueName() const { return "quillo-pdf"; }
  std::filesystem::path Folder() const { return folder_; }

  // "env -u PRINTER -u LPDEST HOME=DIR/home CUPS_SERVER=DIR/cups.sock ", to put before a
  // shell command: the user's own default printer (PRINTER, LPDEST, ~/.cups/lpoptions) would
  // otherwise win over the scheduler's default, and lpoptions -d would write the real
  // ~/.cups/lpoptions. DIR holds no characters the shell would need quoted.
  std::string EnvPrefix() const;

  // Completed jobs (DIR/jobs/job-N.pdf) in job order.
  std::vector<std::filesystem::path> SavedJobs() const;
  // Waits until at least n jobs are saved and the scheduler holds none unfinished, or until the
  // timeout has passed; returns the saved jobs either way, early when n jobs have ended but
  // some of them without a file (the error log tells why).
  std::vector<std::filesystem::path> WaitForJobs(
      std::size_t n, std::chrono::seconds timeout = std::chrono::seconds(30)) const;
  // Jobs the scheduler holds as not completed (pending, held, processing, stopped); -1 when it
  // cannot be asked.
  int PendingJobs() const;
  // DIR/jobs/job-N.txt of a saved job: title, options, user, copies.
  std::map<std::string, std::string> JobAttributes(const std::filesystem::path& savedJob) const;
  // The scheduler's error log, for failure messages.
  std::string ErrorLog() const;

  // Ways for the print service to fail a print, for what a user is then told. Each is true
  // when it was done.
  bool RejectJobs() const;   // the queue stays and refuses every new job (cupsreject)
  bool DeleteQueue() const;  // the queue is gone (lpadmin -x)
  bool Kill();               // the scheduler dies (SIGKILL)
  bool Stop();               // the scheduler stops answering, its socket still open (SIGSTOP)
  bool Continue();           // and answers again (SIGCONT)

 private:
  // Jobs in lpstat's "-W which" set; -1 when the scheduler cannot be asked.
  int CountJobs(const char* which) const;
  // Jobs that have ended: completed, aborted or cancelled.
  int EndedJobs() const;

  // The scheduler's process id, or -1.
  int SchedulerPid() const;
  // Runs one of CUPS's administration commands (found in sbin) on this scheduler.
  bool Administer(const std::vector<std::string>& command) const;

  bool stopped_ = false;
  std::string script_;
  std::filesystem::path folder_;
  bool running_ = false;
  std::string startError_;
};

}  // namespace quillo::test
