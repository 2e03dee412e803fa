#pragma once

// The folder of the shared record file this build uses, empty for the file
// beside the program (defined in recordPlace.cpp, made by CMake from
// recordPlace.cpp.in).

namespace polkano {

extern const char kSharedRecordDir[];

}  // namespace polkano
