// The layer parameter dialog LAYER_SETUP (opened through aoi_layer_dialog,
// aoi_modes.h) and what its value dialogs read and write: the learn-type
// parameter being changed and the working layer.
#pragma once

#include "plat/types.h"

struct AoiLayer;

// The learn-type entry being changed: its name, its current value and the
// new value, 80 bytes each.
char* aoi_learn_name();
char* aoi_learn_value();
char* aoi_learn_new_value();
// the working layer set-up the dialog edits
AoiLayer* aoi_layer_dialog_layer();

// The value dialogs: CHANGE_LEARN_TYPE (pick one of the allowed values),
// CHANGE_LEARN_TYPE_EDIT (type a value in range), both 1 when the new value
// was set; CHANGE_DEFAULT (the working layer's settings as defaults).
int aoi_learn_type_pick(plat::HWND parent);
int aoi_learn_type_edit(plat::HWND parent);
int aoi_change_default_dialog(plat::HWND parent);
