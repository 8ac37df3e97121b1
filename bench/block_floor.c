/* The block floor for a conversion run: what the copy costs when it reads the display file in
 * large blocks, finds the line ends with memchr and moves the bytes between them whole, and
 * nothing else.
 *
 *   block_floor NAME   (run in the directory that holds TESSAREL.CFG)
 *
 * The configuration's two lines are read with one read. The display file is read in blocks of
 * 64 KiB; a line that a block cuts is completed from the next one. Each line (up to its CR, a LF
 * right after the CR belonging to the line end, the byte 26 ending the data) goes into a 64 KiB
 * write buffer followed by CR LF: a line that ends in CR LF in the display file is moved with one
 * copy, text and line end together. The buffer is written when it is full and at the end. The
 * RIP file is replaced whole as tessarel replaces it: written as a temporary without a name in
 * its directory (O_TMPFILE; a named one with O_EXCL where the file system has none), flushed with
 * fsync, linked under a temporary name and renamed over the RIP file. It writes the same bytes as
 * tessarel for a valid run; on any failure (a line over 32750 bytes included) it prints a message
 * and exits 1. Names are used as given: no letter-case matching. Lines end at CR, as in the
 * benchmark's inputs: a display file whose first line end is a lone LF, whose every LF tessarel
 * takes for a line end, is not among them.
 */
#define _GNU_SOURCE

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

#include "floor_common.h"

enum { kBlock = 64 * 1024, kMaxLine = 32750, kEndOfData = 26, kCr = 13, kLf = 10 };

static char in[kBlock + kMaxLine + 2];
static char out[kBlock];
static size_t out_fill;
static int out_fd;

static void flush_out(void) {
  size_t done = 0;
  while (done < out_fill) {
    const ssize_t count = write(out_fd, out + done, out_fill - done);
    if (count <= 0) fail("write");
    done += (size_t)count;
  }
  out_fill = 0;
}

static void put(const char* bytes, size_t length) {
  if (length > sizeof out - out_fill) flush_out();
  memcpy(out + out_fill, bytes, length);
  out_fill += length;
}

/* One line: `with_end` says whether `text` is followed by CR LF where it lies. */
static void put_line(const char* text, size_t length, int with_end) {
  if (length > kMaxLine) {
    fputs("line too long\n", stderr);
    exit(1);
  }
  if (with_end) {
    put(text, length + 2);
  } else {
    put(text, length);
    put("\r\n", 2);
  }
}

static const char* find(const char* from, const char* end, int byte) {
  const char* at = memchr(from, byte, (size_t)(end - from));
  return at == NULL ? end : at;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fputs("usage: block_floor NAME\n", stderr);
    return 2;
  }
  const char* name = argv[1];

  /* The configuration: the path prefix and the title, each up to its CR. */
  static char config[2 * kMaxLine + 8];
  const int config_fd = open("TESSAREL.CFG", O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (config_fd < 0) fail("TESSAREL.CFG");
  const ssize_t config_length = read(config_fd, config, sizeof config - 1);
  if (config_length < 0) fail("read");
  close(config_fd);
  config[config_length] = 0;
  char* prefix = config;
  char* title = strchr(prefix, kCr);
  if (title == NULL) fail("TESSAREL.CFG");
  *title++ = 0;
  if (*title == kLf) ++title;
  title[strcspn(title, "\r\x1a")] = 0;

  static char path[2 * kMaxLine + 8];
  static char temporary[2 * kMaxLine + 32];
  if ((size_t)snprintf(path, sizeof path, "%s%s", prefix, name) >= sizeof path) fail(name);
  const int display = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (display < 0) fail(path);
  const size_t base = strcspn(name, ".");
  if ((size_t)snprintf(path, sizeof path, "%s%.*s.RIP", prefix, (int)base, name) >= sizeof path) {
    fail(name);
  }
  out_fd = create_temporary(path, temporary, sizeof temporary);

  static char line3[kMaxLine + 64];
  put_line(kHeaderLine1, sizeof kHeaderLine1 - 1, 0);
  put_line(kHeaderLine2, sizeof kHeaderLine2 - 1, 0);
  put_line(line3, (size_t)snprintf(line3, sizeof line3, "!|1U060900000000<>%s<>", title), 0);
  put_line(kHeaderLine4, sizeof kHeaderLine4 - 1, 0);
  put_line(kHeaderLine5, sizeof kHeaderLine5 - 1, 0);

  size_t fill = 0; /* bytes in `in`, a cut line's start at 0 */
  int ended = 0;   /* the file has no bytes left */
  for (;;) {
    if (!ended) {
      const ssize_t count = read(display, in + fill, kBlock);
      if (count < 0) fail("read");
      ended = count == 0;
      fill += (size_t)count;
    }
    const char* at = in;
    const char* const end = in + fill;
    int done = 0;
    while (at < end) {
      const char* cr = find(at, end, kCr);
      const char* stop = find(at, cr, kEndOfData);
      if (stop < cr || (cr == end && ended)) { /* the data ends within this line */
        if (stop > at) put_line(at, (size_t)(stop - at), 0);
        done = 1;
        break;
      }
      if (cr == end || (cr + 1 == end && !ended)) break; /* cut: completed from the next block */
      const int crlf = cr + 1 < end && cr[1] == kLf;
      put_line(at, (size_t)(cr - at), crlf);
      at = cr + 1 + crlf;
    }
    if (done || (ended && at == end)) break;
    if ((size_t)(end - at) > kMaxLine + 1) {
      fputs("line too long\n", stderr);
      exit(1);
    }
    fill = (size_t)(end - at);
    memmove(in, at, fill);
  }
  close(display);
  flush_out();
  commit(out_fd, temporary, sizeof temporary, path);
  return 0;
}
