// Everything the platform layer offers to the program, in one include.
#pragma once

#include "plat/commdlg.h"
#include "plat/controls.h"
#include "plat/dialog.h"
#include "plat/help.h"
#include "plat/menu.h"
#include "plat/messages.h"
#include "plat/msgbox.h"
#include "plat/process.h"
#include "plat/profile.h"
#include "plat/queue.h"
#include "plat/socket.h"
#include "plat/tempfile.h"
#include "plat/testdriver.h"
#include "plat/timer.h"
#include "plat/types.h"
#include "plat/window.h"
