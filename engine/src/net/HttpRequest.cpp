/*
 * Allocates an HttpRequest and returns it through autoreleased().
 */
#include "engine/HttpRequest.h"

namespace lb {

HttpRequest* HttpRequest::create() { return autoreleased(new HttpRequest(), true); }

}  // namespace lb
