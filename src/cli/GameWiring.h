// Connects the game's parts that do not know each other: the remote balancing values to the
// piece generator, the store's packs to the rewarded ads. Every front end (window,
// screenshots, automation, simulation) runs this once before the first scene is built.
#pragma once

namespace tenfold::cli {

void WireGameServices();

}  // namespace tenfold::cli
