// The entry of kelvat, the management-processor configuration tool.
#include "mpconfig/RunFlow.h"

int main(int argc, char** argv) { return Kelvat::run_kelvat(argc, argv); }
