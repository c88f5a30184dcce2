// The other subsystems' interface headers, as the frame's start-up, resets
// and shut-down call them.
#pragma once

#include "aperture/aperture.h"
#include "cadx/cadx.h"
#include "checks/checks.h"
#include "design/design.h"
#include "display/display.h"
#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "inspect/inspect.h"
#include "macro/macro.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nced/nced.h"
#include "poly/poly.h"
#include "testfix/testfix.h"
#include "tools/tools.h"
