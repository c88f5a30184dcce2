// The function-key assignment store: a live list that function keys consult
// and a working list that the assignment dialog edits and then commits.
#include <cstdint>
#include <cstring>

#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"

namespace {

// Keeps function-key assignments in two singly linked lists with heads at file scope, and offers
// operations that work on whichever list is passed. An entry is identified by group, subgroup and
// key together; the _live and _working wrappers fix the first two at zero. Editing follows a
// cycle: key_assign_load_working copies the live list, the working calls change the copy, and
// key_assign_commit copies it back and empties it. The lists own their entries, which come from
// mem_alloc_system and go back through mem_free_system.
constexpr int kKeyStoreScriptChars = 260;
constexpr int kKeyStoreDescriptionChars = 79;

KeyAssignList g_key_store_live{};
KeyAssignList g_key_store_working{};
bool g_key_store_filled = false;

void key_store_free_all(KeyAssignList* list)
{
    KeyAssignment* r = list->first;
    while (r) {
        KeyAssignment* next = r->next;
        mem_free_system(r, sizeof(KeyAssignment));
        r = next;
    }
    list->first = list->last = nullptr;
}

// Linear search; a null list gives null. On a hit prev receives the entry before it, or null when
// the hit is first; on a miss prev is left untouched.
KeyAssignment* key_store_find(KeyAssignList* list, int group, int subgroup, int key, KeyAssignment** prev)
{
    KeyAssignment* before = nullptr;
    for (KeyAssignment* r = list ? list->first : nullptr; r; before = r, r = r->next) {
        if (r->group == group && r->subgroup == subgroup && r->key == key) {
            if (prev)
                *prev = before;
            return r;
        }
    }
    return nullptr;
}

// Needs chars + 1 bytes at dst. Zeroing them first keeps the text terminated even when strncpy
// fills all chars positions, so longer text is cut; a null src leaves an empty string.
void key_store_copy_text(char* dst, const char* src, int chars)
{
    std::memset(dst, 0, std::size_t(chars) + 1);
    if (src)
        std::strncpy(dst, src, std::size_t(chars));
}

bool key_store_has_dir(const char* name)
{
    return std::strchr(name, '/') || std::strchr(name, '\\') || std::strchr(name, ':');
}

}  // namespace

KeyAssignList* key_assign_live() { return &g_key_store_live; }
KeyAssignList* key_assign_working() { return &g_key_store_working; }

void key_assign_reset()
{
    // the first reset only empties the heads: nothing was allocated yet
    if (g_key_store_filled) {
        key_store_free_all(&g_key_store_live);
        key_store_free_all(&g_key_store_working);
    }
    g_key_store_live = KeyAssignList{};
    g_key_store_working = KeyAssignList{};
    g_key_store_filled = true;
}

void key_assign_release()
{
    key_store_free_all(&g_key_store_live);
    key_store_free_all(&g_key_store_working);
}

// Returns 0 on success and 1 on failure, the reverse of key_assign_copy. An existing entry is
// overwritten in place and keeps its position, so this function adds no second entry for the same
// group, subgroup and key.
int key_assign_set(KeyAssignList* list, int group, int subgroup, int kind, int key, int command,
                   const char* script, const char* description)
{
    if (!list)
        return 1;
    KeyAssignment* r = key_store_find(list, group, subgroup, key, nullptr);
    if (!r) {
        r = static_cast<KeyAssignment*>(mem_alloc_system(sizeof(KeyAssignment)));
        if (!r)
            return 1;
        std::memset(static_cast<void*>(r), 0, sizeof(KeyAssignment));
        r->group = group;
        r->subgroup = subgroup;
        r->key = key;
        if (list->last)
            list->last->next = r;
        else
            list->first = r;
        list->last = r;
    }
    r->kind = kind;
    r->command = command;
    key_store_copy_text(r->script, script, kKeyStoreScriptChars);
    key_store_copy_text(r->description, description, kKeyStoreDescriptionChars);
    return 0;
}

int key_assign_set_live(int key, int kind, const char* script, int command, const char* description)
{
    return key_assign_set(&g_key_store_live, 0, 0, kind, key, command, script, description);
}

int key_assign_set_working(int key, int kind, const char* script, int command, const char* description)
{
    return key_assign_set(&g_key_store_working, 0, 0, kind, key, command, script, description);
}

// Outputs are given defaults first, so a miss leaves kind 1, command 0 and empty texts. Null is
// also returned when the script does not fit its buffer, and then the defaults stay too.
KeyAssignment* key_assign_get(KeyAssignList* list, int group, int subgroup, int key, int* kind, int* command,
                              char* script, int script_size, char* description, int description_size)
{
    if (kind)
        *kind = 1;
    if (command)
        *command = 0;
    if (script && script_size > 0)
        script[0] = '\0';
    if (description && description_size > 0)
        description[0] = '\0';
    KeyAssignment* r = key_store_find(list, group, subgroup, key, nullptr);
    if (!r)
        return nullptr;
    if (script && script_size > 0) {
        char joined[2 * kKeyStoreScriptChars + 4] = {};
        // A bare file name of kind 1 gets a directory in front: "keys.mac" with library "/lib"
        // becomes "/lib/keys.mac". Names that already hold a slash, backslash or colon go out
        // unchanged.
        if (r->kind == 1 && r->script[0] && !key_store_has_dir(r->script)) {
            const char* library = path_slot_get(kPathSlotMacroLibrary);
            const char* dir = library && *library ? library : path_program_dir();
            str_copy_n(joined, dir ? dir : "", sizeof joined);
            std::size_t n = std::strlen(joined);
            if (n && joined[n - 1] != '/' && n + 1 < sizeof joined) {
                joined[n] = '/';
                joined[n + 1] = '\0';
            }
        }
        const std::size_t dir_length = std::strlen(joined);
        if (dir_length + std::strlen(r->script) + 1 > std::size_t(script_size))
            return nullptr;
        std::memcpy(script, joined, dir_length);
        std::strcpy(script + dir_length, r->script);
    }
    if (description && description_size > 0)
        str_copy_n(description, r->description, description_size);
    if (kind)
        *kind = r->kind;
    if (command)
        *command = r->command;
    return r;
}

KeyAssignment* key_assign_get_live(int key, int* kind, int* command, char* script, int script_size,
                                   char* description, int description_size)
{
    return key_assign_get(&g_key_store_live, 0, 0, key, kind, command, script, script_size, description,
                          description_size);
}

KeyAssignment* key_assign_get_working(int key, int* kind, int* command, char* script, int script_size,
                                      char* description, int description_size)
{
    return key_assign_get(&g_key_store_working, 0, 0, key, kind, command, script, script_size, description,
                          description_size);
}

// Looks at the live list only. A key without an entry gives kind 0 here, while key_assign_get
// leaves 1 in that case.
int key_assign_kind(int key, int* kind)
{
    KeyAssignment* r = key_store_find(&g_key_store_live, 0, 0, key, nullptr);
    if (kind)
        *kind = r ? r->kind : 0;
    return r ? 1 : 0;
}

int key_assign_remove_working(int key)
{
    KeyAssignment* prev = nullptr;
    KeyAssignment* r = key_store_find(&g_key_store_working, 0, 0, key, &prev);
    if (!r)
        return 0;
    if (prev)
        prev->next = r->next;
    else
        g_key_store_working.first = r->next;
    // Removing the tail moves last back to prev, which is null when the list becomes empty; a
    // stale last would make key_assign_set append to freed memory.
    if (g_key_store_working.last == r)
        g_key_store_working.last = prev;
    mem_free_system(r, sizeof(KeyAssignment));
    return 1;
}

// Merges into the target without emptying it: matching entries are overwritten, new ones appended
// in source order. Stops at the first failed allocation and returns 0, leaving what was copied so
// far.
int key_assign_copy(KeyAssignList* from, KeyAssignList* to)
{
    if (!from || !to)
        return 0;
    for (KeyAssignment* r = from->first; r; r = r->next)
        if (key_assign_set(to, r->group, r->subgroup, r->kind, r->key, r->command, r->script, r->description))
            return 0;
    return 1;
}

int key_assign_load_working()
{
    // Empties the copy first, because key_assign_copy only merges and entries absent from the live
    // list would otherwise remain.
    key_store_free_all(&g_key_store_working);
    return key_assign_copy(&g_key_store_live, &g_key_store_working);
}

int key_assign_commit()
{
    key_store_free_all(&g_key_store_live);
    int ok = key_assign_copy(&g_key_store_working, &g_key_store_live);
    key_store_free_all(&g_key_store_working);
    return ok;
}

void attr_lists_release()
{
    key_assign_release();
}

void attr_lists_reset()
{
    key_assign_reset();
}
