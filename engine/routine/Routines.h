#pragma once
// Everything of the routine layer, for game code.
#include "engine/routine/Behaviour.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineId.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Waits.h"
