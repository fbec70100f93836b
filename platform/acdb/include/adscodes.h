// Result codes of the ADS-level functions (acedXxx, acutXxx) and of functions called through
// acedInvoke.
#pragma once

#define RTNONE 5000       // nothing entered (Enter at a prompt)
#define RTNORM 5100       // success
#define RTERROR (-5001)   // the call failed
#define RTCAN (-5002)     // cancelled (Esc)
#define RTREJ (-5003)     // the request was rejected as invalid
#define RTFAIL (-5004)    // the link to the host failed
#define RTKWORD (-5005)   // a keyword was entered; acedGetInput gives it

// Results of a function invoked through the host's function table.
#define RSRSLT 1          // the function returned a result
#define RSERR 3           // the function could not be called or failed
