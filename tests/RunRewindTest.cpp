// Jumps on a run's timeline land on the plain run's state.
#include <gtest/gtest.h>
