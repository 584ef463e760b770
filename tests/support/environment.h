#pragma once
// Variables of the test process's environment, set and removed the same way on every system.

#include <cstdlib>

namespace pelicon::test_support {

// Sets `name` to `value`, or with null removes it.
inline void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value ? value : "");  // an empty value removes it
#else
  if (value) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
#endif
}

}  // namespace pelicon::test_support
