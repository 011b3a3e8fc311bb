// The one place where game file names become host paths.
#pragma once
#include <cstdint>

// Game names are relative paths with backslashes ("sounds\crack.wav"),
// already joined to the base directory where that applies. The host path has
// forward slashes. Returns false when the result would not fit.
bool ToHostPath(const char* gameName, char* hostPath, int32_t hostPathSize);
