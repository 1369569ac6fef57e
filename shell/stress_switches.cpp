/*
 * Reads four environment variables into one constant on the first call, which later calls share; a
 * variable set to an empty value still counts as set.
 */
#include "stress_switches.h"

#include <QtGlobal>

namespace lumikin {

const StressSwitches& stress_switches() {
    static const StressSwitches switches{
        .no_moves = qEnvironmentVariableIsSet("LUMIKIN_STRESS_NO_MOVES"),
        .no_raise = qEnvironmentVariableIsSet("LUMIKIN_STRESS_NO_RAISE"),
        .no_opacity = qEnvironmentVariableIsSet("LUMIKIN_STRESS_NO_OPACITY"),
        .plain_read = qEnvironmentVariableIsSet("LUMIKIN_STRESS_PLAIN_READ"),
    };
    return switches;
}

} // namespace lumikin
