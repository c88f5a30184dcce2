// Shared body of the two message database targets: the input becomes a file
// (the database reads from a path and keeps it open), is loaded in one form,
// and every query is run over what was loaded.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sfmmsgdb.h"

namespace fuzz {

// One scratch folder per fuzzing process, removed at exit (its name in a
// plain array: the exit handler runs after static strings are gone).
inline std::string ScratchDir()
{
    static char dir[] = "/tmp/korvel_fuzz_XXXXXX";
    static const bool made = [] {
        if (!::mkdtemp(dir)) std::abort();
        std::atexit([] {
            char cmd[64];
            std::snprintf(cmd, sizeof cmd, "rm -rf '%s'", dir);
            if (std::system(cmd) != 0) return;
        });
        return true;
    }();
    (void)made;
    return dir;
}

inline void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// Every section name the database answers for, every key near the ones in
// use, every section walked to its end: a walk yields at most one message
// per key of the index, in ascending order.
inline void Exercise(SFM_MessageDB& db, const uint8_t* data, size_t size)
{
    for (long key = -64; key < 64; ++key) db.getTxt(key);
    std::string name;
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == '\n' || data[i] == 0 || data[i] == '[' || data[i] == ']') {
            if (db.GetSectionBase(name.c_str()) >= 0) {
                SFM_MessageDB::SectionIterator it(&db, name.c_str(), 1);
                long previous = -1, count = 0;
                for (; !it.IsEmpty(); ++it) {
                    const long at = it.GetPosition();
                    if (at <= previous || ++count > db.GetCount()) std::abort();
                    previous = at;
                    SYS_String text = it;
                }
            }
            name.clear();
        } else if (name.size() < 64) {
            name += static_cast<char>(data[i]);
        }
    }
}

// The database compiled to `out` and read back gives the same texts.
inline void CheckCompiledCopy(SFM_MessageDB& db, const std::string& out, const uint8_t* data, size_t size)
{
    if (db.GetCount() == 0 || !db.Save(out.c_str())) return;
    SFM_MessageDB back{SYS_String(out.c_str())};
    if (back.GetCount() != db.GetCount()) std::abort();
    for (long key = -64; key < 64; ++key)
        if (back.getTxt(key) != db.getTxt(key)) std::abort();
    Exercise(back, data, size);
}

}  // namespace fuzz
