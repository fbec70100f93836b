// The host's own AEC commands, registered in the command group "AEC" when the host starts as the
// AEC product:
//   -AECDWGSETUP                  "\nDrawing units [M/CM/MM] <M>: " sets the length unit of the
//                                 drawing setup to 2, 24 or 25.
//   -AECDISPLAYCONFIGSETCURRENT   "\nDisplay configuration name: " (the whole line) makes that
//                                 configuration current; an unknown name prints "\nNo display
//                                 configuration named "NAME"." and the command fails.
//   AECSTARTUP                    does nothing; the host runs it after opening a drawing so that
//                                 editor reactors see it end.
// Each command makes the drawing's standard AEC content first when it has none.
#pragma once

// Registers the commands; true when they are registered (also when they were already).
bool aecStartProduct();
