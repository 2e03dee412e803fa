// Preloaded into the game under test: the wall clock stands still at
// FROZEN_CLOCK_SECONDS (seconds since the epoch), so that the game, which
// seeds its deals from it once, deals the same boards on every run. Only the
// wall clock is touched; the steady clocks and every wait and timeout of the
// program run as they do (a general time faker also rewrites the timeouts
// of poll and the like, and with a clock that stands still the game's first
// window then sometimes never reached the screen).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/time.h>
#include <time.h>

static time_t frozenSeconds(void) {
  const char* value = getenv("FROZEN_CLOCK_SECONDS");
  return value ? (time_t)strtoll(value, NULL, 10) : 0;
}

int clock_gettime(clockid_t clock, struct timespec* now) {
  static int (*real)(clockid_t, struct timespec*);
  if (clock != CLOCK_REALTIME && clock != CLOCK_REALTIME_COARSE) {
    if (!real) real = (int (*)(clockid_t, struct timespec*))dlsym(RTLD_NEXT, "clock_gettime");
    return real(clock, now);
  }
  now->tv_sec = frozenSeconds();
  now->tv_nsec = 0;
  return 0;
}

int gettimeofday(struct timeval* now, void* zone) {
  (void)zone;
  if (now) {
    now->tv_sec = frozenSeconds();
    now->tv_usec = 0;
  }
  return 0;
}

time_t time(time_t* now) {
  const time_t seconds = frozenSeconds();
  if (now) *now = seconds;
  return seconds;
}
