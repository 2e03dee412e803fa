#pragma once

// How long a window test waits, in ms, for what the event loop brings within
// a few turns or a tick of the clock (a window or menu shown or gone, a focus
// moved, a box answered) before it fails: ample under the sanitizers and
// wine, and far less than Qt Test's default of 5 s, which a failed wait would
// cost each time.
constexpr int kSoonMs = 2000;
