/* A preloaded library (LD_PRELOAD) that records the file system calls a
 * durable write is made of, in the order the process makes them, so a test
 * can check that nothing is missing or out of order. Each call is passed on
 * unchanged; one line per call goes to the file named by QUELVAR_SHIM_LOG:
 *   open <path>          write <path>       fsync <path>
 *   rename <from> <to>   link <from> <to>
 * Descriptors are named by the path they were opened with (a folder's too),
 * so "fsync /data" is the folder fsync. Calls on descriptors the shim did not
 * see opened (standard streams, the log itself) are not recorded. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#define MAX_FDS 4096
#define MAX_PATH_TEXT 1024

static char* names[MAX_FDS];
static int logFd = -2; /* -2: not opened yet, -1: no log wanted */

static void Record(const char* what, const char* first, const char* second) {
    if (logFd == -2) {
        const char* file = getenv("QUELVAR_SHIM_LOG");
        logFd = file == NULL ? -1 : (int)syscall(SYS_openat, AT_FDCWD, file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }
    if (logFd < 0) return;
    char line[2 * MAX_PATH_TEXT + 32];
    int length = snprintf(line, sizeof(line), "%s %s%s%s\n", what, first, second ? " " : "", second ? second : "");
    if (length > 0) syscall(SYS_write, logFd, line, (size_t)(length < (int)sizeof(line) ? length : (int)sizeof(line) - 1));
}

static void Name(int fd, const char* path) {
    if (fd < 0 || fd >= MAX_FDS) return;
    free(names[fd]);
    names[fd] = strdup(path);
    Record("open", path, NULL);
}

static const char* NameOf(int fd) {
    return fd >= 0 && fd < MAX_FDS ? names[fd] : NULL;
}

#define NEXT(type, name, args) static type(*next) args = NULL; if (next == NULL) next = (type(*) args)dlsym(RTLD_NEXT, name)

int open(const char* path, int flags, ...) {
    NEXT(int, "open", (const char*, int, mode_t));
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list list;
        va_start(list, flags);
        mode = va_arg(list, mode_t);
        va_end(list);
    }
    int fd = next(path, flags, mode);
    Name(fd, path);
    return fd;
}

int open64(const char* path, int flags, ...) {
    NEXT(int, "open64", (const char*, int, mode_t));
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list list;
        va_start(list, flags);
        mode = va_arg(list, mode_t);
        va_end(list);
    }
    int fd = next(path, flags, mode);
    Name(fd, path);
    return fd;
}

int openat(int dir, const char* path, int flags, ...) {
    NEXT(int, "openat", (int, const char*, int, mode_t));
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list list;
        va_start(list, flags);
        mode = va_arg(list, mode_t);
        va_end(list);
    }
    int fd = next(dir, path, flags, mode);
    Name(fd, path);
    return fd;
}

int __open_2(const char* path, int flags) {
    NEXT(int, "__open_2", (const char*, int));
    int fd = next(path, flags);
    Name(fd, path);
    return fd;
}

int close(int fd) {
    NEXT(int, "close", (int));
    if (fd >= 0 && fd < MAX_FDS) {
        free(names[fd]);
        names[fd] = NULL;
    }
    return next(fd);
}

ssize_t write(int fd, const void* data, size_t size) {
    NEXT(ssize_t, "write", (int, const void*, size_t));
    if (NameOf(fd) != NULL) Record("write", NameOf(fd), NULL);
    return next(fd, data, size);
}

int fsync(int fd) {
    NEXT(int, "fsync", (int));
    if (NameOf(fd) != NULL) Record("fsync", NameOf(fd), NULL);
    return next(fd);
}

int fdatasync(int fd) {
    NEXT(int, "fdatasync", (int));
    if (NameOf(fd) != NULL) Record("fsync", NameOf(fd), NULL);
    return next(fd);
}

int rename(const char* from, const char* to) {
    NEXT(int, "rename", (const char*, const char*));
    int result = next(from, to);
    if (result == 0) Record("rename", from, to);
    return result;
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    NEXT(int, "renameat", (int, const char*, int, const char*));
    int result = next(fromDir, from, toDir, to);
    if (result == 0) Record("rename", from, to);
    return result;
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    NEXT(int, "renameat2", (int, const char*, int, const char*, unsigned int));
    int result = next(fromDir, from, toDir, to, flags);
    if (result == 0) Record("rename", from, to);
    return result;
}

int link(const char* from, const char* to) {
    NEXT(int, "link", (const char*, const char*));
    int result = next(from, to);
    if (result == 0) Record("link", from, to);
    return result;
}
