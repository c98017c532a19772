// Delivery of the SDK stand-ins' callbacks: always on the main thread, in a later frame, never
// inside the call that caused them (as the real SDKs answer). Delays count real time, since an
// advertisement network does not slow down with the game. While the game is held (a full-screen
// advertisement is up) nothing is delivered; it all arrives, in order, when the game runs again.
#pragma once
#include <functional>

namespace eng::sdk {

// Runs `call` on the main thread once `seconds` of real time have passed (0: the next frame).
void Later(double seconds, std::function<void()> call);
// How many calls are waiting (tests).
int PendingCalls();
// Drops every waiting call (tests, between worlds).
void ClearPending();

}  // namespace eng::sdk
