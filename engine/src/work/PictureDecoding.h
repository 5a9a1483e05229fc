#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace lb::detail {

// Pictures decoded away from the frame that asks for them. start() hands the file's bytes to a
// decoder and returns at once; take() gives the decoded surface, waiting for it if need be.
// Where the platform has threads a few worker threads decode (a build-time choice); elsewhere
// take() decodes on the calling thread, so the work still leaves the frame that built the
// screen for the first one that draws the picture.
class PictureDecoding {
public:
    struct Job;
    using Ticket = std::shared_ptr<Job>;

    // Main thread. The decoders must have been started (initImageDecoders).
    static Ticket start(std::vector<uint8_t> bytes);
    // Main thread. The decoded surface (the caller frees it), or null with the reason in why.
    // A ticket is taken once.
    static SDL_Surface* take(const Ticket& ticket, std::string& why);
    // Whether the decoding has finished (take() would not wait).
    static bool ready(const Ticket& ticket);
};

// Decodes as lb::Image does (format from the data, size checked before decoding) into a surface
// of plain 24- or 32-bit pixels, touching no engine object and logging nothing: safe on a
// worker thread once the decoders are started. Null with the reason in why.
SDL_Surface* decodePictureQuietly(const uint8_t* data, size_t length, std::string& why);

}  // namespace lb::detail
