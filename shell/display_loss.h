#pragma once
// The desktop going away (the X server ends, the session closes) ends the program at once with
// one line: the toolkit would otherwise exit through handlers that run under the still-drawing
// renderer thread and crash there.

namespace lumikin {

// Before the application object exists.
void end_quietly_when_the_display_goes();

} // namespace lumikin
