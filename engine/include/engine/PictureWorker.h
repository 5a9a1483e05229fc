#pragma once

#include <string>

namespace lb {

// A decoder of pictures outside the page's one thread, for the browser build (which has no
// threads): a Web Worker running the engine's own decoding code. A picture asked for ahead of the
// frame that first draws it is handed to it at once; if its answer has come by that frame, the
// frame only uploads it, else the frame decodes the picture itself, as without a worker, and the
// late answer is let go. Where the engine has worker threads they decode pictures, and there is
// nothing to start.
class PictureWorker {
public:
    struct Counts {
        long offered = 0;         // decodings handed to the worker
        long delivered = 0;       // answered in time: their pictures were not decoded on the page
        long late = 0;            // answered after the page had decoded or dropped the picture
        long refused = 0;         // the worker could not decode them (the page then did, or said why)
        double takingInMs = 0;    // page time spent taking answers in (allocating and copying pixels)
    };

    // Main thread: starts the worker from its script (an address relative to the page's). True
    // while it runs; false where workers cannot run (no Web Workers, a build with threads). A
    // worker that fails to load or stops is not offered pictures any more.
    static bool start(const std::string& scriptUrl);
    // Whether the worker is being offered pictures: it was started and its program runs.
    static bool running();
    // What became of the decodings handed to it, since the program started.
    static Counts counts();
};

}  // namespace lb
