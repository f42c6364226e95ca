#pragma once
#include "snapshot/SaveSnapshot.h"
