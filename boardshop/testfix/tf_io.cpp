// Keyword lines of the fixture records, read and written from tables.
#include "testfix/tf_io.h"

#include <cstring>

#include "frame/frame.h"
#include "model/model.h"

int tf_word_is(const char* word, const char* key) { return str_icompare(word, key) == 0; }

void tf_key_read(const TfKey& k, void* rec, std::FILE* stream)
{
    // The table's offset leads straight to the field, so kind, count and offset must agree with
    // the record's real layout; nothing here checks them.
    auto* base = static_cast<char*>(rec) + k.offset;
    switch (k.kind) {
    case 'i':
        dsn_read_ints(stream, reinterpret_cast<std::int32_t*>(base), k.count);
        break;
    case 'r':
        dsn_read_real(stream, reinterpret_cast<double*>(base));
        break;
    case 'w': {
        // the rest of the line, so that an empty text reads as empty and a
        // text never turns into keywords; cut to the field
        char line[512] = "";
        // A failed read empties the buffer, so at the end of the file the field becomes an empty
        // text rather than keeping its old one.
        if (!dsn_read_line(line, sizeof line, stream))
            line[0] = '\0';
        str_copy_n(base, dsn_trim(line), k.count);
        break;
    }
    default:
        break;
    }
}

int tf_key_write(const TfKey& k, const void* rec, std::FILE* stream)
{
    const auto* base = static_cast<const char*>(rec) + k.offset;
    switch (k.kind) {
    case 'i': {
        const auto* v = reinterpret_cast<const std::int32_t*>(base);
        // A key SIZE with count 3 and values 1, 0, 5 gives "SIZE 1 0 5" on one line. The key and
        // each value are separate writes, so a failure midway leaves part of a line in the file.
        if (dsn_printf(stream, "%s", k.key))
            return 1;
        for (int i = 0; i < k.count; ++i)
            if (dsn_printf(stream, " %ld", long(v[i])))
                return 1;
        return dsn_printf(stream, "\n");
    }
    case 'r':
        return dsn_printf(stream, "%s %lf\n", k.key, *reinterpret_cast<const double*>(base));
    case 'w':
        return dsn_printf(stream, "%s %s\n", k.key, base);
    default:
        return 0;
    }
}

int tf_keys_write(const TfKey* keys, int n, const void* rec, std::FILE* stream)
{
    // Stops at the first failed key; the lines already written stay in the stream, so on 1 the
    // caller holds an incomplete record.
    for (int i = 0; i < n; ++i)
        if (tf_key_write(keys[i], rec, stream))
            return 1;
    return 0;
}

int tf_line(std::FILE* stream, const char* word) { return dsn_printf(stream, "%s\n", word); }

void* tf_zalloc_bytes(std::size_t size)
{
    void* p = mem_alloc_or_die(std::uint32_t(size));
    std::memset(p, 0, size);
    return p;
}

void tf_free_bytes(void* p, std::size_t size)
{
    // Null is accepted here and does nothing, so a record that was never allocated needs no test
    // by the caller.
    if (p)
        mem_free(p, std::uint32_t(size));
}
