/*
 * Sets whether failed checks abort: by default only without NDEBUG.
 */
#include "platform/Check.h"

#include <cstdlib>

#ifdef NDEBUG
bool Check::stopOnFailure = false;
#else
bool Check::stopOnFailure = true;
#endif

void Check::Stop() { std::abort(); }
