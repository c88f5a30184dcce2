// Everything the geometry library exports.
#pragma once

#include "CmdArg.h"
#include "DsnKey.h"
#include "GmBbox.h"
#include "GmMatrix.h"
#include "GmPoint.h"
#include "GmString.h"
#include "GmVertex.h"
#include "MemHeap.h"
#include "ZemAssert.h"
#include "ZemUnit.h"
