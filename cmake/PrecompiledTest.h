// The headers every test program sees first: the libraries' and the test framework's.
#include "Precompiled.h"

#include <gtest/gtest.h>
