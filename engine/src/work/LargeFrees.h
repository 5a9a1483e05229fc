#pragma once

namespace lb::detail {

// Large blocks SDL frees on the game's thread (a texture's or a picture's pixels, a few MB each)
// are let go on a worker: giving that much memory back to the system costs more than a frame
// can spare when a screen with dozens of pictures goes. Small blocks are freed at once, and so is
// everything freed on other threads.

// Main thread, once SDL has started (later calls do nothing). Where there are no worker threads,
// or the C library cannot tell a block's size, nothing changes.
void freeLargeSdlBlocksOnWorkers();
// Main thread, once a frame: what was put aside goes to a worker.
void handOverLargeFrees();

}  // namespace lb::detail
