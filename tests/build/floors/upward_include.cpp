// A control's file that reaches up to the resource library: the include-level check refuses it.
#include "zod4ori/rz3_dialogs.h"
