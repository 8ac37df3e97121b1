/* What the floor programs share: the fixed lines of the RIP header, and replacing the RIP file
 * whole as tessarel replaces it: a temporary
 * without a name in the RIP file's directory (O_TMPFILE; a named one with O_EXCL where the file
 * system has none), then fsync, a link under a temporary name and a rename over the RIP file. On
 * any failure it prints a message and exits 1. Include it once, after defining _GNU_SOURCE. */
#ifndef TESSAREL_BENCH_FLOOR_COMMON_H
#define TESSAREL_BENCH_FLOOR_COMMON_H

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* The RIP header's lines 1, 2, 4 and 5; line 3 labels the title button with the title text. */
static const char kHeaderLine1[] = "@NOPAUSE@";
static const char kHeaderLine2[] =
    "!|1K|*|w04042D1101|1BH80F0200LS050E000B080900000E050000H8|Y00000100";
static const char kHeaderLine4[] =
    "!|1U068O00000000<>Tessarel 1.0 From VELMORA Software<>|c0B|W00|=00000001";
static const char kHeaderLine5[] =
    "!|P05000W008G0K8G0K0W0K0W|P05GY0WGY8GHI8GHI0WHI0W|S0109|F0D3B0B|FHA3S0B|#|#|#";

static void fail(const char* what) {
  perror(what);
  exit(1);
}

/* A new file beside `target`, for writing; `name` gets its name when it has one, else "". */
static int create_temporary(const char* target, char* name, size_t size) {
  const char* slash = strrchr(target, '/');
  char directory[4096];
  if (slash == NULL) {
    strcpy(directory, ".");
  } else if ((size_t)snprintf(directory, sizeof directory, "%.*s", (int)(slash - target + 1),
                              target) >= sizeof directory) {
    fail(target);
  }
  name[0] = 0;
  int fd = open(directory, O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
  if (fd >= 0) return fd;
  if ((size_t)snprintf(name, size, "%s.new-%d", target, (int)getpid()) >= size) fail(target);
  fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) fail(name);
  return fd;
}

/* The temporary `fd` (named `name`, or "" when it has no name; `size` bytes to name it in) in
 * the place of `target`. */
static void commit(int fd, char* name, size_t size, const char* target) {
  if (fsync(fd) != 0) fail("fsync");
  if (name[0] == 0) {
    char source[32];
    snprintf(source, sizeof source, "/proc/self/fd/%d", fd);
    if ((size_t)snprintf(name, size, "%s.new-%d", target, (int)getpid()) >= size) fail(target);
    if (linkat(AT_FDCWD, source, AT_FDCWD, name, AT_SYMLINK_FOLLOW) != 0) fail("linkat");
  }
  if (close(fd) != 0) fail("close");
  if (rename(name, target) != 0) fail("rename");
}

#endif
