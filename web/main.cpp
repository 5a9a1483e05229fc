// The browser program's entry: the page's game (WebApp.h).
#include "WebApp.h"

int main() { return web::runWebApp(); }
