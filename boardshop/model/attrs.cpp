// Attribute records and their lists: category, key and value texts, the pair
// of category and key compared ignoring case. The list operations only; the
// editor dialog and its macro commands are built with the attribute editor.
#include <cstdint>
#include <cstring>

#include "frame/frame.h"
#include "model/records.h"

namespace {

// Keeps attribute records in singly linked lists, each record owning its own copies of the three
// texts. A record is built completely or not at all, and a text is replaced by copying first and
// freeing afterwards. Lists can be copied record by record, or joined so that the records change
// lists without being copied.
void text_free(char* text)
{
    if (text)
        mem_free(text, std::uint32_t(std::strlen(text) + 1));
}

// A copy of the text, null for null; *failed set when memory ran out.
char* text_copy(const char* text, bool* failed)
{
    if (!text)
        return nullptr;
    auto n = std::uint32_t(std::strlen(text) + 1);
    auto* copy = static_cast<char*>(mem_alloc(n));
    if (!copy) {
        *failed = true;
        return nullptr;
    }
    std::memcpy(copy, text, n);
    return copy;
}

void attr_free(AttrRec* a)
{
    text_free(a->category);
    text_free(a->key);
    text_free(a->value);
    mem_free(a, sizeof(AttrRec));
}

// Returns 1 on failure, unlike the list functions, where 1 is success. The copy is made before the
// old text is freed, so a failure keeps the old text, and `text` may be the stored text itself.
int put_text(char** slot, const char* text)
{
    bool failed = false;
    char* copy = text_copy(text, &failed);
    if (failed)
        return 1;
    text_free(*slot);
    *slot = copy;
    return 0;
}

}  // namespace

AttrRec* att_add(ListHead* list, const char* category, const char* key, const char* value)
{
    if (!list)
        return nullptr;
    auto* a = static_cast<AttrRec*>(mem_alloc(sizeof(AttrRec)));
    if (!a)
        return nullptr;
    bool failed = false;
    a->category = text_copy(category, &failed);
    a->key = text_copy(key, &failed);
    a->value = text_copy(value, &failed);
    a->next = nullptr;
    // All fields are filled before this test, so attr_free finds either a copy or null in them.
    if (failed) {
        attr_free(a);
        return nullptr;
    }
    slist_append(list, a);
    return a;
}

// A missing text counts as empty here. The first match wins; att_add itself does not look for
// duplicates.
AttrRec* att_find(ListHead* list, const char* category, const char* key)
{
    if (!list)
        return nullptr;
    for (auto* a = static_cast<AttrRec*>(list->first); a; a = a->next)
        if (str_icompare(a->category ? a->category : "", category ? category : "") == 0 &&
            str_icompare(a->key ? a->key : "", key ? key : "") == 0)
            return a;
    return nullptr;
}

// `attr` must be a member of `list`. It is freed, and its successor, null at the end, is returned
// so that a caller can go on from there.
AttrRec* att_remove(ListHead* list, AttrRec* attr)
{
    if (!list || !attr)
        return nullptr;
    AttrRec* next = attr->next;
    slist_unlink_at(list, slist_prev_of(list, attr), next);
    attr_free(attr);
    return next;
}

int att_put_category(AttrRec* a, const char* text) { return a ? put_text(&a->category, text) : 0; }
int att_put_key(AttrRec* a, const char* text) { return a ? put_text(&a->key, text) : 0; }
int att_put_value(AttrRec* a, const char* text) { return a ? put_text(&a->value, text) : 0; }
const char* att_category(AttrRec* a) { return a ? a->category : nullptr; }
const char* att_key(AttrRec* a) { return a ? a->key : nullptr; }
const char* att_value(AttrRec* a) { return a ? a->value : nullptr; }
AttrRec* att_first(ListHead* list) { return list ? static_cast<AttrRec*>(list->first) : nullptr; }
AttrRec* att_next(AttrRec* a) { return a ? a->next : nullptr; }

// Adds to what `to` already holds. On failure the records copied so far stay in it, and the caller
// has to clear them.
int att_list_copy_into(ListHead* to, ListHead* from)
{
    if (!to || !from)
        return 0;
    for (AttrRec* a = att_first(from); a; a = a->next)
        if (!att_add(to, a->category, a->key, a->value))
            return 0;
    return 1;
}

// Moves the records and leaves `from` empty but usable. An empty `from` gives 0 and changes
// nothing.
int att_list_append_list(ListHead* to, ListHead* from)
{
    if (!to || !from || !from->first)
        return 0;
    if (to->last)
        static_cast<AttrRec*>(to->last)->next = static_cast<AttrRec*>(from->first);
    else
        to->first = from->first;
    to->last = from->last;
    to->count += from->count;
    from->first = from->last = nullptr;
    from->count = 0;
    return 1;
}

// Frees the records and keeps the head for further use.
int att_list_clear(ListHead* list)
{
    if (!list)
        return 0;
    for (AttrRec* a = att_first(list); a;) {
        AttrRec* next = a->next;
        attr_free(a);
        a = next;
    }
    list->first = list->last = nullptr;
    list->count = 0;
    return 1;
}

int att_list_free(ListHead* list)
{
    if (!list)
        return 0;
    att_list_clear(list);
    lst_free_head(list);
    return 1;
}
