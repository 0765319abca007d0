/*
 * Logs what a routine body threw and marks its record as faulted, which makes the scheduler retire
 * the whole nested chain once control returns.
 */
#include "engine/routine/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace qv {

void RoutinePromise::unhandled_exception() noexcept {
    std::string what = "an exception";
    try {
        // Rethrows the exception in flight to learn its type.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    std::string name = task != nullptr ? task->name : std::string("?");
    Log::Error("[Routine] '" + name + "' stopped: " + what);
    if (task != nullptr) task->ending |= ROUTINE_FAULTED;
}

}  // namespace qv
