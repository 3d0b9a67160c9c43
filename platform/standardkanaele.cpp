#include "platform/standardkanaele.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kolvenix {

void PLATTFORM_STANDARDKANAELE_SICHERN() {
  for (int kanal = 0; kanal <= 2; ++kanal) {
    if (::fcntl(kanal, F_GETFD) >= 0 || errno != EBADF) continue;
    // Read and write, whichever the descriptor is used for; without
    // O_CLOEXEC, as the standard descriptors are.
    const int d = ::open("/dev/null", O_RDWR);
    if (d < 0) return;
    if (d != kanal) {
      ::dup2(d, kanal);
      ::close(d);
    }
  }
}

}  // namespace kolvenix
