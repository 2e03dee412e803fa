#pragma once

// What the window tests do with files in the system's own way.

#include <QByteArray>
#include <QString>
#include <functional>

namespace polkano::testing {

// Runs body as a player whom file permissions stop (root reads and writes
// anything); false, without running it, when there is no such player here.
bool asOrdinaryPlayer(const std::function<void()>& body);

// Makes a directory in root whose name is no valid text, as the system
// allows such names; its path, or empty where the system allows none.
QByteArray makeDirectoryNamedInAnyBytes(const QString& root);

// True where a file removed while a program holds it open can still be
// opened by its name (wine keeps it so), so a save into it succeeds.
bool removedOpenFilesStayReachable();

// Puts at path something that is no file for the game: a FIFO where the
// system has them, else a folder.
bool makeNoFileAt(const QByteArray& path);

// Puts at path a symbolic link to something that is no file; false where
// this system or user makes no link that the game would see as one.
bool makeLinkToNoFileAt(const QByteArray& path);

// Gives the file at path a second name beside it (a hard link).
bool addSecondName(const QByteArray& path);

}  // namespace polkano::testing
