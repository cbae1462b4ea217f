// What the web page's own test reads from the running game (tools/web/test.mjs): the state
// `tenfold drive` answers, and where things are on the page, in CSS pixels, so that the test
// can touch them like a finger. It only reads; every move the test makes is a real touch.
#pragma once

namespace eng {
class Engine;
class SdlApp;
}  // namespace eng

namespace tenfold::cli {

// Makes the probe answer for this engine and window (until the page closes).
void ExposePageProbe(eng::Engine& engine, eng::SdlApp& app);

}  // namespace tenfold::cli
