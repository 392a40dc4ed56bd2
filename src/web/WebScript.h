// The page script served as /dovetrel.js: web/dovetrel.js of the source
// tree, compiled in so that nothing is read or fetched at run time.
#pragma once

namespace dovetrel::web {
extern const char* const kPageScript;
}
