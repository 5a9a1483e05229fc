#pragma once

#include <string>
#include <vector>

#include "engine/TouchDispatcher.h"

// What a host does to drive the game: the phone's Java renderer reaches these through the
// EngineRenderer natives, the desktop program calls them directly.
namespace lb::entry {

// Where the packaged resources are (the folder holding "Images") and the writable folder.
// An empty text keeps the current one.
void setPaths(const std::string& resourceRoot, const std::string& writableDir);

// Start as if this many whole days had passed since the child's last visit (to see the next
// day's bonus without waiting a day). Set before the surface is created; 0, the default,
// changes nothing, and negative counts are taken as 0.
void setDaysLater(int days);
int daysLater();

// Draws one frame. The step is the time since the previous frame, or exactly
// $LACEBLOOM_FIXED_DT seconds when that is set (a host can replay a session deterministically).
void render();
// The seconds the next render() will advance the clock by when $LACEBLOOM_FIXED_DT is set;
// 0 when it is unset or not a positive number.
double fixedFrameStep();

// The activity went to the background / came back. pause() returns once every file the game
// has written is on the disk.
void pause();
void resume();
// The program is about to end: returns once every file the game has written is on the disk.
void quit();

// Touches in the host's pixels, origin at the top-left.
void touchesBegin(int id, float x, float y);
void touchesMove(const std::vector<TouchInput>& touches);
void touchesEnd(int id, float x, float y);
void touchesCancel(const std::vector<TouchInput>& touches);

// The host's key codes: 4 back, 82 menu. Returns true when someone took the key.
bool keyDown(int keyCode);

}  // namespace lb::entry

// Provided by the game: the host's drawing surface was created (first start, or again after the
// rendering context was lost), with its size in pixels.
void lacebloomSurfaceCreated(int width, int height);
