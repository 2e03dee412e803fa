// Windows: libraries load from the program's folder and the system's only,
// never from the current folder or the search path. The program's folder
// stays among Qt's plugin places, as the unpacked zip keeps its platform and
// style plugins there: that folder must be the administrator's.

#include <windows.h>

#include "desktop/loadPlaces.h"

namespace polkano {

void restrictLibrarySearch() {
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void restrictPluginPlaces() {}

}  // namespace polkano
