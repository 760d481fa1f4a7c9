#pragma once

// Every generated wire message of package msg: the shared enumerations, the common messages,
// the packet head with the two bodies and every request, reply and push, and the row schemas.
#include "common.pb.h"
#include "csprotocol.pb.h"
#include "enum.pb.h"
#include "res.pb.h"
