// A preloaded library that makes one chosen file operation fail, for testing how writers of the
// user's files behave when the disk is full or failing.
//
//   FAULT_OP      open | write | fsync | rename | close: the kind of operation that fails
//                 (open: open, openat, creat, fopen; write: write, pwrite, writev, and a stdio
//                 stream's buffer written out by fflush or fclose; fsync: fsync, fdatasync;
//                 rename: rename, renameat, renameat2; close: close, fclose)
//   FAULT_N       the number (from 1) of the operation of that kind that fails; 0 or unset: none
//                 fails, the operations are only counted
//   FAULT_ERRNO   ENOSPC (default), EIO or EDQUOT
//   FAULT_PATH    only operations on paths containing this text count (for a descriptor, the
//                 path it was opened with, as /proc/self/fd shows it; for a rename, either name)
//   FAULT_REPORT  a file that gets one line per operation counted: "<kind> <number> <path>",
//                 with " FAILED" after the one that failed
//
// Counting starts armed unless FAULT_ARMED=0; a program may arm and disarm it around the part
// it tests by calling fault_shim_arm (found with dlsym, so it runs unchanged without the shim).

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdio_ext.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

enum Kind { KindOpen, KindWrite, KindFsync, KindRename, KindClose, KindCount };
static const char* const kKindNames[KindCount] = {"open", "write", "fsync", "rename", "close"};

static int g_armed = 1;
static int g_failKind = -1;
static long g_failAt = 0;
static int g_error = ENOSPC;
static const char* g_pattern = "";
static const char* g_report = NULL;
static long g_counts[KindCount];
static int g_ready = 0;

static void Setup(void) {
    if (__atomic_load_n(&g_ready, __ATOMIC_ACQUIRE))
        return;
    const char* op = getenv("FAULT_OP");
    for (int k = 0; op != NULL && k < KindCount; ++k)
        if (strcmp(op, kKindNames[k]) == 0)
            g_failKind = k;
    const char* n = getenv("FAULT_N");
    g_failAt = n != NULL ? atol(n) : 0;
    const char* error = getenv("FAULT_ERRNO");
    if (error != NULL && strcmp(error, "EIO") == 0)
        g_error = EIO;
    else if (error != NULL && strcmp(error, "EDQUOT") == 0)
        g_error = EDQUOT;
    const char* pattern = getenv("FAULT_PATH");
    g_pattern = pattern != NULL ? pattern : "";
    g_report = getenv("FAULT_REPORT");
    const char* armed = getenv("FAULT_ARMED");
    g_armed = !(armed != NULL && strcmp(armed, "0") == 0);
    __atomic_store_n(&g_ready, 1, __ATOMIC_RELEASE);
}

void fault_shim_arm(int on) {
    Setup();
    __atomic_store_n(&g_armed, on, __ATOMIC_RELEASE);
}

static void* Real(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (f == NULL)
        abort();
    return f;
}
#define REAL(name)                                                                                \
    static __typeof__(&name) real_##name;                                                        \
    if (!real_##name)                                                                            \
    real_##name = (__typeof__(&name))Real(#name)

// The report is written with plain system calls, never through the functions wrapped here.
static void Report(int kind, long number, const char* path, int failed) {
    if (g_report == NULL || g_report[0] == '\0')
        return;
    char line[4200];
    const int length = snprintf(line, sizeof line, "%s %ld %s%s\n", kKindNames[kind], number, path,
                                failed ? " FAILED" : "");
    const int fd = (int)syscall(SYS_openat, AT_FDCWD, g_report, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    if (length > 0)
        (void)!syscall(SYS_write, fd, line, (size_t)(length < (int)sizeof line ? length : (int)sizeof line - 1));
    syscall(SYS_close, fd);
}

// A relative path is matched as the current folder joined with it.
static int Matches(const char* path) {
    if (path == NULL)
        return 0;
    if (g_pattern[0] == '\0' || strstr(path, g_pattern) != NULL)
        return 1;
    if (path[0] == '/')
        return 0;
    char joined[8192];
    if (getcwd(joined, 4096) == NULL)
        return 0;
    const size_t length = strlen(joined);
    snprintf(joined + length, sizeof joined - length, "/%s", path);
    return strstr(joined, g_pattern) != NULL;
}

// True when this operation is the one that fails (errno is then set).
static int Decide(int kind, const char* path, const char* otherPath) {
    Setup();
    if (!__atomic_load_n(&g_armed, __ATOMIC_ACQUIRE))
        return 0;
    const char* shown = Matches(path) ? path : (Matches(otherPath) ? otherPath : NULL);
    if (shown == NULL)
        return 0;
    const long number = __atomic_add_fetch(&g_counts[kind], 1, __ATOMIC_ACQ_REL);
    const int fail = kind == g_failKind && number == g_failAt;
    Report(kind, number, shown, fail);
    if (fail)
        errno = g_error;
    return fail;
}

static const char* FdPath(int fd, char* buffer, size_t size) {
    if (fd < 0)
        return NULL;
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, buffer, size - 1);
    if (n <= 0)
        return NULL;
    buffer[n] = '\0';
    return buffer;
}

// Only descriptors of files count (not pipes or sockets, whose names start otherwise).
static int DecideFd(int kind, int fd) {
    char buffer[4096];
    const char* path = FdPath(fd, buffer, sizeof buffer);
    return Decide(kind, path != NULL && path[0] == '/' ? path : NULL, NULL);
}

static mode_t ModeOf(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(args, int) : 0;
}

// ---- open

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    if (Decide(KindOpen, path, NULL))
        return -1;
    REAL(open);
    return real_open(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    if (Decide(KindOpen, path, NULL))
        return -1;
    REAL(open64);
    return real_open64(path, flags, mode);
}

int __open_2(const char* path, int flags) { return open(path, flags); }
int __open64_2(const char* path, int flags) { return open64(path, flags); }

// A path relative to a folder descriptor is matched as the folder's path joined with it.
static int DecideAt(int kind, int folder, const char* path) {
    if (path == NULL || path[0] == '/' || folder == AT_FDCWD)
        return Decide(kind, path, NULL);
    char buffer[4096];
    const char* base = FdPath(folder, buffer, sizeof buffer);
    char joined[8192];
    snprintf(joined, sizeof joined, "%s/%s", base != NULL ? base : "", path);
    return Decide(kind, joined, NULL);
}

int openat(int folder, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    if (DecideAt(KindOpen, folder, path))
        return -1;
    REAL(openat);
    return real_openat(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    if (DecideAt(KindOpen, folder, path))
        return -1;
    REAL(openat64);
    return real_openat64(folder, path, flags, mode);
}

int __openat_2(int folder, const char* path, int flags) { return openat(folder, path, flags); }
int __openat64_2(int folder, const char* path, int flags) { return openat64(folder, path, flags); }

int creat(const char* path, mode_t mode) { return open(path, O_WRONLY | O_CREAT | O_TRUNC, mode); }
int creat64(const char* path, mode_t mode) { return open64(path, O_WRONLY | O_CREAT | O_TRUNC, mode); }

FILE* fopen(const char* path, const char* mode) {
    if (Decide(KindOpen, path, NULL))
        return NULL;
    REAL(fopen);
    return real_fopen(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    if (Decide(KindOpen, path, NULL))
        return NULL;
    REAL(fopen64);
    return real_fopen64(path, mode);
}

// ---- write

ssize_t write(int fd, const void* bytes, size_t count) {
    if (DecideFd(KindWrite, fd))
        return -1;
    REAL(write);
    return real_write(fd, bytes, count);
}

ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset) {
    if (DecideFd(KindWrite, fd))
        return -1;
    REAL(pwrite);
    return real_pwrite(fd, bytes, count, offset);
}

ssize_t pwrite64(int fd, const void* bytes, size_t count, off_t offset) {
    if (DecideFd(KindWrite, fd))
        return -1;
    REAL(pwrite64);
    return real_pwrite64(fd, bytes, count, offset);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
    if (DecideFd(KindWrite, fd))
        return -1;
    REAL(writev);
    return real_writev(fd, parts, count);
}

// A stream's buffered bytes reach the file inside the C library, where no wrapper sees the
// write: the write-out by fflush or fclose counts as the stream's write, and a failing one
// drops the buffered bytes as a full disk would.
static int StreamWriteFails(FILE* stream) {
    return stream != NULL && __fpending(stream) > 0 && DecideFd(KindWrite, fileno(stream));
}

int fflush(FILE* stream) {
    REAL(fflush);
    if (StreamWriteFails(stream)) {
        const int error = errno;
        __fpurge(stream);
        errno = error;
        return EOF;
    }
    return real_fflush(stream);
}

int fclose(FILE* stream) {
    REAL(fclose);
    int failed = 0;
    int error = 0;
    if (StreamWriteFails(stream)) {
        failed = 1;
        error = errno;
        __fpurge(stream);
    }
    if (!failed && stream != NULL && DecideFd(KindClose, fileno(stream))) {
        failed = 1;
        error = errno;
    }
    const int result = real_fclose(stream);
    if (failed) {
        errno = error;
        return EOF;
    }
    return result;
}

// ---- fsync

int fsync(int fd) {
    if (DecideFd(KindFsync, fd))
        return -1;
    REAL(fsync);
    return real_fsync(fd);
}

int fdatasync(int fd) {
    if (DecideFd(KindFsync, fd))
        return -1;
    REAL(fdatasync);
    return real_fdatasync(fd);
}

// ---- rename

int rename(const char* from, const char* to) {
    if (Decide(KindRename, to, from))
        return -1;
    REAL(rename);
    return real_rename(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    (void)fromFolder;
    (void)toFolder;
    if (Decide(KindRename, to, from))
        return -1;
    REAL(renameat);
    return real_renameat(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    if (Decide(KindRename, to, from))
        return -1;
    REAL(renameat2);
    return real_renameat2(fromFolder, from, toFolder, to, flags);
}

// ---- close: the descriptor is gone whatever close answers, as on Linux.

int close(int fd) {
    const int fails = DecideFd(KindClose, fd);
    const int error = errno;
    REAL(close);
    const int result = real_close(fd);
    if (fails) {
        errno = error;
        return -1;
    }
    return result;
}
