// The entry of a program built on the class library: the framework's start runs the program's
// application object (CWinApp.h).
#include "CWinApp.h"

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
