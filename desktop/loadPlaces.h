#pragma once

// Keeps the program from loading code from places a player may write: no
// library from the current folder or the search path, and no Qt plugin from
// the program's own folder where the installed layout keeps none there.

namespace polkano {

// Before the application object is made, which loads the platform plugin.
void restrictLibrarySearch();
// Once it is made: Qt adds the program's folder to its plugin places while
// it makes it, so it is taken out here, before any other plugin loads.
void restrictPluginPlaces();

}  // namespace polkano
