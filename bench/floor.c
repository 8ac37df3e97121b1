/* The floor for a conversion run: the platform calls that reading a shared display file and
 * writing the RIP file cannot do without, and nothing else.
 *
 *   floor [--in-place] NAME   (run in the directory that holds TESSAREL.CFG)
 *
 * An input file is read through a 128-byte block that is read afresh, with one positioned read of
 * up to 128 bytes at the read position, when the file is opened, at every end-of-file test
 * (before every line), at the start of every line read, and each time the block is used up. The
 * output gets one write per line's text (none for an empty line) and one write of CR LF per line
 * end. The output is replaced whole, as tessarel replaces the RIP file: it is written as a
 * temporary without a name in the RIP file's directory (O_TMPFILE; a named one with O_EXCL where
 * the file system has none), flushed with fsync, linked under a temporary name and renamed over
 * the RIP file. With --in-place the existing RIP file is rewritten as tessarel rewrites one with a
 * second hard link: opened for writing, emptied with ftruncate, written, cut to the length written
 * and closed, with no fsync. The configuration file's two lines and the five header lines are the
 * rest. It
 * writes the same bytes as tessarel for a valid run; it checks nothing that the benchmark inputs
 * cannot trip, and on any failure it prints a message and exits 1. Names are used as given: no
 * letter-case matching.
 */
#define _GNU_SOURCE

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

#include "floor_common.h"

enum { kBlockLength = 128, kMaxLine = 32750, kEndOfData = 26, kCr = 13, kLf = 10 };

struct input {
  int fd;
  off_t block_start;
  int position;
  int fill;
  char block[kBlockLength];
};

static void reread(struct input* in) {
  const off_t at = in->block_start + in->position;
  const ssize_t count = pread(in->fd, in->block, kBlockLength, at);
  if (count < 0) fail("pread");
  in->block_start = at;
  in->position = 0;
  in->fill = (int)count;
}

/* The byte at the read position, or -1 at the end of the file. */
static int peek(struct input* in, int fresh) {
  if (fresh || in->position == in->fill) {
    reread(in);
    if (in->fill == 0) return -1;
  }
  return (unsigned char)in->block[in->position];
}

static void open_input(struct input* in, const char* path) {
  in->fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (in->fd < 0) fail(path);
  in->block_start = 0;
  in->position = 0;
  in->fill = 0;
  peek(in, 1);
}

static int end_of_file(struct input* in) {
  const int byte = peek(in, 1);
  return byte < 0 || byte == kEndOfData;
}

/* One line without its line end into `line`; returns its length. */
static size_t read_line(struct input* in, char* line) {
  size_t length = 0;
  int fresh = 1;
  for (;;) {
    const int byte = peek(in, fresh);
    fresh = 0;
    if (byte < 0 || byte == kEndOfData) break;
    ++in->position;
    if (byte == kCr) {
      if (peek(in, 0) == kLf) ++in->position;
      break;
    }
    if (length == kMaxLine) {
      fputs("line too long\n", stderr);
      exit(1);
    }
    line[length++] = (char)byte;
  }
  return length;
}

static off_t written;

static void write_all(int fd, const char* bytes, size_t length) {
  if (length == 0) return;
  const ssize_t count = write(fd, bytes, length);
  if (count < 0 || (size_t)count != length) fail("write");
  written += count;
}

static void write_line(int fd, const char* bytes, size_t length) {
  write_all(fd, bytes, length);
  write_all(fd, "\r\n", 2);
}

static char line[kMaxLine];
static char prefix[kMaxLine + 1];
static char title[kMaxLine + 1];
static char path[2 * kMaxLine + 8];
static char temporary[2 * kMaxLine + 32];

int main(int argc, char** argv) {
  const int in_place = argc == 3 && strcmp(argv[1], "--in-place") == 0;
  if (argc != 2 + in_place) {
    fputs("usage: floor [--in-place] NAME\n", stderr);
    return 2;
  }
  const char* name = argv[1 + in_place];

  struct input config;
  open_input(&config, "TESSAREL.CFG");
  size_t length = read_line(&config, prefix);
  prefix[length] = 0;
  length = read_line(&config, title);
  title[length] = 0;
  close(config.fd);

  struct input display;
  snprintf(path, sizeof path, "%s%s", prefix, name);
  open_input(&display, path);

  const size_t base = strcspn(name, ".");
  snprintf(path, sizeof path, "%s%.*s.RIP", prefix, (int)base, name);
  int out;
  if (in_place) {
    out = open(path, O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (out < 0) fail(path);
    if (ftruncate(out, 0) != 0) fail("ftruncate");
  } else {
    out = create_temporary(path, temporary, sizeof temporary);
  }

  write_line(out, kHeaderLine1, sizeof kHeaderLine1 - 1);
  write_line(out, kHeaderLine2, sizeof kHeaderLine2 - 1);
  length = (size_t)snprintf(line, sizeof line, "!|1U060900000000<>%s<>", title);
  write_line(out, line, length);
  write_line(out, kHeaderLine4, sizeof kHeaderLine4 - 1);
  write_line(out, kHeaderLine5, sizeof kHeaderLine5 - 1);

  while (!end_of_file(&display)) {
    length = read_line(&display, line);
    write_line(out, line, length);
  }
  close(display.fd);
  if (in_place) {
    if (ftruncate(out, written) != 0) fail("ftruncate");
    if (close(out) != 0) fail("close");
  } else {
    commit(out, temporary, sizeof temporary, path);
  }
  return 0;
}
