// With threads the engine's own workers decode the pictures asked for ahead: there is no other
// decoder to hand them to.
#include "engine/PictureWorker.h"
#include "work/PictureHandOff.h"

namespace lb {

bool PictureWorker::start(const std::string&) { return false; }
bool PictureWorker::running() { return false; }
PictureWorker::Counts PictureWorker::counts() { return {}; }

namespace detail {

int PictureHandOff::offer(const PictureDecoding::Ticket&, const std::string&) { return 0; }
void PictureHandOff::withdraw(int) {}

}  // namespace detail

}  // namespace lb
