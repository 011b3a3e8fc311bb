// The run controls: keys, the strip, sounds and bad input.
#include <gtest/gtest.h>
