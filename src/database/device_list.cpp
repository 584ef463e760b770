#include "database/device_list.h"
