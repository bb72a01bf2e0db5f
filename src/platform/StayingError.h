#pragma once
#include "platform/AppError.h"

namespace tablora {

// A failure of the workstation's surroundings, not of the program (the server
// could not give its time, a link stands where a setting is saved): the
// handlers (reportAndEnd, runUnhandled) tell its words and the program runs on.
// Inside a unit of work it passes on as any error does, to the save.
class StayingError : public AppError {
public:
    using AppError::AppError;
};

}  // namespace tablora
