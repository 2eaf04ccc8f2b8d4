#include "services/InitsManager.h"
