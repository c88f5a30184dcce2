// Output files written whole or not at all: the writer fills a file beside
// the final one, under a name of its own, and only a complete, closed file
// is renamed over the final name. A failed write leaves the old file (or no
// file) in place and removes the partial one. A device or pipe named as the
// output is written directly: it cannot be replaced.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "frame/frame.h"

std::FILE* out_file_open(const char* path, const char* mode, char* temp)
{
    temp[0] = '\0';
    if (!path || !*path || !mode)
        return nullptr;
    struct stat st;
    if (::stat(path, &st) == 0 && !S_ISREG(st.st_mode))
        return std::fopen(path, mode);
    // "x": made new here, never an existing file; the mode bits are the
    // ones the process gives a new file, as a direct open would
    char exclusive[8];
    str_copy_n(exclusive, mode, 6);
    str_append_n(exclusive, "x", int(sizeof exclusive));
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[40];
        str_format(suffix, int(sizeof suffix), ".part%ld-%d", long(::getpid()), attempt);
        if (std::strlen(path) + std::strlen(suffix) >= std::size_t(kPathSize)) {
            errno = ENAMETOOLONG;
            return nullptr;
        }
        str_copy_n(temp, path, kPathSize);
        str_append_n(temp, suffix, kPathSize);
        if (std::FILE* f = std::fopen(temp, exclusive))
            return f;
        if (errno != EEXIST)
            break;
    }
    temp[0] = '\0';
    return nullptr;
}

int out_file_close(std::FILE* f, const char* temp, const char* path, int ok)
{
    if (!f)
        return 0;
    if (std::fclose(f) != 0)
        ok = 0;
    if (!temp || !*temp)
        return ok ? 1 : 0;  // written in place
    if (ok && std::rename(temp, path) != 0)
        ok = 0;
    if (!ok) {
        const int err = errno;
        std::remove(temp);
        errno = err;
    }
    return ok ? 1 : 0;
}
