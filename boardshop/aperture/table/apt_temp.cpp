// Temporary apertures: shapes outside the D-code table (a line's round pen,
// a pad test's square or rectangle), made once on demand, shared by every
// caller that asks for the same shape and freed with the job.
#include "aperture/table/apt_table.h"

#include <cmath>

#include "frame/frame.h"

namespace {

constexpr std::int32_t kTempMinSize = 10;  // database units
constexpr double kTempAngleEqual = 0.001;  // degrees

std::int32_t at_least_min(std::int32_t size) { return size > kTempMinSize ? size : kTempMinSize; }

// Finds the shape or makes and lists it; the second size is set only for
// the two-size shapes.
Aperture* temp_get(TempApertureList* list, int type, std::int32_t x, std::int32_t y, double angle,
                   bool two_sizes)
{
    Aperture* found = apt_temp_find(list, type, x, y, angle);
    if (found)
        return found;
    Aperture* a = apt_create(type);
    if (!a)
        return nullptr;
    apt_set_size_x(a, x);
    if (two_sizes)
        apt_set_second_size(a, y);
    if (angle != 0.0)
        apt_set_rotation(a, angle);
    apt_temp_list_push(list, a);
    if (!list || list->first == nullptr || list->first->aperture != a) {
        // not listed: nobody would free it
        apt_delete(a);
        return nullptr;
    }
    return a;
}

}  // namespace

Aperture* apt_temp_round(TempApertureList* list, std::int32_t diameter)
{
    std::int32_t d = at_least_min(diameter);
    return temp_get(list, 1, d, d, 0.0, false);
}

Aperture* apt_temp_square(TempApertureList* list, std::int32_t size, double angle)
{
    std::int32_t s = at_least_min(size);
    return temp_get(list, 2, s, s, angle, false);
}

Aperture* apt_temp_rect(TempApertureList* list, std::int32_t width, std::int32_t height, double angle)
{
    return temp_get(list, 3, at_least_min(width), at_least_min(height), angle, true);
}

Aperture* apt_temp_oblong(TempApertureList* list, std::int32_t width, std::int32_t height, double angle)
{
    return temp_get(list, 9, at_least_min(width), at_least_min(height), angle, true);
}

Aperture* apt_temp_find(TempApertureList* list, int type, std::int32_t size_x, std::int32_t size_y,
                        double angle)
{
    for (TempApertureNode* n = list ? list->first : nullptr; n; n = n->next) {
        Aperture* a = n->aperture;
        if (apt_is_type(a, type) && apt_size_x(a) == size_x && apt_size_y(a) == size_y &&
            std::fabs(angle - apt_rotation(a)) <= kTempAngleEqual)
            return a;
    }
    return nullptr;
}

void apt_temp_list_push(TempApertureList* list, Aperture* aperture)
{
    if (!list || !aperture)
        return;
    auto* node = static_cast<TempApertureNode*>(mem_alloc(sizeof(TempApertureNode)));
    if (!node)
        return;
    node->next = list->first;
    node->aperture = aperture;
    list->first = node;
    if (!list->last)
        list->last = node;
    ++list->count;
}

void apt_temp_list_free(TempApertureList* list)
{
    if (!list)
        return;
    TempApertureNode* n = list->first;
    while (n) {
        TempApertureNode* next = n->next;
        apt_delete(n->aperture);
        mem_free(n, sizeof(TempApertureNode));
        n = next;
    }
    list->first = nullptr;
    list->last = nullptr;
    list->count = 0;
}

void apt_temp_list_drop_caches(TempApertureList* list)
{
    for (TempApertureNode* n = list ? list->first : nullptr; n; n = n->next)
        apt_free_rule_outline(n->aperture);
}

int aper_temp_count(AppState* state)
{
    return state && state->temp_apertures ? state->temp_apertures->count : 0;
}
