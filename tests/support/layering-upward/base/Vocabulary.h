#pragma once
// A file of the lowest layer that reaches up into the system's services: the check refuses it.
#include "os/FileIO.h"
