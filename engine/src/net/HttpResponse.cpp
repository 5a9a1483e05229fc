/*
 * Builds a response from its request and returns it through autoreleased().
 */
#include "engine/HttpResponse.h"

namespace lb {

HttpResponse* HttpResponse::create(HttpRequest* request) {
    return autoreleased(new HttpResponse(request), true);
}

}  // namespace lb
