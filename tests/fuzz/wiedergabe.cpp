// Runs the committed inputs of one fuzz target through its entry point in an
// ordinary build, without libFuzzer, so that every seed and every input that
// once found a fault is checked by each test run of each compiler. The
// arguments are files or folders of files, one input each. A target that
// aborts fails the run, and so does one that ends the process (a fatal error
// in a reader leaves through _Exit, past any atexit hook, perhaps with status
// 0): the inputs run in a child, which reports through a pipe that it got
// through all of them.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, std::size_t groesse);

namespace {

namespace fs = std::filesystem;

// Runs every input in this process; false when one cannot be read.
bool abspielen(const std::vector<fs::path>& eingaben) {
  for (const fs::path& pfad : eingaben) {
    std::ifstream ein(pfad, std::ios::binary);
    if (!ein) {
      std::fprintf(stderr, "%s: cannot be read\n", pfad.c_str());
      return false;
    }
    // A buffer of exactly the input's size, so that the sanitizers see a
    // read past its end.
    const std::string inhalt((std::istreambuf_iterator<char>(ein)),
                             std::istreambuf_iterator<char>());
    const std::vector<uint8_t> daten(inhalt.begin(), inhalt.end());
    std::fprintf(stderr, "%s (%zu bytes)\n", pfad.c_str(), daten.size());
    LLVMFuzzerTestOneInput(daten.data(), daten.size());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> eingaben;
  for (int i = 1; i < argc; ++i) {
    const fs::path pfad = argv[i];
    if (fs::is_directory(pfad)) {
      for (const auto& e : fs::directory_iterator(pfad))
        if (e.is_regular_file()) eingaben.push_back(e.path());
    } else {
      eingaben.push_back(pfad);
    }
  }
  std::sort(eingaben.begin(), eingaben.end());
  if (eingaben.empty()) {
    std::fprintf(stderr, "no inputs: commit at least one under tests/fuzz/<target>/\n");
    return 1;
  }

  int rohr[2];
  if (pipe(rohr) != 0) return 1;
  std::fflush(nullptr);
  const pid_t kind = fork();
  if (kind < 0) return 1;
  if (kind == 0) {
    close(rohr[0]);
    if (!abspielen(eingaben)) return 1;
    const char fertig = '!';
    if (write(rohr[1], &fertig, 1) != 1) return 1;
    close(rohr[1]);
    return 0;  // a normal end, with the leak check of a sanitizer build
  }
  close(rohr[1]);
  char zeichen = 0;
  const ssize_t gelesen = read(rohr[0], &zeichen, 1);
  close(rohr[0]);
  int status = 0;
  if (waitpid(kind, &status, 0) != kind) return 1;
  if (gelesen != 1) {
    std::fprintf(stderr, "the last input above ended the process inside the target\n");
    return 1;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the run ended with status %d\n", status);
    return 1;
  }
  std::fprintf(stderr, "%zu inputs\n", eingaben.size());
  return 0;
}
