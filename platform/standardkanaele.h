// The three standard descriptors of the process.
#pragma once

namespace kolvenix {

// Opens standard input, output and error on /dev/null where they were
// closed at the start, so that no file the program opens later gets one of
// their numbers (a daily log as descriptor 1 would receive every screen
// line). To be called before anything else opens a file.
void PLATTFORM_STANDARDKANAELE_SICHERN();

}  // namespace kolvenix
