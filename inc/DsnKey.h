// Vocabulary of the keyword-based design format: 374 keywords with numeric
// ids and 25 groups of named constants, looked up in both directions.
// Names compare without regard to letter case.
#pragma once

#include <cstdint>

// Constant group numbers 1 to 25; 26 stands for the keyword table itself.
enum dsn_Group : int {
    dsn_FirstGroup = 1,
    dsn_LastGroup = 25,
    dsn_KeywordGroup = 26,
};

constexpr int DsnKeyCount = 374;
constexpr int DsnKeyBuckets = 251;

// Keyword id of the name; 0 for none, and for a null or empty name.
int DsnKey_KeyIdFromName(const char* name);
// Name of keyword id ("" for 0); null outside 0 to 373.
const char* DsnKey_KeyNameFromId(int id);
// Id of the first constant of the group with that name, -1 when there is
// none; group 26 answers as DsnKey_KeyIdFromName.
int DsnKey_ConstIdFromName(int group, const char* name);
// Name of constant id of the group, null outside the group; group 26
// answers as DsnKey_KeyNameFromId.
const char* DsnKey_ConstNameFromId(int group, int id);

// Bucket of a name: four-byte little-endian chunks of the upper-cased name,
// summed with 32-bit wrap-around, modulo 251; -1 for a null or empty name.
int DsnKeyHash(const char* name);
