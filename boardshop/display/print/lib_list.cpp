// The library list record: the first and last definition of a chain and the
// name of the library file the list was loaded from.
#include "display/display.h"

#include <cstring>

#include "design/footprint.h"
#include "frame/frame.h"

// The name is cut to the field (263 characters and the terminator).
LibList* lib_list_new(const char* name)
{
    auto* list = static_cast<LibList*>(mem_alloc_or_die(sizeof(LibList)));
    list->first = nullptr;
    list->last = nullptr;
    std::memset(list->name, 0, sizeof list->name);
    if (name)
        std::strncpy(list->name, name, sizeof list->name - 1);
    return list;
}
