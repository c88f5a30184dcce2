// Shape calls the table makes (temporary until the shape interface lands).
#pragma once
#include <cstdint>
struct Aperture;
struct AppState;
struct CapRec;
struct Box;
void apt_delete(Aperture* a);
int apt_type(Aperture* a);
int apt_family(Aperture* a);
std::int32_t apt_size_y(Aperture* a);
std::int32_t apt_extent_height(Aperture* a);
double apt_rotation(Aperture* a);
CapRec* apt_cap(Aperture* a);
std::int32_t apt_min_width(Aperture* a);
std::int32_t apt_max_dimension(Aperture* a);
void apt_set_rotation(Aperture* a, double angle);
int apt_is_smd(Aperture* a);
int apt_is_type(Aperture* a, int type);
int apt_equals(Aperture* a, Aperture* b);
Aperture* apt_clone(Aperture* a);
Aperture* apt_grown(Aperture* a, std::int32_t delta);
void apt_describe(Aperture* a, char* buffer, int unit, int resolution);
const char* apt_type_title(Aperture* a);
int apt_is_symmetric_at(Aperture* a, int degrees);
void apt_free_display_bitmap(Aperture* a);
void apt_free_rule_outline(Aperture* a);
void apt_free_thermal_template(Aperture* a);
Aperture* apt_undefined_shared();
Aperture* apt_create(int type);
int apt_set_size_x(Aperture* a, std::int32_t size);
int apt_set_second_size(Aperture* a, std::int32_t size);
struct ListHead;
void apt_invalidate(Aperture* a);
ListHead* apt_outline_items(Aperture* a);
