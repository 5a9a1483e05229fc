#pragma once

#include <string>

#include "work/PictureDecoding.h"

namespace lb::detail {

// The decoding layer's side of lb::PictureWorker: where the build has a decoder outside the
// engine's workers (the browser's Web Worker), a picture decoding is offered to it when started.
class PictureHandOff {
public:
    // Main thread: hands the decoding of the file (a resolved path) to the picture worker if it
    // runs. Its pixels, if they come before the ticket is finished, are handed in with
    // PictureDecoding::deliver. The id to withdraw it by; 0 when it was not handed off.
    static int offer(const PictureDecoding::Ticket& ticket, const std::string& path);
    // Main thread: the decoding wants no answer any more (finished here, delivered or dropped).
    // The worker skips it if it has not begun; a late answer is let go.
    static void withdraw(int id);
};

}  // namespace lb::detail
