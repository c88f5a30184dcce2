// File > Setup > Colors edits the palette as the system colour dialog's 16
// custom colours: k = 0..15 holds palette index 0, 2, .., 14, 1, 3, .., 15
// (the bright entries in the first row, their dark partners in the second);
// confirmed, they come back in the same order.
#pragma once

#include <cstdint>

void clr_custom_from_palette(std::uint32_t custom[16]);
void clr_palette_from_custom(const std::uint32_t custom[16]);
