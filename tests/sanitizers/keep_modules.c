/* Preloaded into the sanitizer run: shared libraries that are unloaded before the process
 * ends (the GL driver that SDL loads and drops) take their names with them, so the leak
 * checker at exit cannot tell their allocations from the project's and no suppression can
 * name them. Keeping every module mapped until exit keeps the stacks readable. */
#include <stddef.h>

int dlclose(void* handle)
{
    (void)handle;
    return 0;
}
