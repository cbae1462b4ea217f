// Whether the files in the data directory outlive this run, and making them do so.
//
// On the desktop the data directory is a folder on disk and SQLite's committed transactions
// are already there. In the browser the folder lives in memory and is copied to the page's
// IndexedDB storage: the page loads it before the game starts, Persist() copies it back after
// each committed write, and Problem() tells when the browser refused the storage (private
// browsing, storage turned off), so that the game can say progress is not being kept.
#pragma once

#include <string>

namespace eng::device_storage {

// Empty while what is written to the data directory lasts; otherwise why it does not.
std::string Problem();

// Called after each committed write to the data directory: makes it last beyond this run.
// Returns at once; the copy finishes in the background (later calls coalesce into one).
void Persist();

}  // namespace eng::device_storage
