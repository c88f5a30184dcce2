// Chains of {key, value} nodes: a small map kept in list order, used where a
// handful of pairs must be remembered (the test editors' saved layer states).
#include "model/records.h"
#include "testfix/testfix.h"
#include "testfix/tf_io.h"

KvPair* imap_append(ListHead* head, std::intptr_t key, std::intptr_t value)
{
    if (!head)
        return nullptr;
    auto* node = tf_zalloc<KvPair>();
    node->key = key;
    node->value = value;
    slist_append(head, node);
    return node;
}

void imap_free(KvPair* first)
{
    while (first) {
        KvPair* next = first->next;
        tf_free_bytes(first, sizeof(KvPair));
        first = next;
    }
}

KvPair* imap_find(KvPair* first, std::intptr_t key)
{
    for (; first; first = first->next)
        if (first->key == key)
            return first;
    return nullptr;
}

std::intptr_t imap_value(KvPair* first, std::intptr_t key)
{
    KvPair* node = imap_find(first, key);
    return node ? node->value : 0;
}
