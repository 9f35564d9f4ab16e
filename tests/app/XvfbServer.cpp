/*
 * Starts Xvfb as a child process and blocks until it has written its display number to a pipe,
 * which becomes the DISPLAY value for the programs run against it. The child's process id is kept
 * only while there is a server to stop, so the destructor can tell whether it has anything to do.
 * Programs are run through the shell one at a time, and their log is read back once they have
 * ended.
 */
#include "tests/app/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace sc::test {

namespace {
constexpr int kStartTimeoutMs = 20000;
}

XvfbServer::XvfbServer(const std::vector<std::string>& serverArgs,
                       const std::filesystem::path& log) {
  int fds[2];
  if (pipe(fds) != 0) {
    error_ = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  // The write end of the pipe stays open across execvp, so its number is still valid in the
  // server.
  std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten",
                                   "tcp"};
  args.insert(args.end(), serverArgs.begin(), serverArgs.end());
  std::vector<char*> argv;
  // argv points into the strings of `args`, which must not change or go away before execvp.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string logPath = log.string();

  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) {
    error_ = std::string("fork: ") + std::strerror(errno);
    close(fds[0]);
    close(fds[1]);
    return;
  }
  if (pid == 0) {
    // The server goes with the test process, also when that one crashes or is killed.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no signal would come; a changed parent id
    // reveals that.
    if (getppid() != parent) _exit(1);
    close(fds[0]);
    int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
      close(out);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  pid_ = pid;
  // While this copy of the write end is open, read would never report end of file if the server
  // exited.
  close(fds[1]);

  // The server writes its display number and a newline once it accepts clients; end of file
  // means it gave up.
  std::string number;
  bool done = false;
  while (!done) {
    pollfd p{fds[0], POLLIN, 0};
    int ready = poll(&p, 1, kStartTimeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      error_ = "Xvfb did not report a display within " + std::to_string(kStartTimeoutMs) + " ms";
      break;
    }
    char buffer[32];
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = "Xvfb exited before it reported a display (see " + logPath + ")";
      break;
    }
    // The number may arrive in pieces: "9" and then "9\n" make "99".
    for (ssize_t i = 0; i < n && !done; ++i) {
      if (buffer[i] == '\n')
        done = true;
      else
        number += buffer[i];
    }
  }
  close(fds[0]);
  if (done && !number.empty()) {
    display_ = ":" + number;
  } else {
    if (error_.empty()) error_ = "Xvfb reported no display number";
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    // The child is already reaped, so the destructor must not signal this id again.
    pid_ = -1;
  }
}

XvfbServer::~XvfbServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

XvfbServer::Run XvfbServer::RunProgram(const std::string& program, const std::string& arguments,
                                       const std::filesystem::path& log) const {
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string command = "ASAN_OPTIONS='" + std::string(asan ? asan : "") +
                              ":detect_leaks=0' DISPLAY=" + display_ +
                              " XAUTHORITY= LIBGL_ALWAYS_SOFTWARE=1 '" + program + "' " +
                              arguments + " >'" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  Run run;
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // std::system waits for the command, so the log is complete by now.
  run.output = ReadText(log);
  return run;
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace sc::test
