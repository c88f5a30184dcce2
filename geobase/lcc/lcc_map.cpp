// The hash multimap: byte keys hashed by h = h x 33 + b, nodes newest first
// in their bucket, lookups of all entries of one key, removal while walking.
#include <cstdlib>
#include <cstring>

#include "lcc_coll.h"

// Keeps key and value behind a node header in one allocation and chains the nodes both ways in a
// table of buckets. Create does not look for an equal key, so one key may have many entries. Key
// lookups, Get, Set, both Remove forms and the whole-map walk share the cursor m_current. Init
// must succeed first: without a table, Create and the lookups return 0.
int LCC_Map::Init(int keySize, int valueSize, int buckets)
{
    Free();
    if (keySize < 0 || valueSize < 0)
        return 0;
    // Free has just set the count back to 17, which stands when buckets is zero or negative.
    if (buckets > 0)
        m_bucketCount = buckets;
    Node** b = static_cast<Node**>(std::calloc(static_cast<std::size_t>(m_bucketCount), sizeof(Node*)));
    if (!b) {
        m_bucketCount = 17;
        return 0;
    }
    m_buckets = b;
    m_keySize = keySize;
    m_valueSize = valueSize;
    return 1;
}

void LCC_Map::Free()
{
    RemoveAll();
    std::free(m_buckets);
    m_buckets = nullptr;
    m_current = nullptr;
    m_count = m_keySize = m_valueSize = 0;
    m_bucketCount = 17;
    m_walkBucket = 0;
}

unsigned LCC_Map::HashKey(const char* key) const
{
    // The sum wraps at 32 bits. Key bytes 1, 2 give 1, then 1 * 33 + 2 = 35, and with 17 buckets
    // 35 % 17 = 1.
    uint32_t h = 0;
    for (int i = 0; i < m_keySize; ++i)
        h = h * 33 + static_cast<unsigned char>(key[i]);
    return h % static_cast<unsigned>(m_bucketCount);
}

int LCC_Map::Create(const char* key, const char* value)
{
    if (!m_buckets || !key)
        return 0;
    Node* n = static_cast<Node*>(std::malloc(kNode + m_keySize + m_valueSize));
    if (!n)
        return 0;
    n->bucket = HashKey(key);
    std::memcpy(Key(n), key, static_cast<std::size_t>(m_keySize));
    if (value)
        std::memcpy(Value(n), value, static_cast<std::size_t>(m_valueSize));
    else
        std::memset(Value(n), 0, static_cast<std::size_t>(m_valueSize));
    // A reference to the table entry, so that assigning head below changes the bucket itself.
    Node*& head = m_buckets[n->bucket];
    n->prev = nullptr;
    n->next = head;
    if (head)
        head->prev = n;
    head = n;
    ++m_count;
    m_current = n;
    return 1;
}

LCC_Map::Node* LCC_Map::SameKeyFrom(Node* n, const char* key) const
{
    for (; n; n = n->next)
        if (std::memcmp(Key(n), key, static_cast<std::size_t>(m_keySize)) == 0)
            return n;
    return nullptr;
}

int LCC_Map::GetFirst(const char* key, char* value)
{
    if (!m_buckets || !key)
        return 0;
    m_current = SameKeyFrom(m_buckets[HashKey(key)], key);
    return m_current ? Get(value) : 0;
}

int LCC_Map::GetNext(char* value)
{
    if (!m_current)
        return 0;
    // The old node serves as the key to search for, so it has to stay allocated until the search
    // ends.
    m_current = SameKeyFrom(m_current->next, Key(m_current));
    return m_current ? Get(value) : 0;
}

int LCC_Map::Get(char* value) const
{
    if (!m_current)
        return 0;
    if (value)
        std::memcpy(value, Value(m_current), static_cast<std::size_t>(m_valueSize));
    return 1;
}

int LCC_Map::Set(const char* value)
{
    if (!m_current)
        return 0;
    if (value)
        std::memcpy(Value(m_current), value, static_cast<std::size_t>(m_valueSize));
    return 1;
}

// Leaves n's own links and memory alone; Remove still reads its next pointer, key and bucket.
void LCC_Map::Unlink(Node* n)
{
    if (n->prev)
        n->prev->next = n->next;
    else
        m_buckets[n->bucket] = n->next;
    if (n->next)
        n->next->prev = n->prev;
    --m_count;
}

// The next entry of the same key becomes current, else the first remaining
// one of that key.
int LCC_Map::Remove()
{
    Node* n = m_current;
    if (!n)
        return 0;
    Unlink(n);
    m_current = SameKeyFrom(n->next, Key(n));
    if (!m_current)
        m_current = SameKeyFrom(m_buckets[n->bucket], Key(n));
    // Freed last, since both searches above compare against the key inside this node.
    std::free(n);
    return 1;
}

int LCC_Map::Remove(const char* key)
{
    int any = 0;
    // Searches from the bucket's head each time, as the entry just found is freed. The key must
    // not point into such an entry.
    while (GetFirst(key, nullptr)) {
        Node* n = m_current;
        Unlink(n);
        std::free(n);
        any = 1;
    }
    m_current = nullptr;
    return any;
}

void LCC_Map::RemoveAll()
{
    if (m_buckets) {
        for (int i = 0; i < m_bucketCount; ++i) {
            for (Node* n = m_buckets[i]; n;) {
                Node* next = n->next;
                std::free(n);
                n = next;
            }
            m_buckets[i] = nullptr;
        }
    }
    m_count = 0;
    m_current = nullptr;
}

int LCC_Map::CopyOut(Node* n, char* key, char* value) const
{
    if (key)
        std::memcpy(key, Key(n), static_cast<std::size_t>(m_keySize));
    if (value)
        std::memcpy(value, Value(n), static_cast<std::size_t>(m_valueSize));
    return 1;
}

int LCC_Map::GetFirstMap(char* key, char* value)
{
    m_current = nullptr;
    // The walk raises the bucket number before use, so -1 makes it begin at bucket 0.
    m_walkBucket = -1;
    return GetNextMap(key, value);
}

int LCC_Map::GetNextMap(char* key, char* value)
{
    if (!m_buckets)
        return 0;
    // Goes on from m_current, so a key lookup or Create during the walk changes where it
    // continues. Empty buckets are skipped by the loop below.
    Node* n = m_current ? m_current->next : nullptr;
    while (!n && ++m_walkBucket < m_bucketCount)
        n = m_buckets[m_walkBucket];
    m_current = n;
    return n ? CopyOut(n, key, value) : 0;
}
