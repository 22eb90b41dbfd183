#pragma once
// A writer killed part-way, as a phone kills a game in the background: `write` runs in a forked
// child and calls `committed()` after each unit it has finished (false: stop, the parent is
// gone). The parent waits for `commits` of them, sleeps `delayUs` more, so that the kill often
// lands inside the next write, and sends SIGKILL.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace engine::testing {

/// The commits seen before the kill: fewer than `commits` means the child ended on its own;
/// -1 when no child could be started.
inline int KillWriterAfter(int commits, useconds_t delayUs,
                           const std::function<void(const std::function<bool()>&)>& write) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    close(pipeFds[0]);
    write([&] {
      const char done = 1;
      return ::write(pipeFds[1], &done, 1) == 1;
    });
    _exit(0);
  }
  close(pipeFds[1]);
  int seen = 0;
  char byte;
  while (seen < commits && read(pipeFds[0], &byte, 1) == 1) ++seen;
  usleep(delayUs);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(pipeFds[0]);
  return seen;
}

}  // namespace engine::testing
