// Keyword sections of the fixture records: a record is a run of lines of a
// keyword and its values; readers take whitespace-separated words, compare
// keywords without regard to case and skip words they do not know.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "design/design.h"

// One keyword of a record and where its values live.
struct TfKey {
    const char* key;
    char kind;          // 'i' int32 values, 'r' one double, 'w' the rest of the line as text
    int count;          // int32 values, or the text field's size
    std::size_t offset; // within the record
};

// 1 when the words are equal without regard to case
int tf_word_is(const char* word, const char* key);
// reads the values of one key into the record
void tf_key_read(const TfKey& k, void* rec, std::FILE* stream);
// writes the key's line; 1 when the write failed
int tf_key_write(const TfKey& k, const void* rec, std::FILE* stream);
// every key of the table in order
int tf_keys_write(const TfKey* keys, int n, const void* rec, std::FILE* stream);
// "%s\n" of a word
int tf_line(std::FILE* stream, const char* word);

// Reads a record's words up to its end word or the end of the file; a key
// of the table takes its values, any other word goes to other(word), which
// may read further. 1 when the end word was met.
template <class Other>
int tf_keys_read(std::FILE* stream, const char* end, const TfKey* keys, int n, void* rec, Other other)
{
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (tf_word_is(word, end))
            return 1;
        int known = 0;
        for (int i = 0; i < n && !known; ++i)
            if (tf_word_is(word, keys[i].key)) {
                tf_key_read(keys[i], rec, stream);
                known = 1;
            }
        if (!known)
            other(word);
    }
    return 0;
}

// zeroed records from the memory layer (out of memory ends the program)
void* tf_zalloc_bytes(std::size_t size);
void tf_free_bytes(void* p, std::size_t size);
template <class Rec>
Rec* tf_zalloc()
{
    return static_cast<Rec*>(tf_zalloc_bytes(sizeof(Rec)));
}

#define TF_KEY_I(rec, key, field, n) TfKey{key, 'i', n, offsetof(rec, field)}
