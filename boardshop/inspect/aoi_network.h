// The inspection link's guards and network set-up: the installation checks
// made before a job set-up starts, and the dialog that chooses the
// inspection server's address and socket number.
#pragma once

#include "plat/types.h"

struct AppState;

// 1 when camtek.ini lies in the program's directory; else a message
int aoi_check_machine_ini();
// 1 when the four inspection directories exist; else the first missing one
// is named
int aoi_check_dirs();
// 1 when the share name is set; else a message
int aoi_check_share();
// all three in this order, stopping at the first failure
int aoi_check_installation();

// command 681: NETWORK_SETUP, modal, owned by the main window
int aoi_cmd_network_setup(AppState* app);
// the machine's server addresses in order, then the current address when
// no entry equals it; the current address is shown
void aoi_server_combo_fill(plat::HWND dialog, int combo_id);
