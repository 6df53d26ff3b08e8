#include "print_scheduler.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

extern char** environ;

namespace quillo::test {
namespace {

struct Outcome {
  int status = -1;  // exit status, -1 when it could not run or was killed
  std::string out;
  std::string err;
};

// Runs a program (searched in PATH) with this process's environment and collects both of
// its outputs. The pipes are close-on-exec so that no other child of a parallel test holds
// them open.
Outcome Run(const std::vector<std::string>& args) {
  Outcome result;
  int outPipe[2];
  int errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0) {
    result.err = std::strerror(errno);
    return result;
  }
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    result.err = std::strerror(errno);
    close(outPipe[0]);
    close(outPipe[1]);
    return result;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  int spawnError = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(outPipe[1]);
  close(errPipe[1]);
  if (spawnError != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    result.err = args[0] + ": " + std::strerror(spawnError);
    return result;
  }

  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (auto& f : fds) {
    if (f.fd >= 0) close(f.fd);
  }

  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The job number of DIR/jobs/job-N.pdf, or -1 for any other name (the backend's temporary
// files among them).
long JobNumber(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  const std::string prefix = "job-";
  const std::string suffix = ".pdf";
  if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return -1;
  }
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
  return std::strtol(digits.c_str(), nullptr, 10);
}

// A process that is gone or a zombie.
bool Ended(int pid) {
  const std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
  const auto close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z' ||
         stat[close + 2] == 'X';
}

}  // namespace

PrintScheduler::PrintScheduler(std::string scriptPath, bool withDefault) : script_(std::move(scriptPath)) {
  // Under /tmp rather than TMPDIR: the backend runs as lp and must reach the folder, and the
  // socket path must stay short.
  char pattern[] = "/tmp/quillo-cups-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    startError_ = std::string("mkdtemp: ") + std::strerror(errno);
    return;
  }
  folder_ = pattern;
  chmod(pattern, 0755);

  std::vector<std::string> args = {script_, "start", folder_.string()};
  if (!withDefault) args.push_back("--no-default");
  Outcome started = Run(args);
  if (started.status != 0) {
    startError_ = started.err.empty() ? script_ + " start ended with status " + std::to_string(started.status)
                                      : started.err;
    return;
  }
  std::error_code ec;
  std::filesystem::create_directory(folder_ / "home", ec);
  running_ = true;
}

PrintScheduler::~PrintScheduler() {
  if (folder_.empty()) return;
  if (stopped_) Continue();  // a stopped scheduler would hold up its own stop
  Run({script_, "stop", folder_.string()});
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

std::string PrintScheduler::Socket() const { return (folder_ / "cups.sock").string(); }

std::string PrintScheduler::EnvPrefix() const {
  return "env -u PRINTER -u LPDEST HOME=" + (folder_ / "home").string() + " CUPS_SERVER=" + Socket() + " ";
}

std::vector<std::filesystem::path> PrintScheduler::SavedJobs() const {
  std::vector<std::pair<long, std::filesystem::path>> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "jobs", ec)) {
    long number = JobNumber(entry.path());
    if (number >= 0) found.emplace_back(number, entry.path());
  }
  std::sort(found.begin(), found.end());
  std::vector<std::filesystem::path> jobs;
  for (auto& f : found) jobs.push_back(std::move(f.second));
  return jobs;
}

std::vector<std::filesystem::path> PrintScheduler::WaitForJobs(std::size_t n,
                                                               std::chrono::seconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // A job's file appears before the scheduler has marked the job completed: both must hold.
    auto jobs = SavedJobs();
    const int pending = PendingJobs();
    if (jobs.size() >= n && pending == 0) return jobs;
    // Jobs that ended without a file (aborted, cancelled) will not bring one later. The
    // files are read again: a job may have ended since they were first read.
    if (pending == 0 && EndedJobs() >= static_cast<int>(n)) return SavedJobs();
    if (std::chrono::steady_clock::now() >= deadline) return jobs;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

int PrintScheduler::CountJobs(const char* which) const {
  if (!running_) return -1;
  // lpstat -o lists the jobs of every user, one line each.
  Outcome listed = Run({"env", "CUPS_SERVER=" + Socket(), "lpstat", "-W", which, "-o"});
  if (listed.status != 0) return -1;
  int count = 0;
  std::istringstream lines(listed.out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) ++count;
  }
  return count;
}

int PrintScheduler::PendingJobs() const { return CountJobs("not-completed"); }

int PrintScheduler::EndedJobs() const { return CountJobs("completed"); }

std::map<std::string, std::string> PrintScheduler::JobAttributes(
    const std::filesystem::path& savedJob) const {
  std::map<std::string, std::string> attributes;
  std::filesystem::path file = savedJob;
  file.replace_extension(".txt");
  std::istringstream lines(ReadAll(file));
  for (std::string line; std::getline(lines, line);) {
    auto equals = line.find('=');
    if (equals != std::string::npos) attributes[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return attributes;
}

std::string PrintScheduler::ErrorLog() const { return ReadAll(folder_ / "error_log"); }

int PrintScheduler::SchedulerPid() const {
  std::istringstream text(ReadAll(folder_ / "cupsd.pid"));
  int pid = -1;
  return text >> pid && pid > 1 ? pid : -1;
}

bool PrintScheduler::Administer(const std::vector<std::string>& command) const {
  std::vector<std::string> args = {"env", "PATH=/usr/sbin:/usr/bin:/sbin:/bin", "CUPS_SERVER=" + Socket()};
  args.insert(args.end(), command.begin(), command.end());
  return running_ && Run(args).status == 0;
}

bool PrintScheduler::RejectJobs() const { return Administer({"cupsreject", QueueName()}); }

bool PrintScheduler::DeleteQueue() const { return Administer({"lpadmin", "-x", QueueName()}); }

bool PrintScheduler::Kill() {
  const int pid = SchedulerPid();
  if (pid < 0 || kill(pid, SIGKILL) != 0) return false;
  if (stopped_) kill(pid, SIGCONT);
  stopped_ = false;
  running_ = false;
  // The kernel closes its socket once it has ended; nobody may reap it, so a zombie counts.
  for (int i = 0; i < 250 && !Ended(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return true;
}

bool PrintScheduler::Stop() {
  const int pid = SchedulerPid();
  if (pid < 0 || kill(pid, SIGSTOP) != 0) return false;
  stopped_ = true;
  return true;
}

bool PrintScheduler::Continue() {
  const int pid = SchedulerPid();
  if (pid < 0 || kill(pid, SIGCONT) != 0) return false;
  stopped_ = false;
  return true;
}

}  // namespace quillo::test
