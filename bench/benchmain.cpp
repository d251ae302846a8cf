// The main of every benchmark program, with the shared reporting.
#include "benchtoolkit.h"

int main(int argc, char** argv) { return benchkit::RunBenchmarks(argc, argv); }
